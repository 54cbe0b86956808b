// The real monitor program on the test display beside the whole server, as a keyboard user meets
// it: the splash comes up alone, Enter opens a hot folder, the about box's tabs and the
// statistics answer keys, and Escape at the question of the close box goes back.
#include <csignal>
#include <string>
#include <vector>

#include "MonitorInput.h"
#include "MonitorOnDisplay.h"
#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/testing/PGtkTestScreen.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

const char* const kMainTitle = "Quarrix Server - ";
const char* const kOfferTitle = "Corvane Quarrix Server Documentation";
const char* const kQuitWatchdogTitle = "Quit WatchDog";
const char* const kEditorTitle = "Quarrix Server Hot Folder Editor - ";

class MonitorKeysRoadTest : public qxroad::ServerRoadTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
    ServerRoadTest::SetUp();
  }

  // Starts the server and the monitor, and waits for the main window; the documentation offer of
  // the first start is declined by Escape, as a user who does not want it does.
  unsigned long StartMonitor(std::unique_ptr<MonitorOnDisplay>& monitor, const std::string& hotFolder = {}) {
    StartServer();
    if (!WaitUntilReady()) return 0;
    if (!hotFolder.empty()) AddHotFolder(hotFolder);
    monitor = std::make_unique<MonitorOnDisplay>(std::vector<std::string>{"-ds", "-w", std::to_string(mWatchdogPort)});
    const unsigned long main = monitor->WaitForMainWindow();
    if (main == 0) return 0;
    unsigned long offer = 0;
    if (!Server::WaitFor([&] { return (offer = PGtkTestScreen::FindShown(kOfferTitle)) != 0; }, 30)) return 0;
    MonitorInput::Focus(offer);
    MonitorInput::Key("Escape");
    if (!Server::WaitFor([&] { return PGtkTestScreen::FindShown(kOfferTitle) == 0; }, 10)) return 0;
    return main;
  }

  // The window's picture once two in a row agree (it has drawn); empty when it never settled.
  static std::string Settled(unsigned long window) {
    std::string before = MonitorInput::Picture(window);
    std::string settled;
    Server::WaitFor(
        [&] {
          const std::string now = MonitorInput::Picture(window);
          if (!now.empty() && now == before) settled = now;
          before = now;
          return !settled.empty();
        },
        30);
    return settled;
  }
  // Presses the keys and waits until the window shows another picture than before them.
  static bool KeyChangesPicture(unsigned long window, const std::string& keys) {
    const std::string before = Settled(window);
    MonitorInput::Key(keys);
    return !before.empty() && Server::WaitFor([&] {
      const std::string now = MonitorInput::Picture(window);
      return !now.empty() && now != before;
    }, 10);
  }
};

// The splash comes up first and alone: the main window is mapped only once the splash is gone.
TEST_F(MonitorKeysRoadTest, TheSplashShowsAloneAndTheMainWindowOnlyAfterIt) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  MonitorOnDisplay monitor({"-ds", "-w", std::to_string(mWatchdogPort)});
  // The splash is the program's one window titled by the product's name alone.
  bool splashSeen = false;
  bool mainUnderSplash = false;
  bool mainSeen = false;
  std::string titles;
  ASSERT_TRUE(Server::WaitFor(
      [&] {
        bool splash = false;
        bool main = false;
        for (const std::string& title : PGtkTestScreen::ShownTitles()) {
          if (title.rfind(kMainTitle, 0) == 0) main = true;
          if (title == "Corvane Quarrix Server" || title == "Quarrix Server") splash = true;
        }
        splashSeen = splashSeen || splash;
        mainUnderSplash = mainUnderSplash || (splash && main);
        if (main && !mainSeen) titles = MonitorOnDisplay::ShownTitles();
        mainSeen = mainSeen || main;
        return mainSeen || !monitor.Program().IsRunning();
      },
      90))
      << MonitorOnDisplay::ShownTitles();
  EXPECT_TRUE(splashSeen) << titles;
  EXPECT_FALSE(mainUnderSplash) << titles;
  EXPECT_TRUE(mainSeen);
  kill(monitor.Program().GetPid(), SIGTERM);
  EXPECT_EQ(0, monitor.Program().WaitForExit(30000)) << MonitorOnDisplay::ShownTitles();
}

