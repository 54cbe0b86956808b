#pragma once

#include <cstdint>

class NimUIPane;
class NimUIWindow;

// Plays the platform's part in mouse and key input, as a native control would report it: a click
// first gives the keyboard focus to the first pane up the tree that takes it on a press, then the
// window dispatches the press into the pane tree, then the click bubbles from the pane under the
// mouse up to the root; the release follows. Points are in screen coordinates.
namespace NimUIClickDriver {
// Answers the pane under the point (null when the window has none there).
NimUIPane* Click(NimUIWindow* window, int32_t v, int32_t h, uint32_t modifiers = 0, int32_t clickCount = 1);
// A right press over the pane under the point: the context menu is filled along the tree and
// shown only when something was added; answers the chosen command (0 for none).
uint32_t ContextClick(NimUIWindow* window, int32_t v, int32_t h);
// The screen point at a pane's local (image) coordinates.
void LocalToScreen(NimUIPane* pane, double localV, double localH, int32_t* v, int32_t* h);
// A key press and release through the application.
bool PressKey(uint32_t keyCode, uint32_t modifiers = 0);
}  // namespace NimUIClickDriver
