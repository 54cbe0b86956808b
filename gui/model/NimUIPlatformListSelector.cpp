/*
 * Splits the selector's work in two: clicks and navigation keys go to the imp, while the two
 * commands go straight to the shared selection rules. Both halves act on the same selection, whose
 * pointer the constructor keeps and also hands to the imp, so the selection must outlive any use
 * of this selector.
 */
#include "gui/model/NimUIPlatformListSelector.h"

#include "gui/model/NimUISelectionRules.h"
#include "gui/model/NimUIStandardListSelector.h"

using Rules = NimUISelectionRules<NimUIListSelection>;

// The desktop rules call nothing of a window system, so every back end shares one imp.
NimUIPlatformListSelector::NimUIPlatformListSelector(NimUIListSelection* selection)
    : mSelection(selection), mImp(std::make_unique<NimUIStandardListSelector>(selection)) {}

// Defined here because the header only forward-declares the imp, and unique_ptr needs the complete
// type to delete it.
NimUIPlatformListSelector::~NimUIPlatformListSelector() = default;

bool NimUIPlatformListSelector::HandleClick(const std::vector<int32_t>& rows, int32_t viewIndex,
                                            const NimUIClickRecord& click) {
  return mImp != nullptr && mImp->HandleClick(rows, viewIndex, click);
}

bool NimUIPlatformListSelector::HandleNavigationKey(const std::vector<int32_t>& rows, int32_t viewIndex,
                                                    const NimUIKeyRecord& key) {
  return mImp != nullptr && mImp->HandleNavigationKey(rows, viewIndex, key);
}

bool NimUIPlatformListSelector::UpdateCommandStatus(const std::vector<int32_t>& rows, NimUIMenuItem* item) {
  return Rules::UpdateCommandStatus(mSelection, rows, item);
}

bool NimUIPlatformListSelector::ExecuteCommand(const std::vector<int32_t>& rows, NimUIEvent* event) {
  return Rules::ExecuteCommand(mSelection, rows, event);
}
