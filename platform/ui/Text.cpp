#include "platform/ui/Text.h"

namespace {
bool g_english = false;
}

bool Build::english() { return g_english; }
void Build::setEnglish(bool on) { g_english = on; }
