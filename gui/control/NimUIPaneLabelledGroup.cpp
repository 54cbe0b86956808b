/*
 * Creates a native titled frame and then sets the label as the pane's text. A change of text that
 * reaches ChangeText is followed by a new layout.
 */
#include "gui/control/NimUIPaneLabelledGroup.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneLabelledGroupImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneLabelledGroup::NimUIPaneLabelledGroup(NimUIPane* superPane, uint32_t id, const std::u16string& label)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateLabelledGroupImp(this)),
      mGroupImp(NimUIImpCast<NimUIPaneLabelledGroupImp>(GetImp(), "NimUIPaneLabelledGroup")) {
  mGroupImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  SetText(label);
}

uint32_t NimUIPaneLabelledGroup::GetPaneKind() const { return FourCharCode("lgrp"); }

bool NimUIPaneLabelledGroup::ChangeText(const std::u16string& text) {
  const bool changed = NimUIPane::ChangeText(text);
  // Comes after the base has dealt with the text, so the layout works with the new title. It runs
  // even when the base reports no change.
  DoLayout();
  return changed;
}
