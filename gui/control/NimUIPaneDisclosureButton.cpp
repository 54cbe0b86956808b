/*
 * Gives a section's triangle its pane side. The open or closed state stays in the imp, and
 * HitAction runs once the control has toggled, so it only has to broadcast.
 */
#include "gui/control/NimUIPaneDisclosureButton.h"

#include <stdexcept>

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIPaneDisclosureButtonImp.h"
#include "gui/pane/NimUIPaneImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
NimUIPaneDisclosureButtonImp* AsDisclosureImp(NimUIPaneImp* imp) {
  // The two imp interfaces are not derived from each other, so the cast goes across the concrete
  // object at run time. A null or unrelated imp yields null and throws before Create is reached.
  auto* button = dynamic_cast<NimUIPaneDisclosureButtonImp*>(imp);
  if (button == nullptr)
    throw std::logic_error("NimUIPaneDisclosureButton: the back end's imp is not a disclosure button");
  return button;
}
}  // namespace

NimUIPaneDisclosureButton::NimUIPaneDisclosureButton(NimUIPane* superPane, uint32_t id,
                                                     const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIControlImpFactory::Get()->CreateDisclosureButtonImp(this)),
      mDisclosureImp(AsDisclosureImp(GetImp())) {
  mDisclosureImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

uint32_t NimUIPaneDisclosureButton::GetPaneKind() const { return FourCharCode("clsu"); }

void NimUIPaneDisclosureButton::HitAction(const NimUIHitRecord&) {
  BroadcastMessage(FourCharCode("pvlu"), nullptr);
  BroadcastMessage(FourCharCode("pval"), nullptr);
}

// Unlike a click, this call broadcasts neither 'pvlu' nor 'pval' itself.
void NimUIPaneDisclosureButton::SetDisclosed(bool disclosed) { mDisclosureImp->SetDisclosed(disclosed); }

bool NimUIPaneDisclosureButton::IsDisclosed() const { return mDisclosureImp->IsDisclosed(); }
