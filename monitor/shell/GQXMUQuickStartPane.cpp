/*
 * Builds the pane's controls in the constructor: a wrapped question, a Yes/No pair and a popup,
 * stacked in one column. The texts are looked up by ID, and Filled puts the product name into two
 * of them. No listener is registered here, so mOpenGuide changes only when other code calls
 * SetOpenGuide.
 */
#include "monitor/shell/GQXMUQuickStartPane.h"

#include <string>

#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr int32_t kYesText = 15;
constexpr int32_t kNoText = 16;
constexpr int32_t kProductName = 41005000;
constexpr int32_t kQuestion = 41007945;
constexpr int32_t kRemindNextStartText = 41007946;
constexpr int32_t kRemindInAWeekText = 41007873;
constexpr int32_t kDoNotRemindText = 41007874;
constexpr int32_t kSpacing = 5;

// Replaces the first "%1" only, and returns a text without one unchanged: "Start %1 now" with "X"
// becomes "Start X now".
std::u16string Filled(int32_t textID, const std::u16string& value) {
  std::u16string text = GauLocalizedString(textID);
  const size_t at = text.find(u"%1");
  if (at != std::u16string::npos) text.replace(at, 2, value);
  return text;
}
}  // namespace

GQXMUQuickStartPane::GQXMUQuickStartPane(NimUIPane* superPane)
    : NimUIPaneContaining(superPane, 0, nullptr),
      mQuestion(nullptr),
      mAnswers(nullptr),
      mPopup(nullptr),
      mOpenGuide(false) {
  const std::u16string product = GauLocalizedString(kProductName);
  mQuestion = new NimUIPaneStaticText(this, 0, Filled(kQuestion, product), 0);
  mQuestion->SetWordWrap(true);
  mAnswers = new NimUIPaneYesNo(this, 0);
  mAnswers->SetYesText(GauLocalizedString(kYesText));
  mAnswers->SetNoText(GauLocalizedString(kNoText));
  mPopup = new NimUIPanePopup(this, 0);
  // SetSelectedIndex below takes a position but is given one of the constants, so the items must
  // be appended in the order 0, 1, 2.
  mPopup->AppendItem(Filled(kRemindNextStartText, u"Corvane " + product), kRemindNextStart);
  mPopup->AppendItem(GauLocalizedString(kRemindInAWeekText), kRemindInAWeek);
  mPopup->AppendItem(GauLocalizedString(kDoNotRemindText), kDoNotRemind);
  mPopup->SetSelectedIndex(kRemindNextStart);

  // The question gets the room of three popup rows.
  int32_t popupWidth = 0;
  int32_t popupHeight = 0;
  mPopup->GetMinimumSize(&popupWidth, &popupHeight);
  // A popup with a minimum height of 22 gives the question at least 66; the width floor stays 0.
  mQuestion->SetMinimumSizeFloor(0, 3 * popupHeight);

  auto* column = new NimUIBoxLayout(1, 0, kSpacing);
  column->AddPane(mQuestion, 1, 0, 0);
  column->AddPane(mAnswers, 0, 0, 0);
  column->AddPane(mPopup, 0, 0, 0);
  SetLayout(column);
}
