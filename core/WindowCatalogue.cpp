/*
 * Keeps each registered window's module number and rights flag, in registration order.
 */
#include "core/WindowCatalogue.h"

namespace WindowCatalogue {

static std::vector<WindowClassInfo>& list()
{
    // The list is built on first use, so registrations made during static initialization find it
    // ready.
    static std::vector<WindowClassInfo> windows;
    return windows;
}

bool add(const char* moduleNo, bool hasRights)
{
    list().push_back({moduleNo, hasRights});
    return true;
}

const std::vector<WindowClassInfo>& all() { return list(); }

} // namespace WindowCatalogue
