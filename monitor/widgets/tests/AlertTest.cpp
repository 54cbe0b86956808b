/*
 * Drives the alerts in both their forms: blocking calls that return the answer, and posted alerts
 * that report it to a listener with the caller's reference number. For the blocking form the
 * answer is queued in NimUITestAnswerer first, because the call does not return until it is given.
 * A posted alert is fetched from its listener's list or the window list and answered by hand.
 * Answers 1 to 4 are yes, no, alternative, and cancel or close; 0 means the alert went without
 * one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/widgets/GauAlertListener.h"
#include "monitor/widgets/GauAlertWindow.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "WidgetTestFixture.h"

using NimSys::FourCharCode;

namespace {
using AlertTest = WidgetTestFixture;

// Keeps the answers in the order heard, as pairs of answer and reference.
class RecordingListener : public GauAlertListener {
 public:
  void AlertClosed(int32_t answer, int32_t reference) override { heard.emplace_back(answer, reference); }
  std::vector<std::pair<int32_t, int32_t>> heard;
};

TEST_F(AlertTest, TheBlockingAlertAnswersOneTwoThreeOrFour) {
  // An empty text means no such button, so a case also shows which buttons its alert has.
  struct Case {
    const char* what;
    std::u16string no;
    std::u16string alternative;
    std::u16string cancel;
    void (*answer)();
    int32_t expected;
  };
  const Case cases[] = {
      {"Enter", u"", u"", u"", [] { NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn); }, 1},
      {"Escape with a no button", u"Keep", u"", u"", [] { NimUITestAnswerer::AnswerWithKey(kNimUIKeyEscape); }, 2},
      {"no", u"Keep", u"All", u"Stop", [] { NimUITestAnswerer::AnswerWithButton(FourCharCode("no  ")); }, 2},
      {"alternative", u"Keep", u"All", u"Stop", [] { NimUITestAnswerer::AnswerWithButton(FourCharCode("yesa")); }, 3},
      {"cancel", u"Keep", u"All", u"Stop", [] { NimUITestAnswerer::AnswerWithButton(FourCharCode("cncl")); }, 4},
      {"close box", u"Keep", u"", u"", [] { NimUITestAnswerer::AnswerWithCloseBox(); }, 4},
  };
  for (const Case& c : cases) {
    c.answer();
    const int32_t answer = GauShowAlert(u"Delete", u"Delete the hot folder?", 2, u"Delete", c.no, c.alternative, c.cancel);
    EXPECT_EQ(c.expected, answer) << c.what;
    EXPECT_FALSE(mApplication->IsBlocked()) << c.what;
    AppImp()->PumpEvents();
    EXPECT_EQ(0u, NimUIWindowList::CountWindows()) << c.what;
  }
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyEscape);
  // Escape without a no button closes the alert as its close box does.
  EXPECT_EQ(4, GauShowAlert(u"T", u"M", 1, u"", u"", u"", u"Stop"));
  // Checks that the 4 came from the Escape key, 27 being its code.
  EXPECT_EQ("key 27", NimUITestAnswerer::GetLog().back());
  // With a single button, Escape still gives 4, not the 1 of that button.
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyEscape);
  EXPECT_EQ(4, GauShowAlert(u"T", u"One button", 1, u"", u"", u"", u""));
}

TEST_F(AlertTest, AnEmptyYesTextStillGivesOneOkButtonAndTheTextsAndIconAreShown) {
  NimUITestAnswerer::AnswerWith([](NimUIWindow* open) {
    auto* alert = dynamic_cast<GauAlertWindow*>(open);
    ASSERT_NE(nullptr, alert);
    EXPECT_EQ(u"Server", alert->GetTitle());
    EXPECT_EQ(1, alert->GetAnswerRow()->CountSubPanes());
    EXPECT_EQ(u"OK", alert->GetYesButton()->GetText());
    EXPECT_EQ(alert->GetYesButton()->GetPaneID(), alert->GetDefaultButtonID());
    EXPECT_EQ(0u, alert->GetCancelButtonID());
    EXPECT_NE(nullptr, alert->GetIconPane()->GetImage());
    EXPECT_EQ(static_cast<int32_t>(FourCharCode("ALRT")), alert->GetModalParameter());
    EXPECT_TRUE(alert->IsModal());
  });
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
  EXPECT_EQ(1, GauShowAlert(u"Server", u"The server stopped.", 1, u"", u"", u"", u""));
}

TEST_F(AlertTest, APostedAlertReturnsAtOnceAndReportsItsAnswer) {
  RecordingListener listener;
  GauPostAlert(u"Import", u"Replace the hot folder?", 3, u"Replace", u"Skip", u"", u"", &listener, 42, nullptr);
  // The call has returned while the alert is still open, so the application is blocked although
  // nothing waits.
  EXPECT_TRUE(mApplication->IsBlocked());
  ASSERT_EQ(1u, listener.GetAlerts().size());
  GauAlertWindow* alert = listener.GetAlerts()[0];
  EXPECT_FALSE(alert->IsWaiting());
  EXPECT_TRUE(alert->IsVisible());
  alert->GetNoButton()->DoHitAction(NimUIHitRecord{});
  // The answer is heard during the press itself, before any events are pumped: 2 for no, with the
  // reference 42 from the post.
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{2, 42}}), listener.heard);
  EXPECT_TRUE(listener.GetAlerts().empty());
  EXPECT_FALSE(mApplication->IsBlocked());
  AppImp()->PumpEvents();
  EXPECT_EQ(0u, NimUIWindowList::CountWindows());
  // Pumping events removes the window but must not report the answer a second time.
  EXPECT_EQ(1u, listener.heard.size());
}

TEST_F(AlertTest, ReplacingTheListenerTellsTheOldOneNothingWasAnswered) {
  RecordingListener first;
  RecordingListener second;
  auto* owner = new GauWindow(0x0002, FourCharCode("ownr"));
  GauPostMessage(u"Done", u"The export is done.", &first, 7, owner);
  GauAlertWindow* alert = first.GetAlerts().at(0);
  EXPECT_EQ(0x307u, alert->GetAttributes());
  EXPECT_TRUE(owner->IsBlocked());
  EXPECT_EQ(nullptr, alert->GetIconPane()->GetImage());
  EXPECT_EQ(1, alert->GetAnswerRow()->CountSubPanes());
  alert->SetListener(&second);
  // The old listener hears 0 at once; the real answer, 4, goes to the second one with the same
  // reference.
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{0, 7}}), first.heard);
  alert->HandleCloseBox();
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{4, 7}}), second.heard);
  EXPECT_FALSE(owner->IsBlocked());
  AppImp()->PumpEvents();

  // An alert that goes unanswered reports 0; a listener that goes first hears nothing more.
  GauPostAlert(u"A", u"B", 1, u"", u"", u"", u"", &first, 8, nullptr);
  // Deleted with no answer given, so it reports 0 with reference 8.
  delete first.GetAlerts().at(0);
  EXPECT_EQ((std::pair<int32_t, int32_t>{0, 8}), first.heard.back());
  {
    // This listener goes out of scope with its alert still open; the alert has to drop its pointer
    // to it, or HandleCloseBox below would call a dead object.
    RecordingListener brief;
    GauPostAlert(u"A", u"B", 1, u"", u"", u"", u"", &brief, 9, nullptr);
  }
  // Left are the owner window and the alert without a listener, and the search below takes either
  // order.
  ASSERT_EQ(2u, NimUIWindowList::CountWindows());
  auto* orphan = dynamic_cast<GauAlertWindow*>(NimUIWindowList::GetWindowAt(1));
  if (orphan == nullptr) orphan = dynamic_cast<GauAlertWindow*>(NimUIWindowList::GetWindowAt(0));
  ASSERT_NE(nullptr, orphan);
  EXPECT_EQ(nullptr, orphan->GetListener());
  orphan->HandleCloseBox();
  EXPECT_FALSE(mApplication->IsBlocked());
}
}  // namespace
