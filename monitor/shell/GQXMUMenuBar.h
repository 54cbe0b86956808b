#pragma once

#include <cstdint>

class NimUIMenuBar;
class NimUIMenuItem;

// The monitor's menu bar. It only places items and shortcuts: every item carries a command number,
// and the command-state tool (GQXMTCommandStateTool) holds each item's text, decides whether it is
// enabled and carries out the command.

// Builds the bar; each item is created without text, its text stored in the command-state tool.
// The watchdog items of the File menu follow the user's visibility settings.
NimUIMenuBar* BuildMenuBar();
// Makes the bar the framework's current menu bar.
void InstallMenuBar(NimUIMenuBar* bar);

// The application's side of the command chain: a number the command-state tool knows is executed
// there (true); any other number is left to the framework (false).
bool GQXMUObeyCommand(uint32_t command);
// Before a menu opens: an item whose number the tool knows takes the tool's text and enabled state
// (true); others are left to the framework (false).
bool GQXMUUpdateCommandItem(NimUIMenuItem* item);

// The user settings that show the watchdog items ("true" shows them). A missing key is written
// with its default first: restart hidden, quit shown.
bool IsRestartWatchdogItemVisible();
bool IsQuitWatchdogItemVisible();
