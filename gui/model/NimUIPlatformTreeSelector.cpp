/*
 * Routes tree input by kind: the imp decides what clicks and navigation keys select, and the
 * shared rules settle the commands directly. The imp holds its own copy of the selection pointer,
 * so both must go on naming the same object.
 */
#include "gui/model/NimUIPlatformTreeSelector.h"

#include "gui/model/NimUISelectionRules.h"
#include "gui/model/NimUIStandardTreeSelector.h"

using Rules = NimUISelectionRules<NimUITreeSelection>;

// The desktop rules call nothing of a window system, so every back end shares one imp.
NimUIPlatformTreeSelector::NimUIPlatformTreeSelector(NimUITreeSelection* selection)
    : mSelection(selection), mImp(std::make_unique<NimUIStandardTreeSelector>(selection)) {}

// The imp's type is complete only in this file, and deleting it through unique_ptr requires that.
NimUIPlatformTreeSelector::~NimUIPlatformTreeSelector() = default;

bool NimUIPlatformTreeSelector::HandleClick(const std::vector<NimUITreePath>& rows, int32_t viewIndex,
                                            const NimUIClickRecord& click) {
  return mImp != nullptr && mImp->HandleClick(rows, viewIndex, click);
}

bool NimUIPlatformTreeSelector::HandleNavigationKey(const std::vector<NimUITreePath>& rows, int32_t viewIndex,
                                                    const NimUIKeyRecord& key) {
  return mImp != nullptr && mImp->HandleNavigationKey(rows, viewIndex, key);
}

// Select all compares two counts: with 5 shown rows it is enabled at 3 selected nodes and disabled
// at 5.
bool NimUIPlatformTreeSelector::UpdateCommandStatus(const std::vector<NimUITreePath>& rows, NimUIMenuItem* item) {
  return Rules::UpdateCommandStatus(mSelection, rows, item);
}

bool NimUIPlatformTreeSelector::ExecuteCommand(const std::vector<NimUITreePath>& rows, NimUIEvent* event) {
  return Rules::ExecuteCommand(mSelection, rows, event);
}
