/*
 * Drives GTK windows through the framework's window classes and checks that titles, closing,
 * activation, sizes, moves and modality agree on both sides. The tests make windows, mostly with
 * Place, show them with ShowAndWait, then act through the framework or directly on the GtkWindow
 * that GtkOf gives. Many results arrive through the event loop, so they are polled with WaitUntil,
 * and several checks that nothing changed run Pump first. RefusingWindow, MoveListener and
 * RecordingApplication record the calls they get in public fields, which the tests read and change
 * between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/command/NimUICommand.h"
#include "gui/core/NimUIApplicationImp.h"
#include "gui/core/NimUIEvent.h"
#include "gui/gtk/PGtkWindowImp.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/BroadcastMoveWindowParameters.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowList.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// Counts each close request and answers it with allow, so one test can refuse first and agree
// later on the same window.
class RefusingWindow : public NimUIWindow {
 public:
  explicit RefusingWindow(uint32_t attributes) : NimUIWindow(attributes, FourCharCode("refu")) {}
  bool QueryClose() override {
    ++asked;
    return allow;
  }
  int asked = 0;
  bool allow = false;
};

// Records the move broadcasts of a window and pushes every step a few pixels further right.
class MoveListener : public NimSys::Listener {
 public:
  // Other parameter types are turned away before anything is recorded, so messages and rects stay
  // the same length and one index means the same step in both.
  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) override {
    auto* move = dynamic_cast<BroadcastMoveWindowParameters*>(parameter);
    if (move == nullptr) return false;
    // The code is unpacked from its high byte down and closed with a zero: 0x6D776973 becomes
    // "mwis".
    const char code[5] = {static_cast<char>(message >> 24), static_cast<char>(message >> 16),
                          static_cast<char>(message >> 8), static_cast<char>(message), 0};
    messages.push_back(code);
    rects.push_back(move->GetRect());
    if (message == FourCharCode("mwim")) {
      NimUIRect pushed = move->GetRect();
      // The vertical offset comes first, so only the horizontal place changes: a left of 130
      // becomes 135. SetRect then writes it back into the parameter, through which the sender gets
      // the change.
      pushed.Offset(0, push);
      move->SetRect(pushed);
    }
    return true;
  }
  std::vector<std::string> messages;
  std::vector<NimUIRect> rects;
  int32_t push = 5;
};

// An application that records what it hears of its activation and answers the quit test.
class RecordingApplication : public NimUIApplication {
 public:
  bool CanQuit() override {
    ++quitAsked;
    return allowQuit;
  }
  // Both calls write to one list, so a test can check their order as well as repeats.
  void Activated() override { heard.push_back("acta"); }
  void Deactivated() override { heard.push_back("daca"); }
  std::vector<std::string> heard;
  int quitAsked = 0;
  bool allowQuit = false;
};

class PGtkWindowImpTest : public PGtkTestFixture {
 protected:
  // The fixture's application is destroyed before its replacement is made, so the two never exist
  // together. The new one needs its two side chains appended to its target chain here. The
  // returned pointer stays owned by mApplication.
  RecordingApplication* UseRecordingApplication() {
    mApplication.reset();
    auto* application = new RecordingApplication();
    mApplication.reset(application);
    mApplication->AppendToTargetChain(mApplication->GetFirstSideChain());
    mApplication->AppendToTargetChain(mApplication->GetSecondSideChain());
    return application;
  }
  static NimUIWindow* Place(NimUIWindow* window, int32_t left, int32_t top, int32_t width, int32_t height) {
    window->SetContentSize(width, height);
    // A point takes its vertical coordinate first, hence top before left. NimUIRect likewise runs
    // top, left, bottom, right.
    window->MoveTo(NimUIPoint{static_cast<double>(top), static_cast<double>(left)});
    return window;
  }
  static GtkWindow* GtkOf(NimUIWindow* window) { return PGtkWindowImp::FromWindow(window)->GetGtkWindow(); }
};

TEST_F(PGtkWindowImpTest, TheModifiedMarkIsAddedOnceAndOnlyItIsDroppedFromTheTitle) {
  auto* window = new NimUIWindow(0, FourCharCode("titl"));
  NimUIWindowImp* imp = window->GetImp();
  imp->SetTitle(u"Report*");
  imp->SetModified(true);
  // The second call must add nothing: the title's own star plus one mark gives "Report**", while
  // GetTitle still answers without the mark. Clearing it takes off one star, not both.
  imp->SetModified(true);
  EXPECT_STREQ("Report**", gtk_window_get_title(GtkOf(window)));
  EXPECT_EQ(u"Report*", imp->GetTitle());
  imp->SetModified(false);
  EXPECT_STREQ("Report*", gtk_window_get_title(GtkOf(window)));
}

TEST_F(PGtkWindowImpTest, TheCloseBoxAsksTheWindowAndARefusalKeepsItOpen) {
  auto* window = new RefusingWindow(0x1000);
  Place(window, 100, 100, 200, 150);
  ASSERT_TRUE(ShowAndWait(window));
  // This asks as the close box does, and the request is handled from the event loop, so the count
  // has to be waited for.
  gtk_window_close(GtkOf(window));
  ASSERT_TRUE(WaitUntil([&] { return window->asked == 1; }));
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(1u, NimUIWindowList::CountWindows());

  window->allow = true;
  // The window may be deleted during the wait, so the condition reads the window list and no
  // longer touches the window.
  gtk_window_close(GtkOf(window));
  // An agreed close deletes the window from the posted-event queue.
  ASSERT_TRUE(WaitUntil([&] { return NimUIWindowList::CountWindows() == 0; }));
}

TEST_F(PGtkWindowImpTest, ActivationReachesTheApplicationAndAResizeReachesTheRootPane) {
  NimUIWindow* first = Place(new NimUIWindow(0x1000, FourCharCode("one ")), 50, 50, 200, 150);
  NimUIWindow* second = Place(new NimUIWindow(0x1000, FourCharCode("two ")), 400, 50, 200, 150);
  ASSERT_TRUE(ShowAndWait(first));
  ASSERT_TRUE(ShowAndWait(second));
  first->Select();
  // Activation follows the focus, which the display grants some time after Select, so it is
  // awaited before IsActive is checked.
  ASSERT_TRUE(WaitUntil([&] { return mApplication->GetActiveWindow() == first; }));
  EXPECT_TRUE(first->IsActive());
  second->Select();
  ASSERT_TRUE(WaitUntil([&] { return mApplication->GetActiveWindow() == second; }));
  EXPECT_FALSE(first->IsActive());

  // A size the platform gives the window (as a user's drag would) reaches the framework.
  gtk_window_resize(GtkOf(second), 260, 180);
  ASSERT_TRUE(WaitUntil([&] { return second->GetContentRect().Width() == 260; }));
  // The corner stays where Place put it: left 400 plus width 260 gives right 660, and top 50 plus
  // height 180 gives bottom 230.
  EXPECT_EQ((NimUIRect{50, 400, 230, 660}), second->GetContentRect());
  EXPECT_EQ(260, second->GetRootPane()->GetFrame().Width());
  EXPECT_EQ(180, second->GetRootPane()->GetFrame().Height());
}

TEST_F(PGtkWindowImpTest, AMoveByTheUserIsBroadcastAndAListenersChangeTakesHold) {
  NimUIWindow* window = Place(new NimUIWindow(0x1000, FourCharCode("move")), 100, 100, 200, 150);
  MoveListener listener;
  window->AddListener(&listener);
  ASSERT_TRUE(ShowAndWait(window));
  // The user holds the button (outside the window) while the window goes 30 pixels right, as a
  // window manager's drag would move it.
  MovePointer(900, 900);
  PressButton(1, true, false);
  gtk_window_move(GtkOf(window), 130, 100);
  // The button is let go only after the start and the first step have been heard, so the end
  // message comes third and the step can be checked at index 1.
  ASSERT_TRUE(WaitUntil([&] { return listener.messages.size() >= 2; }));
  PressButton(1, false, false);
  ASSERT_TRUE(WaitUntil([&] { return listener.messages.back() == "mwie"; }));
  ASSERT_EQ(3u, listener.messages.size());
  EXPECT_EQ("mwis", listener.messages[0]);
  // The start carries the place before the move (100), the step carries the new place before the
  // listener's push (130), and the end carries an empty rectangle.
  EXPECT_EQ(100, listener.rects[0].left);
  EXPECT_EQ("mwim", listener.messages[1]);
  EXPECT_EQ(130, listener.rects[1].left);
  EXPECT_EQ(NimUIRect{}, listener.rects[2]);
  // The listener's push of 5 pixels was applied.
  ASSERT_TRUE(WaitUntil([&] { return window->GetContentRect().left == 135; }));
  // The listener lives on this function's stack and the window outlives it, so it must be taken
  // off before the function returns.
  window->RemoveListener(&listener);
}

TEST_F(PGtkWindowImpTest, TheMinimumSizeHoldsAgainstASmallerSize) {
  NimUIWindow* window = Place(new NimUIWindow(0x1000, FourCharCode("mini")), 60, 60, 320, 240);
  // The trailing zeros do not act as a maximum, since the window still ends at 300 by 200 below.
  window->SetSizeLimits(300, 200, 0, 0);
  ASSERT_TRUE(ShowAndWait(window));
  // Both dimensions are under the minimum, and each is held on its own: 100 becomes 300 across and
  // 200 down.
  gtk_window_resize(GtkOf(window), 100, 100);
  Pump();
  ASSERT_TRUE(WaitUntil([&] { return window->GetContentRect().Width() == 300; }));
  EXPECT_EQ(200, window->GetContentRect().Height());
}

TEST_F(PGtkWindowImpTest, AModalWindowMakesItsOwnerUnusableWhileItIsShown) {
  NimUIWindow* owner = Place(new NimUIWindow(0x1000, FourCharCode("ownr")), 50, 50, 300, 200);
  ASSERT_TRUE(ShowAndWait(owner));
  // The modal window is never told its owner, so the owner is made the active window before the
  // modal one shows.
  owner->Select();
  ASSERT_TRUE(WaitUntil([&] { return owner->IsActive(); }));
  NimUIWindow* modal = Place(new NimUIWindow(0x0300, FourCharCode("moda")), 100, 100, 200, 100);
  ASSERT_TRUE(ShowAndWait(modal));
  EXPECT_FALSE(owner->GetImp()->IsEnabled());
  EXPECT_TRUE(gtk_window_get_modal(GtkOf(modal)));
  modal->Hide();
  EXPECT_TRUE(owner->GetImp()->IsEnabled());

  // An owner that was unusable before stays so.
  owner->GetImp()->SetEnabled(false);
  // Hide gives back the state found at this Show. The owner was unusable when it came, so it stays
  // unusable, unlike in the first round above.
  modal->Show();
  modal->Hide();
  EXPECT_FALSE(owner->GetImp()->IsEnabled());
}

// A question shown over the splash screen outlives it: ending the question must not reach the
// window that is gone.
TEST_F(PGtkWindowImpTest, AModalWindowOutlivesTheWindowItWasShownOver) {
  NimUIWindow* splash = Place(new NimUIWindow(0x1000, FourCharCode("spla")), 50, 50, 300, 200);
  ASSERT_TRUE(ShowAndWait(splash));
  splash->Select();
  ASSERT_TRUE(WaitUntil([&] { return splash->IsActive(); }));
  NimUIWindow* question = Place(new NimUIWindow(0x0300, FourCharCode("ques")), 100, 100, 200, 100);
  ASSERT_TRUE(ShowAndWait(question));
  // Without this the test would prove nothing: the splash has to be the window that the question
  // made unusable and would enable again.
  ASSERT_FALSE(splash->GetImp()->IsEnabled());
  // The question is still shown when its owner goes, so the Hide below runs with no owner left to
  // enable.
  delete splash;
  Pump();
  question->Hide();
  EXPECT_FALSE(question->IsVisible());
}
TEST_F(PGtkWindowImpTest, TheProgramHearsItsActivationOnceAndNotWhenTheFocusMovesBetweenItsWindows) {
  RecordingApplication* application = UseRecordingApplication();
  NimUIWindow* first = Place(new NimUIWindow(0x1000, FourCharCode("one ")), 50, 50, 200, 150);
  NimUIWindow* second = Place(new NimUIWindow(0x1000, FourCharCode("two ")), 400, 50, 200, 150);
  ASSERT_TRUE(ShowAndWait(first));
  ASSERT_TRUE(ShowAndWait(second));
  first->Select();
  // The first activation must be heard before the rounds start, so that it is entry 0 and anything
  // the rounds add shows up as extra entries.
  ASSERT_TRUE(WaitUntil([&] { return first->IsActive() && !application->heard.empty(); }));
  for (int round = 0; round < 3; ++round) {
    second->Select();
    ASSERT_TRUE(WaitUntil([&] { return second->IsActive(); }));
    first->Select();
    ASSERT_TRUE(WaitUntil([&] { return first->IsActive(); }));
  }
  // The focus leaves the program's windows for nothing (as for another program's window).
  FocusNothing();
  // The three rounds moved the focus six times and must have added nothing: one activation and
  // this deactivation make 2.
  ASSERT_TRUE(WaitUntil([&] { return application->heard.size() == 2; }));
  second->Select();
  ASSERT_TRUE(WaitUntil([&] { return application->heard.size() == 3; }));
  EXPECT_EQ((std::vector<std::string>{"acta", "daca", "acta"}), application->heard);
}

TEST_F(PGtkWindowImpTest, ClosingTheFrameWindowAsksTheProgramToQuitAndARefusalKeepsItOpen) {
  // The close box and File > Close (the command 'clos' through the command chain) go one way.
  struct Way {
    const char* name;
    void (*close)(NimUIWindow* window);
  };
  const Way ways[] = {
      {"close box", [](NimUIWindow* window) { gtk_window_close(GtkOf(window)); }},
      {"File > Close",
       [](NimUIWindow* window) {
         window->Select();
         // A failed assertion here leaves only this lambda, not the test body that called it.
         ASSERT_TRUE(WaitUntil([&] { return window->IsActive(); }));
         NimUICommand close;
         close.code = FourCharCode("clos");
         EXPECT_TRUE(NimUIApplication::Get()->DispatchEvent(close));
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // A new application for each way starts quitAsked at 0 and allowQuit at false, so both rounds
    // count 1 and then 2.
    RecordingApplication* application = UseRecordingApplication();
    NimUIWindow* frame = Place(new NimUIWindow(0x1002, FourCharCode("fram")), 60, 60, 300, 200);
    // Both windows have the attributes 0x1002, so it is this registration that makes closing the
    // frame a question of quitting.
    application->RegisterWindow(frame);
    NimUIWindow* other = Place(new NimUIWindow(0x1002, FourCharCode("othr")), 400, 60, 200, 100);
    ASSERT_TRUE(ShowAndWait(frame));
    ASSERT_TRUE(ShowAndWait(other));

    way.close(frame);
    ASSERT_TRUE(WaitUntil([&] { return application->quitAsked == 1; }));
    // Gives a delete or quit that was wrongly posted time to take effect before the checks below.
    Pump();
    EXPECT_TRUE(frame->IsVisible());
    EXPECT_FALSE(application->IsQuitting());
    EXPECT_EQ(2u, NimUIWindowList::CountWindows());

    // Agreed: the program quits; the frame is not deleted under it.
    application->allowQuit = true;
    way.close(frame);
    ASSERT_TRUE(WaitUntil([&] { return application->IsQuitting(); }));
    EXPECT_EQ(2, application->quitAsked);
    Pump();
    EXPECT_EQ(2u, NimUIWindowList::CountWindows());

    // Another window closes that window only.
    way.close(other);
    ASSERT_TRUE(WaitUntil([&] { return NimUIWindowList::CountWindows() == 1; }));
    EXPECT_EQ(2, application->quitAsked);
    // The agreed quit left the frame alive, so it is deleted here. The list is then empty, which
    // the next round needs for its count of 2.
    delete frame;
  }
}

TEST_F(PGtkWindowImpTest, TheProgramsTitleTitlesItsFrameWindow) {
  NimUIWindow* frame = Place(new NimUIWindow(0x1002, FourCharCode("fram")), 60, 60, 300, 200);
  // The title is given to the application, not to a window. Registration is what links it to this
  // frame.
  mApplication->RegisterWindow(frame);
  mApplication->GetImp()->SetTitle(u"Quarrix Server");
  EXPECT_STREQ("Quarrix Server", gtk_window_get_title(GtkOf(frame)));
  EXPECT_EQ(u"Quarrix Server", frame->GetTitle());
}
TEST_F(PGtkWindowImpTest, AModalWindowAndOneSelectedBeforeItShowsTakeTheKeyboardAsTheyShow) {
  NimUIWindow* main = Place(new NimUIWindow(0x1002, FourCharCode("main")), 50, 50, 300, 200);
  ASSERT_TRUE(ShowAndWait(main));
  main->Select();
  ASSERT_TRUE(WaitUntil([&] { return main->IsActive(); }));
  // The dialog is never selected: showing it must be enough to make it active.
  NimUIWindow* dialog = Place(new NimUIWindow(0x0308, FourCharCode("dlog")), 100, 100, 200, 100);
  ASSERT_TRUE(ShowAndWait(dialog));
  ASSERT_TRUE(WaitUntil([&] { return dialog->IsActive(); }));
  delete dialog;
  Pump();

  NimUIWindow* tool = Place(new NimUIWindow(0x1002, FourCharCode("tool")), 400, 100, 200, 100);
  // Selecting a hidden window does not show it, but the wish is kept: once shown, the window
  // becomes active without a second Select.
  tool->Select();
  EXPECT_FALSE(tool->IsVisible());
  ASSERT_TRUE(ShowAndWait(tool));
  ASSERT_TRUE(WaitUntil([&] { return tool->IsActive(); }));
}
}  // namespace
namespace {
TEST_F(PGtkWindowImpTest, AWindowTakesTheSizeAskedOfItEvenBelowTheSizeItWasMadeWith) {
  // A window is made 200 x 200 and given its own size before it shows; a dialog of fixed size
  // (no resizable bit) over the main window is the common case.
  auto* main = Place(new NimUIWindow(0x1000, FourCharCode("main")), 40, 40, 500, 300);
  ASSERT_TRUE(ShowAndWait(main));
  // The first three lack the resizable bit 0x1000 and the last two have it, so both kinds are
  // tried.
  for (uint32_t attributes : {0x308u, 0x307u, 0x309u, 0x1308u, 0x1000u}) {
    SCOPED_TRACE(attributes);
    auto* dialog = new NimUIWindow(attributes, FourCharCode("dlg "));
    // The height of 120 is below the 200 the window was made with. If that first size still acted
    // as a minimum, the result would be 300 x 200.
    dialog->SetContentSize(300, 120);
    dialog->CenterOn(nullptr);
    ASSERT_TRUE(ShowAndWait(dialog));
    // Declared outside the wait so that a failure can print the last size read.
    int width = 0;
    int height = 0;
    EXPECT_TRUE(WaitUntil([&] {
      gtk_window_get_size(GtkOf(dialog), &width, &height);
      return width == 300 && height == 120;
    })) << width << " x " << height;
    EXPECT_EQ(120, dialog->GetContentRect().Height());

    // And a shown one becomes smaller still when asked.
    dialog->SetContentSize(260, 90);
    EXPECT_TRUE(WaitUntil([&] {
      gtk_window_get_size(GtkOf(dialog), &width, &height);
      return width == 260 && height == 90;
    })) << width << " x " << height;
    delete dialog;
  }
}
}  // namespace
