/*
 * Makes radio buttons exclusive without a group object: those directly under the same super-pane
 * form the group, gathered afresh when needed. Each button's state lives in its own imp, and the
 * group operations write to the imps of the others directly.
 */
#include "gui/control/NimUIPaneRadioButton.h"

#include <algorithm>

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneRadioButtonImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneRadioButton::NimUIPaneRadioButton(NimUIPane* superPane, uint32_t id, const std::u16string& title)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateRadioButtonImp(this)),
      mRadioButtonImp(NimUIImpCast<NimUIPaneRadioButtonImp>(GetImp(), "NimUIPaneRadioButton")) {
  mRadioButtonImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  SetText(title);
}

uint32_t NimUIPaneRadioButton::GetPaneKind() const { return FourCharCode("radi"); }

void NimUIPaneRadioButton::HitAction(const NimUIHitRecord&) {
  // Select broadcasts 'pval' itself, so a click sends 'pval' before 'pvlu', the reverse of the
  // popup's order.
  Select();
  BroadcastMessage(FourCharCode("pvlu"), nullptr);
}

// State 2, which SetSelectedIndices gives to listed buttons, does not count as selected.
bool NimUIPaneRadioButton::IsSelected() const { return mRadioButtonImp->GetState() == 1; }

int32_t NimUIPaneRadioButton::GetState() const { return mRadioButtonImp->GetState(); }

std::vector<NimUIPaneRadioButton*> NimUIPaneRadioButton::GetGroup() const {
  std::vector<NimUIPaneRadioButton*> group;
  NimUIPane* super = GetSuperPane();
  if (super == nullptr) return group;
  for (int32_t index = 0; index < super->CountSubPanes(); ++index) {
    NimUIPane* pane = super->GetSubPane(index);
    // Other panes are skipped and take no index: among a label, a radio button, a label and a
    // radio button, the last is number 1.
    if (pane->GetPaneKind() != FourCharCode("radi")) continue;
    auto* radio = dynamic_cast<NimUIPaneRadioButton*>(pane);
    if (radio != nullptr) group.push_back(radio);
  }
  return group;
}

void NimUIPaneRadioButton::Select() {
  for (NimUIPaneRadioButton* other : GetGroup()) {
    // Setting the state through the imp sends no message, so only the newly selected button
    // broadcasts.
    if (other != this) other->mRadioButtonImp->SetState(0);
  }
  mRadioButtonImp->SetState(1);
  BroadcastMessage(FourCharCode("pval"), nullptr);
}

void NimUIPaneRadioButton::SelectIndex(int32_t index) {
  const std::vector<NimUIPaneRadioButton*> group = GetGroup();
  if (index < 0 || index >= static_cast<int32_t>(group.size())) return;
  group[static_cast<size_t>(index)]->Select();
}

void NimUIPaneRadioButton::SetSelectedIndices(const std::vector<int32_t>& indices) {
  // A single index is an ordinary selection, with 'pval' coming from the chosen button; outside
  // the group it changes nothing.
  if (indices.size() == 1) {
    SelectIndex(indices.front());
    return;
  }
  const std::vector<NimUIPaneRadioButton*> group = GetGroup();
  for (size_t index = 0; index < group.size(); ++index) {
    const bool listed = std::find(indices.begin(), indices.end(), static_cast<int32_t>(index)) != indices.end();
    // With no index or several, no button gets state 1: {0, 2} in a group of three gives 2, 0, 2,
    // and an empty list clears all.
    group[index]->mRadioButtonImp->SetState(listed ? 2 : 0);
  }
  BroadcastMessage(FourCharCode("pval"), nullptr);
}
