/*
 * Turns clicks on a row of buttons into answers for its listeners. Buttons come from the
 * description in the constructor or from the text setters, and both ways end in MakeButton, which
 * fills the slot's member, gives the button to the layout and starts listening to it. A click then
 * returns as 'phit' in ListenToMessage, which finds the sender among the members and broadcasts
 * the answer. A slot without a button is null, and the code that looks at the members allows for
 * that.
 */
#include "gui/control/NimUIPaneYesNo.h"

#include "gui/control/NimUIDescribedText.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/layout/NimUIYesNoLayout.h"
#include "gui/layout/NimUIYesNoLayoutImp.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPane* NimUIPaneYesNo::Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description) {
  return new NimUIPaneYesNo(superPane, id, description);
}

NimUIPaneYesNo::NimUIPaneYesNo(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPaneContaining(superPane, id, description),
      mYesButton(nullptr),
      mAlternativeYesButton(nullptr),
      mNoButton(nullptr),
      mCancelButton(nullptr),
      mApplyButton(nullptr),
      mYesNoLayout(new NimUIYesNoLayout()) {
  // Set even without a description, so that the text setters can add buttons to the same layout
  // later.
  SetLayout(mYesNoLayout);
  if (description == nullptr) return;
  const uint32_t owner = HasAssignedID() ? 0 : GetPaneID();
  NimUIWindow* window = GetWindow();
  const struct {
    uint32_t key;
    Slot slot;
  } described[] = {{FourCharCode("yes "), Slot::kYes},
                   {FourCharCode("yesa"), Slot::kAlternativeYes},
                   {FourCharCode("no  "), Slot::kNo},
                   {FourCharCode("cncl"), Slot::kCancel}};
  // The apply button is not in the table; it comes from SetApplyText alone.
  for (const auto& each : described) {
    int32_t buttonID = 0;
    if (!NimUIDescription::FindIntegerProperty(owner, each.key, &buttonID, description)) continue;
    std::u16string title;
    // An id without a title makes no button, and its slot stays null.
    if (!NimUIDescribedText::FindTitle(static_cast<uint32_t>(buttonID), description, window, &title)) continue;
    NimUIPaneButton* button = MakeButton(each.slot, static_cast<uint32_t>(buttonID), title);
    if (window == nullptr) continue;
    // A button whose id is both the window's default and its cancel id is marked as default only.
    if (window->GetDefaultButtonID() == button->GetPaneID()) {
      button->SetDefault(true);
    } else if (window->GetCancelButtonID() == button->GetPaneID()) {
      button->SetCancel(true);
    }
  }
  // Once for the whole row, as MakeButton does not lay out.
  DoLayout();
}

uint32_t NimUIPaneYesNo::GetPaneKind() const { return FourCharCode("ynca"); }

// Returns a reference to the member, so MakeButton can store through it and SetText can test it.
// The apply slot leaves the switch for the final return.
NimUIPaneButton*& NimUIPaneYesNo::ButtonIn(Slot slot) {
  switch (slot) {
    case Slot::kYes:
      return mYesButton;
    case Slot::kAlternativeYes:
      return mAlternativeYesButton;
    case Slot::kNo:
      return mNoButton;
    case Slot::kCancel:
      return mCancelButton;
    case Slot::kApply:
      break;
  }
  return mApplyButton;
}

NimUIPaneButton* NimUIPaneYesNo::MakeButton(Slot slot, uint32_t id, const std::u16string& text) {
  auto* button = new NimUIPaneButton(this, id, text);
  // Overwrites the member without looking at an earlier button, so the slot must be empty: SetText
  // checks this, and the constructor visits a slot once.
  ButtonIn(slot) = button;
  // The layout places yes, no and cancel in its first three slots; the alternative yes and the
  // apply button take the two further ones.
  switch (slot) {
    case Slot::kYes:
      mYesNoLayout->SetYesPane(button);
      break;
    case Slot::kNo:
      mYesNoLayout->SetNoPane(button);
      break;
    case Slot::kCancel:
      mYesNoLayout->SetCancelPane(button);
      break;
    case Slot::kAlternativeYes:
      mYesNoLayout->GetImp()->SetFourthPane(button);
      break;
    case Slot::kApply:
      mYesNoLayout->GetImp()->SetFifthPane(button);
      break;
  }
  // Without this the button's 'phit' would not reach ListenToMessage.
  button->AddListener(this);
  return button;
}

void NimUIPaneYesNo::SetText(Slot slot, const std::u16string& text) {
  // The first SetNoText makes a button with the id 'no  ', a second one renames it. A button made
  // from a description keeps the id it got there.
  NimUIPaneButton* button = ButtonIn(slot);
  if (button != nullptr) {
    button->SetText(text);
  } else {
    // The answer buttons carry the ids by which a dialog finds them; the apply button has none.
    uint32_t id = 0;
    switch (slot) {
      case Slot::kYes:
        id = FourCharCode("yes ");
        break;
      case Slot::kAlternativeYes:
        id = FourCharCode("yesa");
        break;
      case Slot::kNo:
        id = FourCharCode("no  ");
        break;
      case Slot::kCancel:
        id = FourCharCode("cncl");
        break;
      case Slot::kApply:
        break;
    }
    MakeButton(slot, id, text);
  }
  DoLayout();
}

void NimUIPaneYesNo::SetYesText(const std::u16string& text) { SetText(Slot::kYes, text); }
void NimUIPaneYesNo::SetAlternativeYesText(const std::u16string& text) { SetText(Slot::kAlternativeYes, text); }
void NimUIPaneYesNo::SetNoText(const std::u16string& text) { SetText(Slot::kNo, text); }
void NimUIPaneYesNo::SetCancelText(const std::u16string& text) { SetText(Slot::kCancel, text); }
void NimUIPaneYesNo::SetApplyText(const std::u16string& text) { SetText(Slot::kApply, text); }

bool NimUIPaneYesNo::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                     NimSys::BroadcastParameter* parameter) {
  if (message == FourCharCode("phit") && sender != nullptr) {
    // Senders are matched by address and not by id, because a description may give the buttons
    // other ids. The cast makes both sides Broadcaster pointers before they are compared.
    const struct {
      NimUIPaneButton* button;
      ExtendedYesNoAnswers answer;
    } answers[] = {{mYesButton, kYesNoAnswerYes},
                   {mNoButton, kYesNoAnswerNo},
                   {mCancelButton, kYesNoAnswerCancel},
                   {mAlternativeYesButton, kYesNoAnswerAlternativeYes}};
    bool answered = false;
    for (const auto& each : answers) {
      if (each.button == nullptr || static_cast<NimSys::Broadcaster*>(each.button) != sender) continue;
      // Lives on the stack for this broadcast, so a listener must copy the answer and not keep the
      // pointer.
      NimSys::BroadcastSingleParameter<ExtendedYesNoAnswers> answer(each.answer);
      BroadcastMessage(FourCharCode("ynca"), &answer);
      answered = true;
      break;
    }
    if (!answered && mApplyButton != nullptr && static_cast<NimSys::Broadcaster*>(mApplyButton) == sender) {
      BroadcastMessage(FourCharCode("ynpa"), nullptr);
    }
  }
  // The base class receives the message in all cases, also after an answer, and its result is the
  // one returned.
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}
