#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIPaneContaining.h"

class NimUIPaneButton;
class NimUIYesNoLayout;

// The answers a dialog's button row reports.
enum ExtendedYesNoAnswers : int32_t {
  kYesNoAnswerYes = 0,
  kYesNoAnswerNo = 1,
  kYesNoAnswerCancel = 2,
  kYesNoAnswerAlternativeYes = 3,
};

// The row of answer buttons at the bottom of a dialog ('ynca'): up to five push buttons placed by
// the platform's yes/no layout. A click on one of them becomes one broadcast: 'ynca' with the
// answer (a BroadcastSingleParameter<ExtendedYesNoAnswers>), or 'ynpa' without a parameter for the
// apply button.
class NimUIPaneYesNo : public NimUIPaneContaining {
 public:
  // The form descriptions name with 'clsf'.
  static NimUIPane* Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  // With a description: the row's 'yes ', 'yesa', 'no  ' and 'cncl' name the ids of its buttons,
  // each made when its id has a title ('titl', 'tits', 'titu'); the window's default and cancel
  // button ids mark them.
  NimUIPaneYesNo(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);

  uint32_t GetPaneKind() const override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // Each renames its button, or makes it with the id 'yes ', 'yesa', 'no  ' or 'cncl' (the apply
  // button gets an assigned id); the row is laid out again either way.
  void SetYesText(const std::u16string& text);
  void SetAlternativeYesText(const std::u16string& text);
  void SetNoText(const std::u16string& text);
  void SetCancelText(const std::u16string& text);
  void SetApplyText(const std::u16string& text);

  NimUIPaneButton* GetYesButton() const { return mYesButton; }
  NimUIPaneButton* GetAlternativeYesButton() const { return mAlternativeYesButton; }
  NimUIPaneButton* GetNoButton() const { return mNoButton; }
  NimUIPaneButton* GetCancelButton() const { return mCancelButton; }
  NimUIPaneButton* GetApplyButton() const { return mApplyButton; }

 private:
  enum class Slot { kYes, kAlternativeYes, kNo, kCancel, kApply };

  NimUIPaneButton*& ButtonIn(Slot slot);
  // Makes the button with the id (0 assigns one) and hands it to the layout.
  NimUIPaneButton* MakeButton(Slot slot, uint32_t id, const std::u16string& text);
  void SetText(Slot slot, const std::u16string& text);

  NimUIPaneButton* mYesButton;
  NimUIPaneButton* mAlternativeYesButton;
  NimUIPaneButton* mNoButton;
  NimUIPaneButton* mCancelButton;
  NimUIPaneButton* mApplyButton;
  // Owned by the pane as its layout.
  NimUIYesNoLayout* mYesNoLayout;
};
