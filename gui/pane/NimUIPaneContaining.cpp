#include "gui/pane/NimUIPaneContaining.h"

#include <stdexcept>

#include "gui/core/NimUIImpFactory.h"
#include "gui/pane/NimUIPaneImp.h"
#include "gui/theme/NimUITheme.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
NimUIPaneContainingImp* AsContainingImp(NimUIPaneImp* imp) {
  auto* containing = dynamic_cast<NimUIPaneContainingImp*>(imp);
  if (containing == nullptr) throw std::logic_error("NimUIPaneContaining: the back end's imp is not a container");
  return containing;
}
}  // namespace

NimUIPane* NimUIPaneContaining::Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description) {
  return new NimUIPaneContaining(superPane, id, description);
}

NimUIPaneContaining::NimUIPaneContaining(NimUIPane* superPane, const NimUIRect& frame)
    : NimUIPane(superPane, frame, NimUIImpFactory::Get()->CreateContainingImp(this)),
      mBorderStyle(0),
      mContainingImp(AsContainingImp(GetImp())) {
  mContainingImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

NimUIPaneContaining::NimUIPaneContaining(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIImpFactory::Get()->CreateContainingImp(this)),
      mBorderStyle(0),
      mContainingImp(AsContainingImp(GetImp())) {
  mContainingImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

NimUIPaneContaining::NimUIPaneContaining(const NimUIRect& frame, NimUIPaneImp* imp)
    : NimUIPane(frame, imp), mBorderStyle(0), mContainingImp(AsContainingImp(GetImp())) {}

uint32_t NimUIPaneContaining::GetPaneKind() const { return NimSys::FourCharCode("cont"); }

void NimUIPaneContaining::OnEnabled() { Refresh(); }

void NimUIPaneContaining::OnDisabled() { Refresh(); }

void NimUIPaneContaining::Draw(const NimUIRect&) {
  if (GetTheme() != nullptr) GetTheme()->ApplyTo(this);
}

void NimUIPaneContaining::SetBorderStyle(int32_t style) {
  if (style == mBorderStyle) return;
  mBorderStyle = style;
  mContainingImp->SetBorderStyle(style);
  DoLayout();
}
