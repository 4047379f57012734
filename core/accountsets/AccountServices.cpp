/*
 * Keeps one process-wide set of account-set service pointers: provide() overwrites it, and get()
 * hands it out only once both pointers are set.
 */
#include "core/accountsets/AccountServices.h"
#include <stdexcept>

namespace AccountServices {
namespace {
Provided& slot()
{
    static Provided p;
    return p;
}
} // namespace

void provide(const Provided& services) { slot() = services; }

const Provided& get()
{
    const Provided& p = slot();
    if (!p.createDemoAccount || !p.updateOldAccount)
        throw std::logic_error("the account-set services were not provided");
    return p;
}

} // namespace AccountServices
