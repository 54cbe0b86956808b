/*
 * Stacks the title and a nested button layout in an outer layout, and keeps the buttons in a list
 * whose positions are the indices callers use. Both ways of adding a button go through
 * AddButtonPane, which makes the group its listener; ListenToMessage then recognises a button's
 * message by looking the sender up in that list.
 */
#include "monitor/widgets/GauRadioButtonGroup.h"

#include <algorithm>

#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"

namespace {
constexpr int32_t kSpacing = 5;
}  // namespace

GauRadioButtonGroup::GauRadioButtonGroup(NimUIPane* superPane, int32_t orientation, const std::u16string& title)
    : NimUIPaneContaining(superPane, 0, nullptr),
      mTitle(new NimUIPaneStaticText(this, 0, title, 0)),
      mOuterLayout(new NimUIBoxLayout(1, 0, kSpacing)),
      mButtonLayout(new NimUIBoxLayout(orientation, 0, kSpacing)) {
  if (!title.empty()) mOuterLayout->AddPane(mTitle, 0, 0, 1);
  mOuterLayout->AddLayout(mButtonLayout, 0);
  SetLayout(mOuterLayout);
}

NimUIPaneRadioButton* GauRadioButtonGroup::AddButton(const std::u16string& title) {
  auto* button = new NimUIPaneRadioButton(this, 0, title);
  AddButtonPane(button);
  return button;
}

void GauRadioButtonGroup::AddButtonPane(NimUIPaneRadioButton* button) {
  mButtons.push_back(button);
  button->AddListener(this);
  // A button added late takes over the group's present state, as OnEnabled and OnDisabled reach
  // only buttons already in the list.
  button->SetEnabled(GetEnabledFlag());
  mButtonLayout->AddPane(button, 0, 0, 1);
}

int32_t GauRadioButtonGroup::GetSelectedIndex() const {
  for (size_t index = 0; index < mButtons.size(); ++index) {
    if (mButtons[index]->IsSelected()) return static_cast<int32_t>(index);
  }
  return -1;
}

void GauRadioButtonGroup::SelectIndex(int32_t index) {
  if (index >= 0 && index < static_cast<int32_t>(mButtons.size())) {
    mButtons[static_cast<size_t>(index)]->Select();
  } else if (index == -1 && !mButtons.empty()) {
    // Clearing through the first button is enough because the buttons share one radio group.
    mButtons.front()->SetSelectedIndices({});
  }
}

std::vector<NimUIPane*> GauRadioButtonGroup::GetButtons() const {
  // The title shifts the positions by one: the button with index 0 is element 1 here.
  std::vector<NimUIPane*> panes{mTitle};
  panes.insert(panes.end(), mButtons.begin(), mButtons.end());
  return panes;
}

void GauRadioButtonGroup::OnEnabled() {
  mTitle->Enable();
  // A button that was disabled on its own comes back on with the group.
  for (NimUIPaneRadioButton* button : mButtons) button->Enable();
  NimUIPaneContaining::OnEnabled();
}

void GauRadioButtonGroup::OnDisabled() {
  mTitle->Disable();
  for (NimUIPaneRadioButton* button : mButtons) button->Disable();
  NimUIPaneContaining::OnDisabled();
}

bool GauRadioButtonGroup::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                          NimSys::BroadcastParameter* parameter) {
  if (std::find(mButtons.begin(), mButtons.end(), NimUIPane::AsPane(sender)) != mButtons.end()) {
    BroadcastMessage(message, parameter);
    return true;
  }
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}
