/*
 * Sends clicks straight to the shared rules but sorts keys by their code first, because Left
 * follows a rule of its own.
 */
#include "gui/model/NimUIStandardTreeSelector.h"

#include "gui/model/NimUISelectionRules.h"

using Rules = NimUISelectionRules<NimUITreeSelection>;

bool NimUIStandardTreeSelector::HandleClick(const std::vector<NimUITreePath>& rows, int32_t viewIndex,
                                            const NimUIClickRecord& click) {
  return Rules::Click(mSelection, rows, viewIndex, click.modifiers);
}

bool NimUIStandardTreeSelector::HandleNavigationKey(const std::vector<NimUITreePath>& rows, int32_t viewIndex,
                                                    const NimUIKeyRecord& key) {
  if (mSelection == nullptr) return false;
  // Runs before the switch, so a position beyond the rows throws even for a key that is not
  // handled.
  Rules::CheckViewIndex(rows, viewIndex);
  if (viewIndex == -1) return false;
  switch (key.keyCode) {
    case kNimUIKeyLeft:
      if (mSelection->GetSelectedCount() != 1) return false;
      // Passing 0 in place of the key's modifiers makes Shift+Left select the target alone; with
      // Shift passed on, a range would be selected.
      return Rules::NavigationKey(mSelection, rows, viewIndex, 0);
    case kNimUIKeyUp:
    case kNimUIKeyDown:
      return Rules::NavigationKey(mSelection, rows, viewIndex, key.modifiers);
    default:
      return false;
  }
}
