/*
 * Keeps the selection to one node by sending clicks and keys to the shared SelectOnly rule. Click
 * modifiers are ignored, so a Control click selects the target and does not toggle it.
 */
#include "gui/model/NimUISingleTreeSelector.h"

#include "gui/model/NimUISelectionRules.h"

using Rules = NimUISelectionRules<NimUITreeSelection>;

bool NimUISingleTreeSelector::HandleClick(const std::vector<NimUITreePath>& rows, int32_t viewIndex,
                                          const NimUIClickRecord&) {
  return Rules::SelectOnly(mSelection, rows, viewIndex);
}

bool NimUISingleTreeSelector::HandleNavigationKey(const std::vector<NimUITreePath>& rows, int32_t viewIndex,
                                                  const NimUIKeyRecord& key) {
  // Only the space bit is tolerated. A key with Shift is reported as unhandled and leaves the
  // selection alone, since there is no range to extend.
  if (mSelection == nullptr || (key.modifiers & ~kNimUIModifierSpace) != 0) return false;
  return Rules::SelectOnly(mSelection, rows, viewIndex);
}

bool NimUISingleTreeSelector::UpdateCommandStatus(const std::vector<NimUITreePath>&, NimUIMenuItem*) { return false; }

bool NimUISingleTreeSelector::ExecuteCommand(const std::vector<NimUITreePath>&, NimUIEvent*) { return false; }
