// The monitor program as its user meets it: the built QuarrixServer on the test display, beside
// a whole server of the test's own, driven by real pointer and key input (the X test extension)
// and checked on what the screen shows. Screenshots of the windows go to the build's screenshot
// folder.
#include <sys/stat.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "MonitorInput.h"
#include "MonitorOnDisplay.h"
#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/testing/PGtkTestScreen.h"
#include "processing/testing/LibraryTestSupport.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

namespace fs = std::filesystem;
using MonitorInput::Geometry;

// The screen a window must fit: a common laptop's.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;
constexpr uint32_t kWhite = 0xFFFFFF;

const char* const kMainTitle = "Quarrix Server - ";
const char* const kPreferencesTitle = "Corvane Quarrix Server Preferences";
const char* const kQuitWatchdogTitle = "Quit WatchDog";

// A screenshot that frees itself.
class Shot {
 public:
  explicit Shot(cairo_surface_t* surface = nullptr) : mSurface(surface) {}
  ~Shot() { Reset(nullptr); }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;
  void Reset(cairo_surface_t* surface) {
    if (mSurface != nullptr) cairo_surface_destroy(mSurface);
    mSurface = surface;
  }
  cairo_surface_t* Get() const { return mSurface; }
  int Width() const { return cairo_image_surface_get_width(mSurface); }
  int Height() const { return cairo_image_surface_get_height(mSurface); }
  bool IsWhite(int x, int y) const { return MonitorInput::Pixel(mSurface, x, y) == kWhite; }
  // Whether a rectangle shows more than its background.
  bool Drawn(int x, int y, int width, int height) const {
    return MonitorInput::CountColours(mSurface, x, y, width, height) > 1;
  }

 private:
  cairo_surface_t* mSurface;
};

