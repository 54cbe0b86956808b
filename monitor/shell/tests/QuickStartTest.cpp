// The offer of the quick-start guide at start-up.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/shell/GQXMUQuickStart.h"
#include "monitor/shell/GQXMUQuickStartDialogue.h"
#include "monitor/shell/GQXMUQuickStartPane.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauAlertWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "ShellTestFixture.h"

using NimSys::FourCharCode;

namespace {

using QuickStartTest = ShellTestFixture;

// Reads the user level as UTF-8. An empty value gives the empty string without using the buffer's
// CStr, so a key that was never stored compares equal to "".
std::string Stored(const char* key) {
  const GBuffer bytes = GPrefs::GetValueAt(GPrefs::kUserLevel, GBuffer(kMonitorLocalPrefsGroup), GBuffer(key)).ToUTF8();
  return std::string(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

// The day in local time as the number GQXMUDateNumberAfterDays makes; tm_year counts from 1900 and
// tm_mon from 0, hence the additions.
int32_t TodayPlus(int32_t days) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return GQXMUDateNumberAfterDays(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, days);
}

// The user picks a reminder choice and answers.
void Answer(int32_t choice, bool yes) {
  // Queues two entries, the popup choice and then the button, so an offer that never opens leaves
  // a count of two. The choice is captured by value because the callback runs only after this
  // function has returned.
  NimUITestAnswerer::AnswerWith([choice](NimUIWindow* open) {
    auto* dialogue = dynamic_cast<GQXMUQuickStartDialogue*>(open);
    ASSERT_NE(nullptr, dialogue);
    dialogue->GetPane()->GetPopup()->SetSelectedIndex(choice);
  });
  NimUITestAnswerer::AnswerWithButton(FourCharCode(yes ? "yes " : "no  "));
}

TEST_F(QuickStartTest, AFirstStartOffersTheGuideAndNoWithTheFirstChoiceOffersItAgain) {
  NimUITestAnswerer::AnswerWith([](NimUIWindow* open) {
    auto* dialogue = dynamic_cast<GQXMUQuickStartDialogue*>(open);
    ASSERT_NE(nullptr, dialogue);
    EXPECT_EQ(u"Corvane Quarrix Server Documentation", dialogue->GetTitle());
    NimUIPanePopup* popup = dialogue->GetPane()->GetPopup();
    ASSERT_EQ(3, popup->GetItemCount());
    EXPECT_EQ(u"Remind me again next time Corvane Quarrix Server is started", popup->GetItems()[0]);
    EXPECT_EQ(0, popup->GetSelectedIndex());
    int32_t width = 0;
    int32_t height = 0;
    dialogue->GetContentSize(&width, &height);
    EXPECT_GE(width, 200);
    EXPECT_GE(height, 120);
  });
  NimUITestAnswerer::AnswerWithButton(FourCharCode("no  "));
  RunQuickStartCheck();
  // Zero shows that the dialogue really opened and used both entries; otherwise the checks inside
  // the callback would have been skipped unnoticed.
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());
  EXPECT_EQ("true", Stored(kGQXMUShowQuickStartKey));
  EXPECT_EQ("", Stored(kGQXMUNextQuickStartKey));
  EXPECT_FALSE(mApplication->IsBlocked());

  Answer(GQXMUQuickStartPane::kRemindNextStart, false);
  RunQuickStartCheck();
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());
}

TEST_F(QuickStartTest, RemindInAWeekKeepsQuietUntilThatDay) {
  // 28 December plus 7 days is day 35 of a month with 31, so 4 January of the next year, written
  // as year, month and day in one number.
  EXPECT_EQ(20100104, GQXMUDateNumberAfterDays(2009, 12, 28, 7));
  Answer(GQXMUQuickStartPane::kRemindInAWeek, false);
  RunQuickStartCheck();
  EXPECT_EQ(std::to_string(TodayPlus(7)), Stored(kGQXMUNextQuickStartKey));
  EXPECT_EQ("true", Stored(kGQXMUShowQuickStartKey));

  // Before that date nothing is shown, so the scripted answer stays unplayed.
  Answer(GQXMUQuickStartPane::kDoNotRemind, false);
  RunQuickStartCheck();
  EXPECT_EQ(2u, NimUITestAnswerer::CountScripted());
  // Drops the two entries left over, or they would be played to the next dialogue in place of the
  // answer queued for it.
  NimUITestAnswerer::Clear();

  // A date that has come shows the offer again.
  GPrefs::SetString(GPrefs::kUserLevel, GBuffer(kMonitorLocalPrefsGroup), GBuffer(kGQXMUNextQuickStartKey),
                    GString(std::to_string(TodayPlus(0)).c_str()));
  // The stored date is today's, the boundary: the offer is due on the day itself, not only after
  // it.
  Answer(GQXMUQuickStartPane::kDoNotRemind, false);
  RunQuickStartCheck();
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());
  EXPECT_EQ("false", Stored(kGQXMUShowQuickStartKey));
  Answer(GQXMUQuickStartPane::kRemindNextStart, false);
  RunQuickStartCheck();
  EXPECT_EQ(2u, NimUITestAnswerer::CountScripted());
}

TEST_F(QuickStartTest, YesOpensThePresentGuideForGoodWhateverThePopupSays) {
  PutHelpFile("Quarrix Server Quick-Start Guide (enUS).pdf");
  Answer(GQXMUQuickStartPane::kRemindInAWeek, true);
  RunQuickStartCheck();
  EXPECT_EQ(HelpFolder() + "/Quarrix Server Quick-Start Guide (enUS).pdf\n", Opened(1));
  EXPECT_EQ("false", Stored(kGQXMUShowQuickStartKey));
  EXPECT_EQ("", Stored(kGQXMUNextQuickStartKey));
}

TEST_F(QuickStartTest, YesWithTheGuideMissingShowsTheErrorAndKeepsTheOffer) {
  // No guide was put into the Help folder. The script holds four entries: two for the offer, then
  // a look at the alert and the Return key that closes it.
  Answer(GQXMUQuickStartPane::kDoNotRemind, true);
  NimUITestAnswerer::AnswerWith([](NimUIWindow* open) {
    auto* alert = dynamic_cast<GauAlertWindow*>(open);
    ASSERT_NE(nullptr, alert);
    EXPECT_EQ(u"Error", alert->GetTitle());
    EXPECT_EQ(u"The manual file 'Quarrix Server Quick-Start Guide (enUS).pdf' is missing",
              alert->GetMessagePane()->GetText());
  });
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
  RunQuickStartCheck();
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());
  // The failed opening outweighs both the "yes" and the popup's choice not to be reminded: the
  // offer stays on with no date.
  EXPECT_EQ("true", Stored(kGQXMUShowQuickStartKey));
  EXPECT_EQ("", Stored(kGQXMUNextQuickStartKey));
}

}  // namespace
