#pragma once

#include "gui/pane/NimUIPaneContaining.h"

class NimUIPanePopup;
class NimUIPaneStaticText;
class NimUIPaneYesNo;

// The offer of the quick-start guide: the question, "Yes" and "No", and when to ask again.
class GQXMUQuickStartPane : public NimUIPaneContaining {
 public:
  // The popup's choices.
  static constexpr int32_t kRemindNextStart = 0;
  static constexpr int32_t kRemindInAWeek = 1;
  static constexpr int32_t kDoNotRemind = 2;

  explicit GQXMUQuickStartPane(NimUIPane* superPane);

  // "Yes" sets it, "No" clears it.
  bool GetOpenGuide() const { return mOpenGuide; }
  void SetOpenGuide(bool open) { mOpenGuide = open; }
  NimUIPanePopup* GetPopup() const { return mPopup; }
  NimUIPaneYesNo* GetAnswers() const { return mAnswers; }

 private:
  NimUIPaneStaticText* mQuestion;
  NimUIPaneYesNo* mAnswers;
  NimUIPanePopup* mPopup;
  bool mOpenGuide;
};
