/*
 * Relays between a native combo box and the pane's listeners: typing and picking come in through
 * ValueEdited and ValueAccepted and go out as broadcasts without data, while a list of entries
 * passes straight down to the control, with no copy kept in the pane.
 */
#include "gui/control/NimUIPaneComboBox.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneComboBoxImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneComboBox::NimUIPaneComboBox(NimUIPane* superPane, uint32_t id)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateComboBoxImp(this)),
      mComboImp(NimUIImpCast<NimUIPaneComboBoxImp>(GetImp(), "NimUIPaneComboBox")) {
  mComboImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

uint32_t NimUIPaneComboBox::GetPaneKind() const { return FourCharCode("comb"); }

void NimUIPaneComboBox::ValueEdited() { BroadcastMessage(FourCharCode("vale"), nullptr); }
void NimUIPaneComboBox::ValueAccepted() { BroadcastMessage(FourCharCode("vala"), nullptr); }

void NimUIPaneComboBox::SetItems(const std::vector<std::u16string>& texts) { mComboImp->SetItems(texts); }
