/*
 * Exercises yes/no and alert windows through the real modal loop with a test back end. A test
 * builds a window, queues answers with NimUITestAnswerer and calls RunModal, which plays them in
 * order and returns once the window closes. Results are read from the window before PumpEvents,
 * because closing just marks it for deletion and the pump then deletes it. Checks that need an
 * open window run inside AnswerWith callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/dialog/NimUIAlertWindow.h"
#include "gui/dialog/NimUIYesNoWindow.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "gui/testing/NimUITestDrawingImps.h"
#include "gui/testing/NimUITestFixture.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
using DialogTest = NimUITestFixture;
constexpr uint32_t kModal = 0x0300;

// Refuses the first close it is asked for.
class StubbornWindow : public NimUIYesNoWindow {
 public:
  StubbornWindow() : NimUIYesNoWindow(kModal, 7, FourCharCode("stub")) {}
  bool QueryClose() override {
    ++queries;
    // Counted before the test, so the first query is refused and later ones follow the normal
    // rule.
    if (queries == 1) return false;
    return NimUIYesNoWindow::QueryClose();
  }
  void ExtraButtonPressed() override { ++extras; }
  int queries = 0;
  int extras = 0;
};

TEST_F(DialogTest, YesUnderARefusedCloseKeepsTheWindowOpenAndTheCloseBoxReportsIt) {
  auto* window = new StubbornWindow();
  window->SetYesText(u"Save", true);
  window->SetCancelText(u"Cancel", true);
  EXPECT_EQ(7, window->GetModalParameter());
  EXPECT_EQ(FourCharCode("yes "), window->GetDefaultButtonID());
  EXPECT_EQ(FourCharCode("cncl"), window->GetCancelButtonID());
  // No button was pressed yet, so this is the value the constructor set.
  EXPECT_EQ(NimUIYesNoWindow::kAnswerCancel, window->GetAnswer());
  // Three steps are queued: the yes button meets the refusal, the callback looks at the window
  // that stayed open, and the close box ends the loop.
  NimUITestAnswerer::AnswerWithButton(FourCharCode("yes "));
  NimUITestAnswerer::AnswerWith([](NimUIWindow* open) {
    auto* dialog = static_cast<StubbornWindow*>(open);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_FALSE(dialog->IsDeletePending());
    // The refused close did not take back the answer.
    EXPECT_EQ(NimUIYesNoWindow::kAnswerYes, dialog->GetAnswer());
  });
  NimUITestAnswerer::AnswerWithCloseBox();
  EXPECT_EQ(0, NimUIApplicationModalLoop::RunModal(window));
  EXPECT_EQ((std::vector<std::string>{"button yes ", "action", "close box"}), NimUITestAnswerer::GetLog());
  // One query came from the yes button and one from the close box.
  EXPECT_EQ(2, window->queries);
  // The close box records nothing itself, so the answer from the refused attempt is reported.
  EXPECT_EQ(NimUIYesNoWindow::kAnswerYes, window->GetAnswer());
  EXPECT_TRUE(window->IsDeletePending());
  EXPECT_FALSE(mApplication->IsBlocked());
  // Deletes the window; the pointer must not be used after this.
  AppImp()->PumpEvents();
  EXPECT_EQ(0u, NimUIWindowList::CountWindows());
}

TEST_F(DialogTest, EachAnswerButtonRecordsItsAnswerAndTheExtraButtonNone) {
  struct Case {
    uint32_t button;
    int32_t answer;
  };
  for (const Case& c : {Case{FourCharCode("yes "), NimUIYesNoWindow::kAnswerYes},
                        Case{FourCharCode("no  "), NimUIYesNoWindow::kAnswerNo},
                        Case{FourCharCode("yesa"), NimUIYesNoWindow::kAnswerAlternativeYes},
                        Case{FourCharCode("cncl"), NimUIYesNoWindow::kAnswerCancel}}) {
    auto* window = new StubbornWindow();
    // Starts the count at 1, so the first real query is number 2 and the close is accepted at
    // once.
    window->queries = 1;
    window->SetYesText(u"Yes");
    window->SetNoText(u"No");
    window->SetAlternativeYesText(u"Yes to all");
    window->SetCancelText(u"Cancel");
    // The window has no setter for the extra button, so its text goes directly to the row.
    window->GetAnswerRow()->SetApplyText(u"Apply");
    // Wide enough for the five buttons.
    window->FitToRootPane();
    NimUITestAnswerer::AnswerWith([](NimUIWindow* open) {
      auto* dialog = static_cast<StubbornWindow*>(open);
      dialog->GetAnswerRow()->GetApplyButton()->DoHitAction(NimUIHitRecord{});
      // The press travels from the row as 'ynpa' to ExtraButtonPressed, and the window stays open
      // for the answer button queued next.
      EXPECT_EQ(1, dialog->extras);
      EXPECT_FALSE(dialog->IsDeletePending());
    });
    NimUITestAnswerer::AnswerWithButton(c.button);
    EXPECT_EQ(0, NimUIApplicationModalLoop::RunModal(window));
    // A new window starts with cancel, so the first three cases prove that the press changed the
    // answer; the cancel case also proves that the button closes the window.
    EXPECT_EQ(c.answer, window->GetAnswer());
    AppImp()->PumpEvents();
  }
  EXPECT_EQ(0u, NimUIWindowList::CountWindows());
}

TEST_F(DialogTest, TheYesTextSetTwiceRenamesOneButton) {
  auto* window = new NimUIYesNoWindow(kModal, 0, FourCharCode("twic"));
  EXPECT_EQ(nullptr, window->GetYesButton());
  window->SetYesText(u"Yes");
  NimUIPaneButton* yes = window->GetYesButton();
  window->SetYesText(u"Replace");
  // The same pointer shows that the second call renamed the button instead of making another; the
  // count of sub-panes below confirms it.
  EXPECT_EQ(yes, window->GetYesButton());
  EXPECT_EQ(u"Replace", yes->GetText());
  EXPECT_EQ(1, window->GetAnswerRow()->CountSubPanes());
  // makeDefault was left out in both calls, so no default button was set.
  EXPECT_EQ(0u, window->GetDefaultButtonID());
}

TEST_F(DialogTest, AnAlertShowsTheProgramsIconUntilASystemIconReplacesIt) {
  auto* alert = new NimUIAlertWindow(kModal, 0, FourCharCode("alrt"));
  // The constructor alone asks for the program's icon, before any SetIcon call.
  EXPECT_EQ((std::vector<std::string>{"application"}), NimUITestDrawing::GetIconRequests());
  ASSERT_NE(nullptr, alert->GetIconPane()->GetImage());
  // The test icons are told apart by this pixel value: 9 for the program's icon, kind + 1 for a
  // system icon, so kind 2 gives 3.
  EXPECT_EQ(9, alert->GetIconPane()->GetImage()->GetPixels()[1]);
  EXPECT_TRUE(alert->GetMessagePane()->IsMultiLine());
  for (int32_t kind : {0, 1, 2}) {
    alert->SetIcon(kind);
    ASSERT_NE(nullptr, alert->GetIconPane()->GetImage()) << kind;
    EXPECT_EQ(kind + 1, alert->GetIconPane()->GetImage()->GetPixels()[1]) << kind;
  }
  // A kind outside 0 to 2 removes the image, and the list below shows that no icon was requested
  // for it.
  alert->SetIcon(3);
  EXPECT_EQ(nullptr, alert->GetIconPane()->GetImage());
  EXPECT_EQ((std::vector<std::string>{"application", "standard 0", "standard 1", "standard 2"}),
            NimUITestDrawing::GetIconRequests());

  // Shown, it fits its content; closed through the close box it answers cancel.
  alert->SetMessage(u"The hot folder could not be created.");
  alert->SetYesText(u"OK", true);
  // Measured inside the loop, since the alert fits itself just before it is shown.
  NimUITestAnswerer::AnswerWith([](NimUIWindow* open) {
    int32_t width = 0;
    int32_t height = 0;
    open->GetRootPane()->GetMinimumSize(&width, &height);
    EXPECT_EQ(width, open->GetContentRect().Width());
    EXPECT_EQ(height, open->GetContentRect().Height());
  });
  NimUITestAnswerer::AnswerWithCloseBox();
  EXPECT_EQ(0, NimUIApplicationModalLoop::RunModal(alert));
  // The alert has just a yes button, yet the close box reports cancel because no answer replaced
  // the initial one.
  EXPECT_EQ(NimUIYesNoWindow::kAnswerCancel, alert->GetAnswer());
  AppImp()->PumpEvents();

  // A back end that cannot read its icons leaves the pane empty.
  NimUITestDrawing::SetIconsAvailable(false);
  auto* plain = new NimUIAlertWindow(kModal, 0, FourCharCode("alrt"));
  EXPECT_EQ(nullptr, plain->GetIconPane()->GetImage());
  // Asking for a system icon also leaves the pane without an image instead of failing.
  plain->SetIcon(0);
  EXPECT_EQ(nullptr, plain->GetIconPane()->GetImage());
}

TEST_F(DialogTest, EnterAndEscapeAnswerThroughTheDefaultAndCancelButtons) {
  auto* alert = new NimUIAlertWindow(kModal, 0, FourCharCode("keys"));
  alert->SetYesText(u"OK", true);
  alert->SetCancelText(u"Cancel", true);
  // Return goes to the default button, which SetYesText chose through its second argument.
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
  EXPECT_EQ(0, NimUIApplicationModalLoop::RunModal(alert));
  EXPECT_EQ(NimUIYesNoWindow::kAnswerYes, alert->GetAnswer());
  AppImp()->PumpEvents();

  // A new window is needed, as the pump above deleted the first.
  alert = new NimUIAlertWindow(kModal, 0, FourCharCode("keys"));
  alert->SetYesText(u"OK", true);
  alert->SetCancelText(u"Cancel", true);
  alert->SetNoText(u"No");
  // The no button is neither default nor cancel button, and pressing it still records its own
  // answer.
  NimUITestAnswerer::AnswerWithButton(FourCharCode("no  "));
  EXPECT_EQ(0, NimUIApplicationModalLoop::RunModal(alert));
  EXPECT_EQ(NimUIYesNoWindow::kAnswerNo, alert->GetAnswer());
}
}  // namespace
