/*
 * Hands the prompts, the cancel button and the end of editing to the native field and turns the
 * field's calls back into broadcasts. The pane itself keeps only the menu items.
 */
#include "gui/control/NimUIPaneSearchField.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneSearchFieldImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneSearchField::NimUIPaneSearchField(NimUIPane* superPane, uint32_t id)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateSearchFieldImp(this)),
      mSearchImp(NimUIImpCast<NimUIPaneSearchFieldImp>(GetImp(), "NimUIPaneSearchField")) {
  mSearchImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

uint32_t NimUIPaneSearchField::GetPaneKind() const { return FourCharCode("srch"); }

void NimUIPaneSearchField::ValueEdited() { BroadcastMessage(FourCharCode("vale"), nullptr); }

void NimUIPaneSearchField::SetPrompt(const std::u16string& text) { mSearchImp->SetPrompt(text); }
void NimUIPaneSearchField::SetAlternatePrompt(const std::u16string& text) { mSearchImp->SetAlternatePrompt(text); }
void NimUIPaneSearchField::ShowCancelButton(bool show) { mSearchImp->ShowCancelButton(show); }
void NimUIPaneSearchField::EndEditing() { mSearchImp->EndEditing(); }
// The imp calls back UpdateSearchMenu, whose 'sfum' lets listeners replace the items, and only
// then updates the menu button, so the items must be set during that broadcast to count.
void NimUIPaneSearchField::RefreshSearchMenu() { mSearchImp->RefreshMenu(); }

void NimUIPaneSearchField::UpdateSearchMenu() { BroadcastMessage(FourCharCode("sfum"), nullptr); }
void NimUIPaneSearchField::MenuButtonPressed() { BroadcastMessage(FourCharCode("vala"), nullptr); }
