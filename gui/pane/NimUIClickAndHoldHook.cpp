/*
 * Keeps the current press-and-hold tracker in one file-local pointer, null at the start.
 */
#include "gui/pane/NimUIClickAndHoldHook.h"

namespace {
NimUIClickAndHoldHook* gHook = nullptr;
}  // namespace

NimUIClickAndHoldHook* NimUIClickAndHoldHook::Get() { return gHook; }

void NimUIClickAndHoldHook::Install(NimUIClickAndHoldHook* hook) { gHook = hook; }
