/*
 * Counts a container's selected sub-panes and clears their selection, with a nesting counter that
 * lets calls made from listeners share the outermost call's single report.
 */
#include "gui/pane/NimUIChildSelection.h"

#include "gui/pane/NimUIPane.h"
#include "sysframework/core/NimSysFourCharCode.h"

void NimUIChildSelection::UpdateChildrenSelectionSummary() {
  const int32_t count = mContainer->CountSubPanes();
  int32_t selected = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (mContainer->GetSubPane(i)->GetHiliteState().IsSelected()) ++selected;
  }
  // The order of the tests matters: an empty container, where both counts are 0, is none rather
  // than all, and a sole selected child is all rather than one.
  if (selected == 0) {
    mSummary = kNoneSelected;
  } else if (selected == count) {
    mSummary = kAllSelected;
  } else if (selected == 1) {
    mSummary = kOneSelected;
  } else {
    mSummary = kSomeSelected;
  }
}

void NimUIChildSelection::ClearChildrenSelectedState() {
  if (mNesting++ == 0) mClearedAny = false;
  // Applying a state may make a listener clear again; the outermost call reports once.
  for (int32_t i = 0; i < mContainer->CountSubPanes(); ++i) {
    NimUIPane* child = mContainer->GetSubPane(i);
    NimUIHiliteState state = child->GetHiliteState();
    if (!state.IsSelected()) continue;
    mClearedAny = true;
    // Just this bit changes; the rest of the state is kept.
    state.SetSelected(false);
    child->SetHiliteState(state);
  }
  if (--mNesting > 0 || !mClearedAny) return;
  UpdateChildrenSelectionSummary();
  mContainer->BroadcastMessage(NimSys::FourCharCode("selc"), nullptr);
}
