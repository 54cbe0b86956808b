/*
 * Takes the modifiers out of each input record and leaves the choice of rows to the shared rules.
 */
#include "gui/model/NimUIStandardListSelector.h"

#include "gui/model/NimUISelectionRules.h"

using Rules = NimUISelectionRules<NimUIListSelection>;

bool NimUIStandardListSelector::HandleClick(const std::vector<int32_t>& rows, int32_t viewIndex,
                                            const NimUIClickRecord& click) {
  return Rules::Click(mSelection, rows, viewIndex, click.modifiers);
}

bool NimUIStandardListSelector::HandleNavigationKey(const std::vector<int32_t>& rows, int32_t viewIndex,
                                                    const NimUIKeyRecord& key) {
  // A view index of -1 is not handled here, whereas HandleClick clears the selection for it.
  return Rules::NavigationKey(mSelection, rows, viewIndex, key.modifiers);
}
