/*
 * Plays the user's moving and sizing of a window as broadcasts: a begin message, steps that carry
 * a proposed frame, and an end message. Listeners may change the proposed frame, and Step then
 * places the window where they left it. BeginMove comes before the moves and EndMove after them,
 * since gDragged marks the window whose moves can be echoed.
 */
#include "gui/testing/NimUITestWindowMoves.h"

#include "gui/window/BroadcastMoveWindowParameters.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace NimUITestWindowMoves {
namespace {
NimUIWindow* gDragged = nullptr;
bool gInStep = false;
bool gEcho = false;
bool gEchoing = false;
int32_t gEchoCount = 0;

void Announce(NimUIWindow* window, uint32_t message) {
  BroadcastMoveWindowParameters parameter(window, window->GetFrameRect());
  window->BroadcastMessage(message, &parameter);
}

NimUIRect Step(NimUIWindow* window, uint32_t message, const NimUIRect& proposed) {
  BroadcastMoveWindowParameters parameter(window, proposed);
  gInStep = true;
  window->BroadcastMessage(message, &parameter);
  // Cleared before the frame is set, so that the final placement causes no echo.
  gInStep = false;
  window->GetImp()->SetFrameRect(parameter.GetRect());
  window->ContentFrameChanged();
  return window->GetFrameRect();
}
}  // namespace

void BeginMove(NimUIWindow* window) {
  gDragged = window;
  Announce(window, FourCharCode("mwis"));
}

NimUIRect MoveTo(NimUIWindow* window, const NimUIRect& proposed) {
  return Step(window, FourCharCode("mwim"), proposed);
}

NimUIRect MoveBy(NimUIWindow* window, int32_t dh, int32_t dv) {
  NimUIRect proposed = window->GetFrameRect();
  // The vertical distance goes first here, the reverse of this function's own order.
  proposed.Offset(dv, dh);
  return MoveTo(window, proposed);
}

void EndMove(NimUIWindow* window) {
  Announce(window, FourCharCode("mwie"));
  gDragged = nullptr;
}

NimUIRect DragBy(NimUIWindow* window, int32_t dh, int32_t dv) {
  BeginMove(window);
  const NimUIRect placed = MoveBy(window, dh, dv);
  EndMove(window);
  return placed;
}

void BeginSize(NimUIWindow* window) { Announce(window, FourCharCode("mwss")); }

NimUIRect SizeTo(NimUIWindow* window, const NimUIRect& proposed) {
  return Step(window, FourCharCode("mwsi"), proposed);
}

void EndSize(NimUIWindow* window) { Announce(window, FourCharCode("mwse")); }

void SetEcho(bool on) { gEcho = on; }

int32_t GetEchoCount() { return gEchoCount; }

void WindowMoved(NimUIWindow* window) {
  // Echoes only a move of the dragged window made while a step's broadcast runs; gEchoing keeps a
  // listener that moves the window again from starting an endless chain.
  if (!gEcho || gEchoing || !gInStep || window != gDragged) return;
  gEchoing = true;
  ++gEchoCount;
  // Carries the current frame in a parameter of its own, so listeners' changes to it are dropped.
  Announce(window, FourCharCode("mwim"));
  gEchoing = false;
}

void Reset() {
  gDragged = nullptr;
  gInStep = false;
  gEcho = false;
  gEchoing = false;
  gEchoCount = 0;
}
}  // namespace NimUITestWindowMoves
