#pragma once
#include <vector>

// Every window class of the program names its module here. A window with
// rights of its own (opened from the menu) must have its XTModule row in
// the account-set template; windows that live inside another's work (name
// inputs, pickers, the start-up windows) take their rights from it.
struct WindowClassInfo {
    const char* moduleNo;
    bool hasRights;
};

namespace WindowCatalogue {
bool add(const char* moduleNo, bool hasRights);
const std::vector<WindowClassInfo>& all();
} // namespace WindowCatalogue

#define HV_CAT2(a, b) a##b
#define HV_CAT(a, b) HV_CAT2(a, b)
// In a window's .cpp: HV_WINDOW_CLASS("frmSQLMade", true);
#define HV_WINDOW_CLASS(moduleNo, hasRights) \
    static const bool HV_CAT(hv_window_class_, __LINE__) = WindowCatalogue::add(moduleNo, hasRights)
