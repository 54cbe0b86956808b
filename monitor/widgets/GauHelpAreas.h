#pragma once

#include <cstdint>
#include <string>

class NimUIPane;

// The help areas: a key pane (normally a window's root pane) and the text pane that describes
// whatever control inside the key pane the mouse rests on. A text pushed for a control shows after
// the mouse has rested for 500 ms, checked at idle time; popping it brings back the text of the
// control below it, after the same rest. Windows whose attribute word has all the bits 0x308
// show texts at once.
void GauRegisterHelpArea(NimUIPane* keyPane, NimUIPane* textPane);
void GauUnregisterHelpArea(NimUIPane* keyPane);

// The area of the nearest pane, from `pane` up its super-panes, that is a key pane; nothing
// happens for a pane outside every area.
void GauPushHelpText(NimUIPane* pane, const std::u16string& text);
void GauPopHelpText(NimUIPane* pane);
// Shows the text at once and cancels a pending one; the pushed texts stay.
void GauShowHelpTextNow(NimUIPane* pane, const std::u16string& text);
void GauShowHelpTextNow(NimUIPane* pane, int32_t stringID);

// Drops every area with its pending text; the widget layer's shut-down calls it with the help
// handler's deletion.
void GauDeleteHelpAreas();

// Whether an idle receiver waits for a rest to end: exactly while some area has a pending text.
bool GauHelpIsPolling();
// The clock (in seconds) the rests are measured on; null restores the monotonic clock. Tests step
// a clock of their own instead of waiting.
void GauSetHelpClock(double (*clock)());
