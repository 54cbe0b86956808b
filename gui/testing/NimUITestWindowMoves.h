#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

class NimUIWindow;

// Plays the platform's part while the user drags or resizes a window: the start ('mwis',
// 'mwss') with the window's frame, each step ('mwim', 'mwsi') with the proposed frame, after
// which the window is put where the broadcast's rectangle says (a listener may have changed it),
// and the end ('mwie', 'mwse'). Rectangles are frames in screen pixels.
namespace NimUITestWindowMoves {
void BeginMove(NimUIWindow* window);
// Answers the frame the window was put at.
NimUIRect MoveTo(NimUIWindow* window, const NimUIRect& proposed);
NimUIRect MoveBy(NimUIWindow* window, int32_t dh, int32_t dv);
void EndMove(NimUIWindow* window);
// Begin, one step by the deltas, end; answers the frame the window was put at.
NimUIRect DragBy(NimUIWindow* window, int32_t dh, int32_t dv);

void BeginSize(NimUIWindow* window);
NimUIRect SizeTo(NimUIWindow* window, const NimUIRect& proposed);
void EndSize(NimUIWindow* window);

// With echo on, a move of the dragged window made while a step is being handled is reported
// back at once as a further 'mwim' (as a platform that reports every move would); the number of
// such reports.
void SetEcho(bool on);
int32_t GetEchoCount();
// Called by the test window imp whenever its window's rectangle changes.
void WindowMoved(NimUIWindow* window);
void Reset();
}  // namespace NimUITestWindowMoves
