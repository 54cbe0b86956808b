/*
 * Connects a three-state box to its native control. The state lives in the control alone, and
 * every query reads it back from there. A change is announced on two paths: a program call goes
 * through SetState, which drops repeats and broadcasts once, while a click arrives in HitAction
 * after the control has already advanced, so that only the broadcasts remain to be done.
 */
#include "gui/control/NimUIPaneCheckBox.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIDescribedText.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneCheckBoxImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPane* NimUIPaneCheckBox::Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description) {
  return new NimUIPaneCheckBox(superPane, id, description);
}

NimUIPaneCheckBox::NimUIPaneCheckBox(NimUIPane* superPane, uint32_t id, const std::u16string& title)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateCheckBoxImp(this)),
      mCheckBoxImp(NimUIImpCast<NimUIPaneCheckBoxImp>(GetImp(), "NimUIPaneCheckBox")) {
  mCheckBoxImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  SetText(title);
}

NimUIPaneCheckBox::NimUIPaneCheckBox(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIControlImpFactory::Get()->CreateCheckBoxImp(this)),
      mCheckBoxImp(NimUIImpCast<NimUIPaneCheckBoxImp>(GetImp(), "NimUIPaneCheckBox")) {
  mCheckBoxImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  std::u16string title;
  // The lookup gets 0 in place of the pane ID when HasAssignedID() holds. If it finds no title,
  // the pane's text is not touched.
  if (NimUIDescribedText::FindTitle(HasAssignedID() ? 0 : GetPaneID(), description, GetWindow(), &title)) {
    SetText(title);
  }
}

uint32_t NimUIPaneCheckBox::GetPaneKind() const { return FourCharCode("chck"); }

void NimUIPaneCheckBox::HitAction(const NimUIHitRecord&) {
  BroadcastMessage(FourCharCode("pvlu"), nullptr);
  BroadcastMessage(FourCharCode("pval"), nullptr);
}

bool NimUIPaneCheckBox::IsChecked() const { return mCheckBoxImp->GetState() == kOn; }

int32_t NimUIPaneCheckBox::GetState() const { return mCheckBoxImp->GetState(); }

void NimUIPaneCheckBox::SetState(int32_t state) {
  // The control shows every other value as off; comparing the shown state keeps 'pval' honest.
  const int32_t wanted = state == kOn || state == kMixed ? state : kOff;
  // SetState(7) on an unchecked box turns into kOff, equals the shown state and returns silently;
  // on a checked box it clears the box and broadcasts.
  if (mCheckBoxImp->GetState() == wanted) return;
  mCheckBoxImp->SetState(wanted);
  BroadcastMessage(FourCharCode("pval"), nullptr);
}
