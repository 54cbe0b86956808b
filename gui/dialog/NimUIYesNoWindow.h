#pragma once

#include <cstdint>
#include <string>

#include "gui/window/NimUIWindow.h"

class NimUIBorderLayout;
class NimUILayout;
class NimUIPaneButton;
class NimUIPaneYesNo;

// A dialog window with a row of answer buttons at the bottom (yes, alternative yes, no, cancel
// and an extra one). Pressing an answer button records the answer and asks the window to close;
// a refused close keeps the window open with the answer stored, and a close without a button
// reports the last answer recorded (cancel until a button was pressed).
class NimUIYesNoWindow : public NimUIWindow {
 public:
  static constexpr int32_t kAnswerYes = 0;
  static constexpr int32_t kAnswerNo = 1;
  static constexpr int32_t kAnswerCancel = 2;
  static constexpr int32_t kAnswerAlternativeYes = 3;

  NimUIYesNoWindow(uint32_t attributes, int32_t modalParameter, uint32_t windowID,
                   const char* stringCollection = nullptr);

  // 'ynca' from its own row answers; 'ynpa' is the extra button.
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;
  virtual void AnswerYes();
  virtual void AnswerAlternativeYes();
  virtual void AnswerNo();
  virtual void AnswerCancel();
  virtual void ExtraButtonPressed() {}

  // The layout above the row (the previous one is deleted); the root pane is laid out again.
  void SetContent(NimUILayout* layout);
  // Each makes its button on first use and lays the row out again; the yes button may become the
  // window's default button (Enter), the cancel button its cancel button (Escape).
  void SetYesText(const std::u16string& text, bool makeDefault = false);
  void SetAlternativeYesText(const std::u16string& text);
  void SetNoText(const std::u16string& text);
  void SetCancelText(const std::u16string& text, bool makeCancel = false);
  NimUIPaneButton* GetYesButton() const;
  NimUIPaneButton* GetNoButton() const;
  NimUIPaneYesNo* GetAnswerRow() const { return mAnswerRow; }
  int32_t GetAnswer() const { return mAnswer; }

 protected:
  // Stores the answer and closes the window when it may go: it is then deleted later.
  void Answer(int32_t answer);
  NimUIBorderLayout* GetContentLayout() const { return mContentLayout; }
  void Relayout();

 private:
  // Owned by the root pane as its layout.
  NimUIBorderLayout* mContentLayout;
  NimUIPaneYesNo* mAnswerRow;
  int32_t mAnswer;
};
