/*
 * Turns presses in the answer row into a stored answer and a request to close. The row broadcasts
 * to the window, ListenToMessage picks the matching virtual Answer method, and Answer stores the
 * value before it goes through the close box. Texts and content go the other way, into the row or
 * the centre of the border layout, and each change lays the root pane out again.
 */
#include "gui/dialog/NimUIYesNoWindow.h"

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/layout/NimUIBorderLayout.h"
#include "gui/layout/NimUILayout.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIYesNoWindow::NimUIYesNoWindow(uint32_t attributes, int32_t modalParameter, uint32_t windowID,
                                   const char* stringCollection)
    : NimUIWindow(attributes, windowID, stringCollection),
      mContentLayout(new NimUIBorderLayout(16, 12)),
      mAnswerRow(nullptr),
      mAnswer(kAnswerCancel) {
  SetModalParameter(modalParameter);
  mAnswerRow = new NimUIPaneYesNo(GetRootPane(), 0);
  mContentLayout->SetBottomPane(mAnswerRow, NimUILayout::kAlignFill, NimUILayout::kAlignCentreMinimum);
  GetRootPane()->SetLayout(mContentLayout);
  // Without this the row's broadcasts would not reach ListenToMessage and its buttons would answer
  // nothing.
  mAnswerRow->AddListener(this);
}

bool NimUIYesNoWindow::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                       NimSys::BroadcastParameter* parameter) {
  // The sender arrives as a Broadcaster, so the row is compared as its Broadcaster base. Messages
  // from other senders skip the answers and go straight to the base class.
  const bool fromRow = sender != nullptr && sender == static_cast<NimSys::Broadcaster*>(mAnswerRow);
  if (fromRow && message == FourCharCode("ynca")) {
    auto* answer = dynamic_cast<NimSys::BroadcastSingleParameter<ExtendedYesNoAnswers>*>(parameter);
    // A null parameter or one of another type gives null here, and no answer is recorded.
    if (answer != nullptr) {
      switch (answer->GetValue()) {
        case kYesNoAnswerYes:
          AnswerYes();
          break;
        case kYesNoAnswerNo:
          AnswerNo();
          break;
        case kYesNoAnswerCancel:
          AnswerCancel();
          break;
        case kYesNoAnswerAlternativeYes:
          AnswerAlternativeYes();
          break;
      }
    }
  } else if (fromRow && message == FourCharCode("ynpa")) {
    // Neither records an answer nor closes the window; a subclass decides what the button does.
    ExtraButtonPressed();
  }
  // Also reached after an answer closed the window, which works because the deletion comes later
  // and not inside HandleCloseBox.
  return NimUIWindow::ListenToMessage(sender, message, parameter);
}

void NimUIYesNoWindow::Answer(int32_t answer) {
  // Stored before closing, so code that is asked about the close can already read the new answer.
  // A refusal does not restore the old one.
  mAnswer = answer;
  HandleCloseBox();
}

void NimUIYesNoWindow::AnswerYes() { Answer(kAnswerYes); }
void NimUIYesNoWindow::AnswerAlternativeYes() { Answer(kAnswerAlternativeYes); }
void NimUIYesNoWindow::AnswerNo() { Answer(kAnswerNo); }
void NimUIYesNoWindow::AnswerCancel() { Answer(kAnswerCancel); }

void NimUIYesNoWindow::Relayout() { GetRootPane()->Layout(); }

void NimUIYesNoWindow::SetContent(NimUILayout* layout) {
  mContentLayout->SetCenter(layout);
  Relayout();
}

void NimUIYesNoWindow::SetYesText(const std::u16string& text, bool makeDefault) {
  mAnswerRow->SetYesText(text);
  // The button is made by SetYesText, so its ID can be read only after that call. Passing false
  // leaves an earlier default button as it is.
  if (makeDefault) SetDefaultButton(mAnswerRow->GetYesButton()->GetPaneID());
  Relayout();
}

void NimUIYesNoWindow::SetAlternativeYesText(const std::u16string& text) {
  mAnswerRow->SetAlternativeYesText(text);
  Relayout();
}

void NimUIYesNoWindow::SetNoText(const std::u16string& text) {
  mAnswerRow->SetNoText(text);
  Relayout();
}

void NimUIYesNoWindow::SetCancelText(const std::u16string& text, bool makeCancel) {
  mAnswerRow->SetCancelText(text);
  // As with the yes button, the text must be set before the button's ID is read.
  if (makeCancel) SetCancelButton(mAnswerRow->GetCancelButton()->GetPaneID());
  Relayout();
}

// Null until SetYesText has made the button.
NimUIPaneButton* NimUIYesNoWindow::GetYesButton() const { return mAnswerRow->GetYesButton(); }

NimUIPaneButton* NimUIYesNoWindow::GetNoButton() const { return mAnswerRow->GetNoButton(); }
