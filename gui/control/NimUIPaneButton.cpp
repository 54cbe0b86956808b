/*
 * Builds push buttons from a given title or from a description, and passes presses on to the
 * application's target pane. Both constructors follow the same order: the base class takes the
 * imp, the cast checks its kind, the imp creates the control, and the title is set after
 * CompleteConstruction.
 */
#include "gui/control/NimUIPaneButton.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIDescribedText.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneButtonImp.h"
#include "gui/core/NimUIApplication.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPane* NimUIPaneButton::Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description) {
  return new NimUIPaneButton(superPane, id, description);
}

NimUIPaneButton::NimUIPaneButton(NimUIPane* superPane, uint32_t id, const std::u16string& title)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateButtonImp(this)),
      mButtonImp(NimUIImpCast<NimUIPaneButtonImp>(GetImp(), "NimUIPaneButton")) {
  mButtonImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  SetText(title);
}

NimUIPaneButton::NimUIPaneButton(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIControlImpFactory::Get()->CreateButtonImp(this)),
      mButtonImp(NimUIImpCast<NimUIPaneButtonImp>(GetImp(), "NimUIPaneButton")) {
  mButtonImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  std::u16string title;
  // The pane's ID is the lookup owner unless HasAssignedID is true, which makes it 0. Without a
  // title key, SetText is not called.
  if (NimUIDescribedText::FindTitle(HasAssignedID() ? 0 : GetPaneID(), description, GetWindow(), &title)) {
    SetText(title);
  }
}

uint32_t NimUIPaneButton::GetPaneKind() const { return FourCharCode("butt"); }

// The hit record is ignored, and without an application or a target pane the press does nothing
// here.
void NimUIPaneButton::HitAction(const NimUIHitRecord&) {
  NimUIApplication* application = NimUIApplication::Get();
  NimUIPane* target = application != nullptr ? application->GetTargetPane() : nullptr;
  if (target != nullptr) target->ValueAccepted();
}

void NimUIPaneButton::SetDefault(bool isDefault) {
  mButtonImp->SetDefault(isDefault);
  Refresh();
}

void NimUIPaneButton::SetCancel(bool isCancel) {
  mButtonImp->SetCancel(isCancel);
  Refresh();
}
