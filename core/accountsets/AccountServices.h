#pragma once
// What the main window asks of the account sets at start-up: the accounts
// area provides it when the program loads, so the two areas need not
// include each other. The set dialogs themselves open through the window
// factory.
namespace AccountServices {

struct Provided {
    // The default set, made once on a server that has none.
    void (*createDemoAccount)() = nullptr;
    // The open set brought to the program's version: 0 failed, 1 nothing
    // done, 2 upgraded (the program ends either way but 1).
    int (*updateOldAccount)() = nullptr;
};

void provide(const Provided& services);
// Raises std::logic_error when the accounts area provided nothing.
const Provided& get();

} // namespace AccountServices
