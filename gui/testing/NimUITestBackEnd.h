#pragma once

#include <cstdint>

class NimUIApplication;
class NimUITestApplicationImp;

// The recording headless back end: installs the test factories of panes, windows, menus, themes,
// cursors and the drag manager, and makes the process-wide singletons anew so that each test
// starts from a clean framework.
namespace NimUITestBackEnd {
// Also clears the focus and activation of the previous test and the id counter of panes.
void Install();
void Uninstall();
// The test imp of an application built with the back end.
NimUITestApplicationImp* GetApplicationImp(NimUIApplication* application);
}  // namespace NimUITestBackEnd