// Escape at the question of the close box goes back to the monitor, which asks again at the next
// close; a termination request while the question stands still ends the monitor cleanly, and the
// server keeps running.
TEST_F(MonitorKeysRoadTest, EscapeAtTheCloseBoxQuestionGoesBackAndATerminationRequestStillEndsTheMonitor) {
  std::unique_ptr<MonitorOnDisplay> monitor;
  const unsigned long main = StartMonitor(monitor);
  ASSERT_NE(0u, main) << MonitorOnDisplay::ShownTitles();
  PGtkTestScreen::AskToClose(main);
  unsigned long question = 0;
  ASSERT_TRUE(Server::WaitFor([&] { return (question = PGtkTestScreen::FindShown(kQuitWatchdogTitle)) != 0; }, 30))
      << MonitorOnDisplay::ShownTitles();
  MonitorInput::Focus(question);
  MonitorInput::Key("Escape");
  EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown(kQuitWatchdogTitle) == 0; }, 10))
      << "Escape left the question open";
  // Back in the monitor: the close box asks again.
  PGtkTestScreen::AskToClose(main);
  EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown(kQuitWatchdogTitle) != 0; }, 30))
      << "the monitor did not go back: " << MonitorOnDisplay::ShownTitles();
  ASSERT_TRUE(monitor->Program().IsRunning());
  EXPECT_NE(0u, PGtkTestScreen::FindShown(kMainTitle, true));
  kill(monitor->Program().GetPid(), SIGTERM);
  EXPECT_EQ(0, monitor->Program().WaitForExit(30000)) << MonitorOnDisplay::ShownTitles();
  EXPECT_EQ(0u, PGtkTestScreen::FindShown(kQuitWatchdogTitle));
  EXPECT_FALSE(ProgramPids("QuarrixServerWatchdog").empty());
}

// Enter on a hot folder's row opens it in the editor, as a double-click does.
TEST_F(MonitorKeysRoadTest, EnterOnAHotFolderRowOpensItsEditor) {
  std::unique_ptr<MonitorOnDisplay> monitor;
  const unsigned long main = StartMonitor(monitor, "Invoices");
  ASSERT_NE(0u, main) << MonitorOnDisplay::ShownTitles();
  MonitorInput::Focus(main);
  // A click into the list's empty part below its row gives it the keyboard; Down chooses the row.
  MonitorInput::Geometry geometry;
  ASSERT_TRUE(MonitorInput::GetGeometry(main, geometry));
  // A key that a busy display took before the list had settled is missed, as a user sees when
  // no editor comes: the user chooses the row again and presses Enter again.
  bool opened = false;
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    ASSERT_FALSE(Settled(main).empty());
    MonitorInput::ClickAt(main, geometry.width / 2, geometry.height / 3);
    EXPECT_TRUE(KeyChangesPicture(main, "Down")) << "Down chose no row";
    MonitorInput::Key("Return");
    opened = Server::WaitFor([&] { return PGtkTestScreen::FindShown(kEditorTitle, true) != 0; }, 15);
  }
  EXPECT_TRUE(opened) << MonitorOnDisplay::ShownTitles();
  kill(monitor->Program().GetPid(), SIGTERM);
  EXPECT_EQ(0, monitor->Program().WaitForExit(30000)) << MonitorOnDisplay::ShownTitles();
}

// The about box's tab row holds the first focus and its tabs answer Ctrl+Page Down, Ctrl+Page Up
// and the arrows, from the tab row and from a control on a page; the statistics window's OK takes Enter, though it holds no focus.
TEST_F(MonitorKeysRoadTest, TheAboutBoxsTabsAndTheStatisticsAnswerTheKeyboard) {
  std::unique_ptr<MonitorOnDisplay> monitor;
  const unsigned long main = StartMonitor(monitor);
  ASSERT_NE(0u, main) << MonitorOnDisplay::ShownTitles();

  MonitorInput::Focus(main);
  MonitorInput::Key("alt+l");
  MonitorInput::Key("a");
  unsigned long about = 0;
  ASSERT_TRUE(Server::WaitFor([&] { return (about = PGtkTestScreen::FindShown("About ", true)) != 0; }, 30))
      << MonitorOnDisplay::ShownTitles();
  MonitorInput::Focus(about);
  // The box opens with the keyboard on the tab row, where each key shows another page; on the
  // Copyrights page Tab goes on to the credits (the tab's ring goes), and Ctrl+Page Down and Up
  // still turn the pages from there, the keyboard staying inside them.
  for (const char* keys : {"ctrl+Next", "ctrl+Next", "ctrl+Prior", "Left", "Right", "Tab", "ctrl+Next", "ctrl+Prior",
                           "ctrl+Prior"}) {
    EXPECT_TRUE(KeyChangesPicture(about, keys)) << keys << " showed no other page";
  }
  MonitorInput::Key("Escape");
  EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown("About ", true) == 0; }, 10))
      << MonitorOnDisplay::ShownTitles();

  MonitorInput::Focus(main);
  MonitorInput::Key("ctrl+i");
  unsigned long statistics = 0;
  ASSERT_TRUE(Server::WaitFor([&] { return (statistics = PGtkTestScreen::FindShown("Statistics", true)) != 0; }, 30))
      << MonitorOnDisplay::ShownTitles();
  MonitorInput::Focus(statistics);
  ASSERT_FALSE(Settled(statistics).empty());
  MonitorInput::Key("Return");
  EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown("Statistics", true) == 0; }, 10))
      << "Enter left the statistics open";
  kill(monitor->Program().GetPid(), SIGTERM);
  EXPECT_EQ(0, monitor->Program().WaitForExit(30000)) << MonitorOnDisplay::ShownTitles();
}

}  // namespace
