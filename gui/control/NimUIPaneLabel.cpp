/*
 * Builds a label on the static-text imp, its text coming either from the caller or from a
 * description. Both constructors run CreateControl first, so the native control exists before the
 * text is set.
 */
#include "gui/control/NimUIPaneLabel.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIDescribedText.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneStaticTextImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

// The label is returned as a raw pointer; nothing here keeps or deletes it.
NimUIPane* NimUIPaneLabel::Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description) {
  return new NimUIPaneLabel(superPane, id, description);
}

NimUIPaneLabel::NimUIPaneLabel(NimUIPane* superPane, uint32_t id, const std::u16string& text)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateStaticTextImp(this)),
      mStaticTextImp(NimUIImpCast<NimUIPaneStaticTextImp>(GetImp(), "NimUIPaneLabel")) {
  CreateControl(superPane);
  SetText(text);
}

NimUIPaneLabel::NimUIPaneLabel(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIControlImpFactory::Get()->CreateStaticTextImp(this)),
      mStaticTextImp(NimUIImpCast<NimUIPaneStaticTextImp>(GetImp(), "NimUIPaneLabel")) {
  CreateControl(superPane);
  std::u16string text;
  // The title is looked up under id 0 when HasAssignedID is true, otherwise under the pane's own
  // id. If none is found, SetText is not called.
  if (NimUIDescribedText::FindTitle(HasAssignedID() ? 0 : GetPaneID(), description, GetWindow(), &text)) {
    SetText(text);
  }
}

void NimUIPaneLabel::CreateControl(NimUIPane* superPane) {
  mStaticTextImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  mStaticTextImp->SetWordWrap(false);
  mStaticTextImp->SetAlignment(2);
}

uint32_t NimUIPaneLabel::GetPaneKind() const { return FourCharCode("labl"); }
