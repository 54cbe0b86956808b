/*
 * Creates the headless controls the factory is asked for, handing each back as a bare pointer that
 * nothing here deletes, and holds the segment, search menu and popup logic that is more than a
 * plain store. Segments come into being when a label, image or kind is set, while the enabled and
 * selected states apply only to segments that already exist.
 */
#include "gui/testing/NimUITestMoreControlImps.h"

#include "gui/control/NimUIPaneSearchField.h"
#include "gui/testing/NimUITestControlImps.h"

NimUIPaneImp* NimUITestControlImpFactory::CreateSegmentedButtonImp(NimUIPane* pane) {
  return new NimUITestSegmentedButtonImp(pane);
}
NimUIPaneImp* NimUITestControlImpFactory::CreateSearchFieldImp(NimUIPane* pane) {
  return new NimUITestSearchFieldImp(pane);
}
NimUIPaneImp* NimUITestControlImpFactory::CreatePopupMenuImp(NimUIPane* pane) {
  return new NimUITestPopupMenuImp(pane);
}
NimUIPaneImp* NimUITestControlImpFactory::CreateComboBoxImp(NimUIPane* pane) { return new NimUITestComboBoxImp(pane); }
NimUIPaneImp* NimUITestControlImpFactory::CreateSliderImp(NimUIPane* pane) { return new NimUITestSliderImp(pane); }
NimUIPaneImp* NimUITestControlImpFactory::CreateSpinButtonImp(NimUIPane* pane) {
  return new NimUITestSpinButtonImp(pane);
}
NimUIPaneImp* NimUITestControlImpFactory::CreateBusyIndicatorImp(NimUIPane* pane) {
  return new NimUITestBusyIndicatorImp(pane);
}
NimUIPaneImp* NimUITestControlImpFactory::CreateGroupImp(NimUIPane* pane) { return new NimUITestGroupImp(pane); }
NimUIPaneImp* NimUITestControlImpFactory::CreateSeparatorImp(NimUIPane* pane) {
  return new NimUITestSeparatorImp(pane);
}
NimUIPaneImp* NimUITestControlImpFactory::CreateColumnHeaderImp(NimUIPane* pane) {
  return new NimUITestColumnHeaderImp(pane);
}
NimUIPaneImp* NimUITestControlImpFactory::CreateFileBrowserPaneImp(NimUIPane* pane) {
  return new NimUITestFileBrowserPaneImp(pane);
}

// Grows the list with default segments up to the index, so At(2) on an empty button adds 0, 1 and
// 2. The index must not be negative, and the reference holds only until the list grows again.
NimUITestSegmentedButtonImp::Segment& NimUITestSegmentedButtonImp::At(int32_t index) {
  while (GetSegmentCount() <= index) mSegments.emplace_back();
  return mSegments[static_cast<size_t>(index)];
}

void NimUITestSegmentedButtonImp::SetSegmentEnabled(int32_t index, bool enabled) {
  if (Has(index)) mSegments[static_cast<size_t>(index)].enabled = enabled;
}

void NimUITestSegmentedButtonImp::SetSegmentSelected(int32_t index, bool selected) {
  if (Has(index)) mSegments[static_cast<size_t>(index)].selected = selected;
}

// False means either a disabled segment or an index with no segment.
bool NimUITestSegmentedButtonImp::IsSegmentEnabled(int32_t index) const {
  return Has(index) && mSegments[static_cast<size_t>(index)].enabled;
}

bool NimUITestSegmentedButtonImp::IsSegmentSelected(int32_t index) const {
  return Has(index) && mSegments[static_cast<size_t>(index)].selected;
}

// A pane that is not a search field gives a null cast and hides the button.
void NimUITestSearchFieldImp::UpdateMenuButton() {
  auto* field = dynamic_cast<NimUIPaneSearchField*>(GetPane());
  mMenuButtonShown = field != nullptr && !field->GetSearchMenuItems().empty();
}

// The field updates its menu first, so that the button is judged by the items this leaves.
void NimUITestSearchFieldImp::RefreshMenu() {
  if (auto* field = dynamic_cast<NimUIPaneSearchField*>(GetPane())) field->UpdateSearchMenu();
  UpdateMenuButton();
}

// With three entries, 2 is passed on and 3 is ignored. The base call must stay qualified, or this
// override would call itself without end.
void NimUITestPopupMenuImp::SetItemEnabled(int32_t index, bool enabled) {
  std::vector<std::u16string> texts;
  GetItems(&texts);
  if (index < 0 || index >= static_cast<int32_t>(texts.size())) return;
  NimUITestPopupImp::SetItemEnabled(index, enabled);
}
