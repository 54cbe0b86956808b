// The real monitor program on the test display beside the whole server: its main window shows
// and draws, and a termination request ends it cleanly.
#include <sys/stat.h>

#include <cairo.h>

#include <algorithm>
#include <csignal>
#include <set>
#include <string>

#include "MonitorInput.h"
#include "MonitorOnDisplay.h"
#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/testing/PGtkTestScreen.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

class MainWindowRoadTest : public qxroad::ServerRoadTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
    ServerRoadTest::SetUp();
  }
};

// The distinct colours of a screenshot: a window that drew its panes shows several.
size_t CountColours(cairo_surface_t* shot) {
  std::set<uint32_t> colours;
  const unsigned char* data = cairo_image_surface_get_data(shot);
  const int stride = cairo_image_surface_get_stride(shot);
  for (int y = 0; y < cairo_image_surface_get_height(shot); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < cairo_image_surface_get_width(shot); ++x) colours.insert(row[x] & 0xFFFFFF);
  }
  return colours.size();
}

// The longest run of white pixels along a row of a screenshot: the hot folder list's empty body.
int LongestWhiteRun(cairo_surface_t* shot, int y) {
  const unsigned char* data = cairo_image_surface_get_data(shot);
  const auto* row =
      reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(shot));
  int longest = 0;
  int run = 0;
  for (int x = 0; x < cairo_image_surface_get_width(shot); ++x) {
    run = (row[x] & 0xFFFFFF) == 0xFFFFFF ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

TEST_F(MainWindowRoadTest, TheMainWindowShowsAndATerminationRequestEndsTheMonitorCleanly) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());

  MonitorOnDisplay monitor({"-ds", "-w", std::to_string(mWatchdogPort)});
  std::string line;
  ASSERT_TRUE(monitor.WaitForLine("GQXMUMain::InitializeApplication done", line)) << MonitorOnDisplay::ShownTitles();
  const unsigned long window = monitor.WaitForMainWindow();
  ASSERT_NE(0u, window) << MonitorOnDisplay::ShownTitles();

  // The window draws once it is mapped; a few reads give it the time.
  cairo_surface_t* shot = nullptr;
  ASSERT_TRUE(Server::WaitFor(
      [&] {
        if (shot != nullptr) cairo_surface_destroy(shot);
        shot = PGtkTestScreen::Grab(window);
        return shot != nullptr && CountColours(shot) > 8;
      },
      30));
  EXPECT_GT(cairo_image_surface_get_width(shot), 100);
  EXPECT_GT(cairo_image_surface_get_height(shot), 100);
  // The hot folder list takes most of the window's width, beside the status column, a third of
  // the way down (below the menu bar and the list's header).
  const int width = cairo_image_surface_get_width(shot);
  EXPECT_GT(LongestWhiteRun(shot, cairo_image_surface_get_height(shot) / 3), width / 2) << "width " << width;
  mkdir(QX_SCREENSHOT_DIR, 0755);
  const std::string png = std::string(QX_SCREENSHOT_DIR) + "/monitor-main-window.png";
  EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(shot, png.c_str())) << png;
  cairo_surface_destroy(shot);

  // Still running after the window showed: the main loop runs until it is asked to quit.
  EXPECT_TRUE(monitor.Program().IsRunning());
  // The session ends while the monitor watches the running server (the case in which its close
  // box asks whether the server is to keep running): nobody is there to answer, so no question
  // shows; the monitor ends as its close box would and the server keeps running, as the user left it.
  ASSERT_TRUE(monitor.WaitForLine("GQXMTComponentStatusTool: WatchdogStatusChanged OK", line));
  kill(monitor.Program().GetPid(), SIGTERM);
  bool asked = false;
  bool finalized = false;
  Server::WaitFor(
      [&] {
        asked = asked || PGtkTestScreen::FindShown("Quit WatchDog") != 0;
        finalized = finalized || monitor.Program().WaitForLine("GQXMUMain::FinalizeApplication done", line, 100);
        return finalized || !monitor.Program().IsRunning();
      },
      30);
  EXPECT_FALSE(asked);
  EXPECT_TRUE(finalized) << MonitorOnDisplay::ShownTitles();
  EXPECT_EQ(0, monitor.Program().WaitForExit(30000));
  EXPECT_EQ(0u, PGtkTestScreen::FindShown("Quarrix Server - ", true));
  EXPECT_FALSE(ProgramPids("QuarrixServerWatchdog").empty());
}

// The documentation offer a new user meets at the first start answers the keyboard as any
// question does: Tab moves the focus between its controls and Escape declines it; then Tab moves
// on from the main window's hot folder list.
TEST_F(MainWindowRoadTest, TheDocumentationOfferAndTheMainWindowAnswerTheKeyboard) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  MonitorOnDisplay monitor({"-ds", "-w", std::to_string(mWatchdogPort)});
  const unsigned long main = monitor.WaitForMainWindow();
  ASSERT_NE(0u, main) << MonitorOnDisplay::ShownTitles();
  const char* const title = "Corvane Quarrix Server Documentation";
  unsigned long offer = 0;
  ASSERT_TRUE(Server::WaitFor([&] { return (offer = PGtkTestScreen::FindShown(title)) != 0; }, 30))
      << MonitorOnDisplay::ShownTitles();
  MonitorInput::Focus(offer);
  unsigned long shown = offer;
  auto shotText = [&] { return MonitorInput::Picture(shown); };
  // A window has drawn once two shots in a row agree.
  std::string before;
  auto settle = [&] {
    before = shotText();
    return Server::WaitFor(
        [&] {
          const std::string now = shotText();
          const bool settled = !now.empty() && now == before;
          before = now;
          return settled;
        },
        30);
  };
  ASSERT_TRUE(settle());
  // The focus ring moves: the offer draws otherwise.
  MonitorInput::Key("Tab");
  EXPECT_TRUE(Server::WaitFor([&] { return shotText() != before; }, 10)) << "Tab moved nothing";
  MonitorInput::Key("Escape");
  EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown(title) == 0; }, 10))
      << "Escape left the offer open";
  // In the main window Tab leaves the hot folder list for the next control: the focus ring moves.
  shown = main;
  MonitorInput::Focus(main);
  ASSERT_TRUE(settle());
  const std::string inList = before;
  MonitorInput::Key("Tab");
  EXPECT_TRUE(Server::WaitFor([&] { return shotText() != inList; }, 10)) << "Tab stayed in the list";
  EXPECT_TRUE(monitor.Program().IsRunning());
}

// The session ends (SIGTERM, as at logout) while a question stands open over the main window:
// the monitor ends as its close box would, the question with it, and the server keeps running.
TEST_F(MainWindowRoadTest, ATerminationRequestEndsTheMonitorWhileAQuestionIsOpen) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  MonitorOnDisplay monitor({"-ds", "-w", std::to_string(mWatchdogPort)});
  ASSERT_NE(0u, monitor.WaitForMainWindow()) << MonitorOnDisplay::ShownTitles();
  const char* const title = "Corvane Quarrix Server Documentation";
  ASSERT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown(title) != 0; }, 30))
      << MonitorOnDisplay::ShownTitles();
  kill(monitor.Program().GetPid(), SIGTERM);
  EXPECT_EQ(0, monitor.Program().WaitForExit(30000)) << MonitorOnDisplay::ShownTitles();
  EXPECT_EQ(0u, PGtkTestScreen::FindShown(title));
  EXPECT_FALSE(ProgramPids("QuarrixServerWatchdog").empty());
}

}  // namespace
