/*
 * Passes clicks and keys to the shared SelectOnly rule, which clears the selection and selects the
 * target in one batch. A view index of -1 counts as handled there and keeps the current selection.
 */
#include "gui/model/NimUISingleListSelector.h"

#include "gui/model/NimUISelectionRules.h"

using Rules = NimUISelectionRules<NimUIListSelection>;

bool NimUISingleListSelector::HandleClick(const std::vector<int32_t>& rows, int32_t viewIndex,
                                          const NimUIClickRecord&) {
  return Rules::SelectOnly(mSelection, rows, viewIndex);
}

bool NimUISingleListSelector::HandleNavigationKey(const std::vector<int32_t>& rows, int32_t viewIndex,
                                                  const NimUIKeyRecord& key) {
  // The space bit is masked out, so holding the space bar does not block the key; any other
  // modifier returns false before the view index is checked.
  if (mSelection == nullptr || (key.modifiers & ~kNimUIModifierSpace) != 0) return false;
  return Rules::SelectOnly(mSelection, rows, viewIndex);
}

bool NimUISingleListSelector::UpdateCommandStatus(const std::vector<int32_t>&, NimUIMenuItem*) { return false; }

bool NimUISingleListSelector::ExecuteCommand(const std::vector<int32_t>&, NimUIEvent*) { return false; }