class MonitorProgramRoadTest : public qxroad::ServerRoadTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
    ServerRoadTest::SetUp();
    mkdir(QX_SCREENSHOT_DIR, 0755);
  }

  // Waits for a window with the title (or the title's beginning) to show.
  static unsigned long WaitShown(const std::string& title, bool prefix = false, int seconds = 60) {
    unsigned long window = 0;
    Server::WaitFor(
        [&] {
          window = PGtkTestScreen::FindShown(title, prefix);
          return window != 0;
        },
        seconds);
    return window;
  }
  // Grabs the window until the condition holds on what it shows.
  static bool WaitForShot(unsigned long window, Shot& shot, const std::function<bool(const Shot&)>& condition,
                          int seconds = 60) {
    return Server::WaitFor(
        [&] {
          shot.Reset(PGtkTestScreen::Grab(window));
          return shot.Get() != nullptr && condition(shot);
        },
        seconds);
  }
  static std::string Save(const Shot& shot, const std::string& name) {
    const std::string path = std::string(QX_SCREENSHOT_DIR) + "/" + name + ".png";
    if (shot.Get() != nullptr) cairo_surface_write_to_png(shot.Get(), path.c_str());
    return path;
  }
  static void ExpectFitsTheScreen(unsigned long window, const std::string& what) {
    Geometry geometry;
    ASSERT_TRUE(MonitorInput::GetGeometry(window, geometry)) << what;
    EXPECT_LE(geometry.width, kScreenWidth) << what;
    EXPECT_LE(geometry.height, kScreenHeight) << what;
  }
  // The longest run of white pixels along a row: a list's empty body.
  static std::pair<int, int> LongestWhiteRun(const Shot& shot, int y) {
    std::pair<int, int> best{0, 0};
    int start = -1;
    for (int x = 0; x <= shot.Width(); ++x) {
      const bool white = x < shot.Width() && shot.IsWhite(x, y);
      if (white && start < 0) start = x;
      if (!white && start >= 0) {
        if (x - start > best.second - best.first) best = {start, x};
        start = -1;
      }
    }
    return best;
  }
  // The bands of rows of a list between two heights whose background is white and that show
  // something else too (a row's text or image), top first.
  static std::vector<std::pair<int, int>> RowBands(const Shot& shot, int left, int right, int top, int bottom) {
    std::vector<std::pair<int, int>> bands;
    int start = -1;
    for (int y = top; y <= bottom; ++y) {
      bool row = false;
      if (y < bottom) {
        int white = 0;
        for (int x = left; x < right; ++x) white += shot.IsWhite(x, y) ? 1 : 0;
        row = white > (right - left) / 2 && white < right - left;
      }
      if (row && start < 0) start = y;
      if (!row && start >= 0) {
        bands.emplace_back(start, y);
        start = -1;
      }
    }
    return bands;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(MonitorProgramRoadTest, AUserWorksWithTheMonitorProgramAgainstARealServer) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("Demo");

  const std::string errors = mRoot + "/monitor-stderr.txt";
  const std::string debugLog = std::string(QX_SCREENSHOT_DIR) + "/monitor-road-debug.log";
  const std::vector<std::string> arguments{"-ds", "-df", debugLog, "-w", std::to_string(mWatchdogPort)};
  auto started = std::make_unique<MonitorOnDisplay>(arguments, errors);
  unsigned long main = started->WaitForMainWindow();
  // The server's start may have taken the test display's server down with the test's strays just
  // as the display was checked: the user starts the program again on the display started anew.
  if (main == 0 && !started->Program().IsRunning() && ReadFile(errors).find("no display") != std::string::npos) {
    started = std::make_unique<MonitorOnDisplay>(arguments, errors);
    main = started->WaitForMainWindow();
  }
  MonitorOnDisplay& monitor = *started;
  ASSERT_NE(0u, main) << MonitorOnDisplay::ShownTitles() << ReadFile(errors);
  // A new user is offered the documentation over the main window at the first start; the user
  // closes the offer.
  const unsigned long offer = WaitShown("Corvane Quarrix Server Documentation");
  ASSERT_NE(0u, offer) << MonitorOnDisplay::ShownTitles();
  {
    Shot offerShot;
    WaitForShot(offer, offerShot, [](const Shot& s) { return s.Drawn(0, 0, s.Width(), s.Height()); }, 10);
    Save(offerShot, "monitor-quick-start");
    PGtkTestScreen::AskToClose(offer);
  }
  ExpectFitsTheScreen(main, "main window");

  // The hot folder list shows the server's hot folder with its status and its name.
  Shot shot;
  std::pair<int, int> list;
  std::vector<std::pair<int, int>> rows;
  const bool listed = WaitForShot(main, shot, [&](const Shot& s) {
    list = LongestWhiteRun(s, s.Height() / 3);
    if (list.second - list.first < s.Width() / 2) return false;
    // The first band is the list's header; the rows come below it.
    rows = RowBands(s, list.first, list.second, s.Height() / 12, s.Height() / 3);
    if (!rows.empty()) rows.erase(rows.begin());
    return !rows.empty();
  });
  Save(shot, "monitor-main-window");
  if (!listed) {
    Shot screen(PGtkTestScreen::Grab(MonitorInput::ScreenWindow()));
    Save(screen, "monitor-main-window-on-screen");
    Geometry geometry;
    MonitorInput::GetGeometry(main, geometry);
    FAIL() << "no row in the hot folder list; the window is at " << geometry.x << ", " << geometry.y << ", "
           << geometry.width << " x " << geometry.height << "; see " << Save(shot, "monitor-main-window")
           << "; exit " << monitor.Program().WaitForExit(1000) << "\n"
           << ReadFile(errors);
  }
  {
    const int top = rows[0].first;
    const int height = rows[0].second - rows[0].first;
    // Status (the first 50 pixels) and name (the middle) both show something.
    EXPECT_TRUE(shot.Drawn(list.first, top, 50, height)) << "status cell";
    EXPECT_TRUE(shot.Drawn(list.first + 100, top, (list.second - list.first) / 2, height)) << "name cell";
  }

  // A PDF dropped into the hot folder is processed; Show History (History > Show History, Ctrl+3)
  // brings the history view forward, and its row shows the job in its columns.
  MonitorInput::Focus(main);
  MonitorInput::Key("ctrl+2");
  EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown("Quarrix Server - Progress") == main; }, 30))
      << MonitorOnDisplay::ShownTitles();
  DropFile("Demo", "road.pdf", lptest::MinimalPdf(std::vector<lptest::PageSize>(1, lptest::kA4)));
  EXPECT_TRUE(Server::WaitFor([&] { return !Outcomes("Demo").empty(); }, 120)) << Listing(Outcomes("Demo"));
  MonitorInput::Focus(main);
  MonitorInput::Key("ctrl+3");
  EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown("Quarrix Server - History") == main; }, 30))
      << MonitorOnDisplay::ShownTitles();
  {
    Shot history;
    std::pair<int, int> body;
    std::vector<std::pair<int, int>> jobs;
    // The header (the first band) ends with its last column; the job's row shows text in the
    // left, middle and right thirds of that width: not only the last column is drawn.
    auto thirdDrawn = [&](const Shot& s, int part) {
      int headerRight = body.first;
      for (int x = body.first; x < body.second; ++x)
        if (s.Drawn(x, jobs[0].first, 1, jobs[0].second - jobs[0].first)) headerRight = x;
      const int third = (headerRight - body.first) / 3;
      // The job's row is the last band (the header may make more than one).
      return s.Drawn(body.first + part * third, jobs.back().first, third, jobs.back().second - jobs.back().first);
    };
    // A busy machine draws the row a while after it shows the band: the shot is taken again until
    // the row is whole or the time is up.
    const bool logged = WaitForShot(main, history, [&](const Shot& s) {
      // Half-way down, below the few rows, the list's body is white across.
      body = LongestWhiteRun(s, s.Height() / 2);
      if (body.second - body.first < s.Width() / 2) return false;
      jobs = RowBands(s, body.first, body.second, s.Height() / 12, s.Height() / 2);
      return jobs.size() >= 2 && thirdDrawn(s, 0) && thirdDrawn(s, 1) && thirdDrawn(s, 2);
    }, 60);
    Save(history, "monitor-history");
    EXPECT_TRUE(logged) << "no job in the history view";
    if (logged) {
      const int top = jobs.back().first;
      const int height = jobs.back().second - jobs.back().first;
      for (int part = 0; part < 3; ++part)
        EXPECT_TRUE(thirdDrawn(history, part))
            << "third " << part << " of " << body.first << ".." << body.second << " in " << top << "+" << height
            << " of " << jobs.size() << " bands from " << jobs[0].first << "+" << (jobs[0].second - jobs[0].first);
    }
  }
  MonitorInput::Focus(main);
  MonitorInput::Key("ctrl+1");
  EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown("Quarrix Server - Hot Folders") == main; }, 30))
      << MonitorOnDisplay::ShownTitles();

  // Preferences (Window > Preferences..., Ctrl+Alt+K): every page, chosen in the tree, shows its
  // controls beside the tree.
  MonitorInput::Focus(main);
  MonitorInput::Key("ctrl+alt+k");
  const unsigned long preferences = WaitShown(kPreferencesTitle, false, 30);
  ASSERT_NE(0u, preferences) << MonitorOnDisplay::ShownTitles();
  ExpectFitsTheScreen(preferences, "preferences");
  {
    Shot page;
    const auto pageDrawn = [](const Shot& s) { return s.Drawn(s.Width() / 3, 0, s.Width() / 2, s.Height() / 3); };
    EXPECT_TRUE(WaitForShot(preferences, page, pageDrawn, 20)) << Save(page, "monitor-preferences-0");
    Save(page, "monitor-preferences-0");
    MonitorInput::Focus(preferences);
    MonitorInput::ClickAt(preferences, 30, 16);
    for (int index = 1; index < 11; ++index) {
      MonitorInput::Key("Down");
      EXPECT_TRUE(WaitForShot(preferences, page, pageDrawn, 10)) << index;
      Save(page, "monitor-preferences-" + std::to_string(index));
    }
    PGtkTestScreen::AskToClose(preferences);
    EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown(kPreferencesTitle) == 0; }, 20))
        << MonitorOnDisplay::ShownTitles();
  }

  // A new hot folder in the editor (Hot Folder > New..., Ctrl+N): it fits the screen, and every
  // page, chosen in the tree on the left, shows its controls; Cancel (the close box) gives it up.
  MonitorInput::Focus(main);
  MonitorInput::Key("ctrl+n");
  const unsigned long editor = WaitShown("Quarrix Server Hot Folder Editor - ", true, 30);
  ASSERT_NE(0u, editor) << MonitorOnDisplay::ShownTitles() << " running " << monitor.Program().IsRunning() << "\n"
                        << ReadFile(errors);
  ExpectFitsTheScreen(editor, "editor");
  {
    Shot page;
    Geometry geometry;
    MonitorInput::GetGeometry(editor, geometry);
    if (geometry.width > kScreenWidth || geometry.height > kScreenHeight) {
      // A window larger than the screen cannot be read back alone: the screen shows what it can.
      Shot screen(PGtkTestScreen::Grab(MonitorInput::ScreenWindow()));
      Save(screen, "monitor-editor-on-screen");
    } else {
      // The tree's selected row (the selection's colour at its left) goes down a row with each
      // page; what the screen held before the editor drew has no such row.
      const auto selectedRow = [](const Shot& s) {
        for (int y = 0; y < s.Height() / 2; ++y) {
          const uint32_t colour = MonitorInput::Pixel(s.Get(), 20, y);
          if ((colour & 0xFF) > 180 && ((colour >> 16) & 0xFF) < 120) return y;
        }
        return -1;
      };
      int lastRow = -1;
      const auto pageDrawn = [&](const Shot& s) {
        return selectedRow(s) > lastRow && s.Drawn(s.Width() / 3, 0, s.Width() / 2, s.Height() / 3);
      };
      EXPECT_TRUE(WaitForShot(editor, page, pageDrawn, 20))
          << geometry.x << ", " << geometry.y << ", " << geometry.width << " x " << geometry.height << " "
          << Save(Shot(PGtkTestScreen::Grab(MonitorInput::ScreenWindow())), "monitor-editor-on-screen");
      Save(page, "monitor-editor-0");
      MonitorInput::Focus(editor);
      MonitorInput::ClickAt(editor, 30, 16);
      for (int index = 1; index < 9 && page.Get() != nullptr; ++index) {
        lastRow = selectedRow(page);
        MonitorInput::Key("Down");
        EXPECT_TRUE(WaitForShot(editor, page, pageDrawn, 10)) << index;
        Save(page, "monitor-editor-" + std::to_string(index));
      }
    }
    PGtkTestScreen::AskToClose(editor);
    EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown("Quarrix Server Hot Folder Editor - ", true) == 0; }, 20))
        << MonitorOnDisplay::ShownTitles();
  }

  // Closing the main window quits the monitor: it asks about the watchdog, the user keeps the
  // server running, and the program ends cleanly.
  PGtkTestScreen::AskToClose(main);
  const unsigned long question = WaitShown(kQuitWatchdogTitle, false, 30);
  if (question != 0) {
    Shot questionShot;
    WaitForShot(question, questionShot, [](const Shot& s) { return s.Drawn(0, 0, s.Width(), s.Height()); }, 10);
    Save(questionShot, "monitor-quit-watchdog");
    PGtkTestScreen::AskToClose(question);
  }
  EXPECT_EQ(0, monitor.Program().WaitForExit(60000)) << MonitorOnDisplay::ShownTitles();
  const std::string said = ReadFile(errors);
  EXPECT_EQ(std::string::npos, said.find("-WARNING")) << said;
  EXPECT_EQ(std::string::npos, said.find("-CRITICAL")) << said;
}

}  // namespace
