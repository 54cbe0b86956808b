// The monitor program as its user meets it: the built QuarrixServer on the test display, beside
// a whole server of the test's own, driven by real pointer and key input (the X test extension)
// and checked on what the screen shows. The user's road: the views and the preferences, a hot
// folder made in the editor, its job followed from the progress view to the history, its export,
// its removal and its import through the wizard, the statistics and the about box. Every window
// it opens is checked by the program's own layout check (no control below its minimum size, none
// on another, no text cut, everything inside its window and the window inside the screen, every
// control reached by Tab and named) and read as a screen reader reads it, through the accessibility
// bus of a desktop session (its first focus named, nothing the keyboard reaches unnamed, its lists'
// rows exposed and named, its menu commands menu items). The road is walked at scale 1 on a laptop's screen whose
// desktop has a panel along its top, again at GDK_SCALE=2 on a screen twice as large, and, shorter,
// at GDK_SCALE=2 on the laptop's screen, where every window is larger than the work area and must
// shrink to it and scroll what it cannot show. Screenshots of the windows go to the build's screenshot folder, each
// window and page once.
// The road is a table of steps, each of which opens one window, checks it and closes it, taken in
// turn by one program beside one server: a step that fails is reported by its name, the program
// is brought back to its main window, and the road goes on with the next step; the steps that
// need the failed one are skipped.
#include <sys/stat.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "MonitorInput.h"
#include "MonitorOnDisplay.h"
#include "gui/gtk/testing/PGtkTestAccessibility.h"
#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/testing/PGtkTestScreen.h"
#include "processing/testing/LibraryTestSupport.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

namespace fs = std::filesystem;
namespace a11y = PGtkTestAccessibility;
using MonitorInput::Geometry;

// The screen a window must fit: a common laptop's.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;
// The height of a desktop's panel along the screen's top (GNOME's top bar), at scale 1.
constexpr int kPanelHeight = 32;
constexpr uint32_t kWhite = 0xFFFFFF;

const char* const kMainTitle = "Quarrix Server - ";
const char* const kPreferencesTitle = "Corvane Quarrix Server Preferences";
const char* const kQuitWatchdogTitle = "Quit WatchDog";
const char* const kEditorTitle = "Quarrix Server Hot Folder Editor - ";
// The hot folder the user makes in the editor.
const char* const kNewName = "Roadworks";
// Pages of the PDF dropped into it: with the library's pause after each page its job runs long
// enough to be seen in the progress view and read there as a screen reader reads it. The job
// runs 10 s once it starts, of which finding its row on the screen, the layout check and the
// reading take well under a second, also instrumented on a busy machine; the rest is room for
// a busier one.
constexpr size_t kPages = 20;
const char* const kPageDelayMilliseconds = "500";
// The PDF's name, which its job's row in the progress view shows.
const char* const kJobName = "road.pdf";
// The progress view's columns: job name, hot folder name, step, progress and information.
constexpr size_t kProgressColumns = 5;
// The history view's columns at first: output job name, hot folder, stopped processing, preflight
// status and special events.
constexpr size_t kHistoryColumns = 5;
// The roles of the lists a screen reader reads rows from.
const std::vector<std::string> kListRoles{"table", "tree table", "list", "tree"};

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
  // A window that is gone gives no picture: it is 0 x 0.
  int Width() const { return mSurface != nullptr ? cairo_image_surface_get_width(mSurface) : 0; }
  int Height() const { return mSurface != nullptr ? cairo_image_surface_get_height(mSurface) : 0; }
  bool IsWhite(int x, int y) const { return mSurface != nullptr && MonitorInput::Pixel(mSurface, x, y) == kWhite; }
  // Whether both show the same pixels.
  bool SameAs(const Shot& other) const {
    if (mSurface == nullptr || other.mSurface == nullptr || Width() != other.Width() || Height() != other.Height())
      return false;
    cairo_surface_flush(mSurface);
    cairo_surface_flush(other.mSurface);
    const int stride = cairo_image_surface_get_stride(mSurface);
    return stride == cairo_image_surface_get_stride(other.mSurface) &&
           std::equal(cairo_image_surface_get_data(mSurface),
                      cairo_image_surface_get_data(mSurface) + static_cast<size_t>(stride) * Height(),
                      cairo_image_surface_get_data(other.mSurface));
  }
  // Whether a rectangle shows more than its background.
  bool Drawn(int x, int y, int width, int height) const {
    return mSurface != nullptr && MonitorInput::CountColours(mSurface, x, y, width, height) > 1;
  }

 private:
  cairo_surface_t* mSurface;
};

class MonitorProgramRoadTest : public qxroad::ServerRoadTest {
 protected:
  void SetUp() override {
    PGtkTestDisplay::UseScreenSize(mScreenWidth, mScreenHeight);
    PGtkTestDisplay::UsePanel(mPanel);
    ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
    // The user's desktop session has its accessibility bus, which the program finds by itself;
    // the buses come before the server's root, so that they are no processes of it.
    mAccessibility = std::make_unique<a11y::Session>();
    ASSERT_TRUE(mAccessibility->IsReady()) << mAccessibility->GetError();
    ServerRoadTest::SetUp();
    mkdir(ShotDir().c_str(), 0755);
  }
  void TearDown() override {
    ServerRoadTest::TearDown();
    mAccessibility.reset();
  }

  // The user's road through the program.
  void Walk();

  // A length in the screen's pixels: the program draws everything larger by its scale.
  int S(int pixels) const { return pixels * mScale; }

  // Has the program check the layout of what it shows; the findings are kept with the step that
  // first showed them and reported together at the end.
  // A page the program is still laying out may show its panes at no size for a moment: findings
  // count once two checks in a row agree on them.
  void CheckLayout(const std::string& step) {
    std::vector<std::string> last = mMonitor->CheckLayout();
    for (int again = 0; again < 10 && !last.empty(); ++again) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      std::vector<std::string> now = mMonitor->CheckLayout();
      if (now == last) break;
      last = std::move(now);
    }
    for (const std::string& finding : last) mLayoutFindings.emplace(finding, step);
  }
  // Reads the window as a screen reader does: what its user would miss is kept with the step that
  // first showed it, as the layout's findings are. Where the road's list shows rows, one of the
  // window's lists exposes a row that reads the text.
  void CheckAccessibility(const std::string& step, unsigned long window, const std::string& listed = "") {
    std::string title;
    for (const std::string& shown : PGtkTestScreen::ShownTitles())
      if (title.empty() && PGtkTestScreen::FindShown(shown) == window) title = shown;
    if (title.empty()) {
      mAccessibilityFindings.emplace("the window went before it was read", step);
      return;
    }
    // A screen reader reads the window the user works in: the one that holds the keyboard.
    MonitorInput::Focus(window);
    const a11y::Reading reading = a11y::ReadWindow(mMonitor->Program().GetPid(), title, 20);
    std::vector<std::string> faults = a11y::Faults(reading);
    if (!listed.empty() && reading.found && a11y::FindList(reading, kListRoles, listed) == nullptr)
      faults.push_back("no list exposes a row that reads \"" + listed + "\"");
    if (!faults.empty()) std::cout << step << ", as a screen reader reads it:\n" << a11y::Describe(reading);
    for (const std::string& fault : faults) mAccessibilityFindings.emplace(title + ": " + fault, step);
  }
  // Faults the layout or accessibility check still finds that are not mended yet, each named by
  // the step that shows it, the window's title and the finding's words. They are listed when
  // found; any other finding fails the road.
  struct KnownFault {
    std::string step;
    std::string window;
    std::string finding;
    std::string reason;
  };
  static const std::vector<KnownFault>& KnownLayoutFaults();
  static const std::vector<KnownFault>& KnownAccessibilityFaults();
  static bool IsKnown(const std::vector<KnownFault>& known, const std::string& finding, const std::string& step) {
    return std::any_of(known.begin(), known.end(), [&](const KnownFault& fault) {
      return step == fault.step && finding.rfind(fault.window, 0) == 0 &&
             finding.find(fault.finding) != std::string::npos;
    });
  }
  // What the checks found on the road, reported together: one finding does not hide the others.
  void ExpectNoFindings() {
    ExpectNoFindings("layout", mLayoutFindings, KnownLayoutFaults());
    ExpectNoFindings("accessibility", mAccessibilityFindings, KnownAccessibilityFaults());
  }
  static void ExpectNoFindings(const std::string& kind, const std::map<std::string, std::string>& findings,
                               const std::vector<KnownFault>& knownFaults) {
    std::string listed, known;
    size_t count = 0;
    for (const auto& finding : findings) {
      const std::string line = "  " + finding.second + ": " + finding.first + "\n";
      if (IsKnown(knownFaults, finding.first, finding.second)) {
        known += line;
      } else {
        listed += line;
        ++count;
      }
    }
    if (!known.empty()) std::cout << "known " << kind << " faults, not mended yet:\n" << known;
    EXPECT_EQ(0u, count) << count << " " << kind << " findings:\n" << listed;
  }

  // The build's shot folder; QX_SCREENSHOT_DIR names another, so that copies of this test run side
  // by side keep their shots and logs apart.
  static std::string ShotDir() {
    const char* chosen = std::getenv("QX_SCREENSHOT_DIR");
    return chosen != nullptr && *chosen != '\0' ? chosen : QX_SCREENSHOT_DIR;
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
  // A question or other small window as it first shows: once it has drawn, its shot is kept under
  // the name and its layout checked.
  void ShootAndCheck(unsigned long window, const std::string& name, const std::string& step) {
    Shot shot;
    WaitForShot(
        window, shot, [](const Shot& s) { return s.Drawn(0, 0, s.Width(), s.Height()); }, 20);
    Save(shot, name);
    CheckLayout(step);
  }
  // The whole screen, where a window that went wrong may not be read back alone.
  std::string SaveScreen(const std::string& name) const {
    return Save(Shot(PGtkTestScreen::Grab(MonitorInput::ScreenWindow())), name);
  }
  std::string Save(const Shot& shot, const std::string& name) const {
    const std::string path = ShotDir() + "/" + name + (mRoad == Road::kSmallScreen ? "-small-screen" : "") +
                             (mScale == 1 ? "" : "-scale" + std::to_string(mScale)) + ".png";
    if (shot.Get() != nullptr) cairo_surface_write_to_png(shot.Get(), path.c_str());
    return path;
  }
  // Whether the window lies inside the work area the panel leaves.
  bool FitsTheScreen(const Geometry& geometry) const {
    return geometry.x >= 0 && geometry.y >= mPanel && geometry.x + geometry.width <= mScreenWidth &&
           geometry.y + geometry.height <= mScreenHeight;
  }
  // The window manager decorates a window once it maps it, and the window then takes its place
  // inside the work area: the place is judged once it settled.
  void ExpectFitsTheScreen(unsigned long window, const std::string& what) const {
    Geometry geometry;
    ASSERT_TRUE(MonitorInput::GetGeometry(window, geometry)) << what;
    Server::WaitFor([&] { return MonitorInput::GetGeometry(window, geometry) && FitsTheScreen(geometry); }, 10);
    EXPECT_TRUE(FitsTheScreen(geometry)) << what << " at " << geometry.x << ", " << geometry.y << ", "
                                         << geometry.width << " x " << geometry.height << " on a screen of "
                                         << mScreenWidth << " x " << mScreenHeight << " below a panel of "
                                         << mPanel;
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
  // The monitor's debug lines about the progress view and its rows since the view last opened.
  static std::string ProgressCalls(const std::string& debugLog) {
    const std::string log = ReadFile(debugLog);
    const size_t opened = log.rfind("Initialize(eProgressMgr) >>");
    std::istringstream lines(log.substr(opened == std::string::npos ? 0 : opened));
    std::string line, calls;
    while (std::getline(lines, line))
      if (line.find("eProgressMgr") != std::string::npos || line.find("JobData -- call") != std::string::npos ||
          line.find("JobStatus -- call") != std::string::npos || line.find("failed") != std::string::npos ||
          line.find("UPDATE HF") != std::string::npos)
        calls += line + "\n";
    return calls;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The runs of white pixels down a column between two heights, at least the length long: the
  // text fields and lists the column crosses, top first.
  static std::vector<std::pair<int, int>> WhiteRunsDown(const Shot& shot, int x, int top, int bottom, int length) {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int y = std::max(0, top); y <= std::min(bottom, shot.Height()); ++y) {
      const bool white = y < std::min(bottom, shot.Height()) && shot.IsWhite(x, y);
      if (white && start < 0) start = y;
      if (!white && start >= 0) {
        if (y - start >= length) runs.emplace_back(start, y);
        start = -1;
      }
    }
    return runs;
  }
  // The centres of the green badges of the image buttons that add (the "+" of "Add"), top first.
  std::vector<std::pair<int, int>> GreenBadges(const Shot& shot) const {
    std::vector<std::pair<int, int>> badges;
    for (int y = 0; y < shot.Height(); ++y) {
      for (int x = 0; x < shot.Width(); ++x) {
        const uint32_t colour = MonitorInput::Pixel(shot.Get(), x, y);
        const int red = static_cast<int>((colour >> 16) & 0xFF);
        const int green = static_cast<int>((colour >> 8) & 0xFF);
        const int blue = static_cast<int>(colour & 0xFF);
        if (green < 100 || green - red < 50 || green - blue < 20) continue;
        bool known = false;
        for (const auto& badge : badges)
          known = known || (std::abs(badge.first - x) < S(12) && std::abs(badge.second - y) < S(12));
        if (!known) badges.emplace_back(x + S(4), y + S(4));
      }
    }
    return badges;
  }
  // The columns of a row band that show dark text (the labels of enabled buttons), grouped into
  // runs that lie closer than the gap, left first.
  static std::vector<std::pair<int, int>> DarkRuns(const Shot& shot, int top, int bottom, int left, int right,
                                                   int gap) {
    std::vector<std::pair<int, int>> runs;
    for (int x = std::max(0, left); x < std::min(right, shot.Width()); ++x) {
      bool dark = false;
      for (int y = std::max(0, top); y < std::min(bottom, shot.Height()) && !dark; ++y) {
        const uint32_t colour = MonitorInput::Pixel(shot.Get(), x, y);
        dark = ((colour >> 16) & 0xFF) < 110 && ((colour >> 8) & 0xFF) < 110 && (colour & 0xFF) < 110;
      }
      if (!dark) continue;
      if (!runs.empty() && x - runs.back().second < gap) {
        runs.back().second = x + 1;
      } else {
        runs.emplace_back(x, x + 1);
      }
    }
    return runs;
  }
  // The labels of the buttons on the lowest row of labels of the window's right part, left first.
  std::vector<std::pair<int, int>> BottomLabels(const Shot& shot, int* row) const {
    const int left = std::max(0, shot.Width() - S(320));
    *row = shot.Height() - 1;
    while (*row > 0 && DarkRuns(shot, *row, *row + 1, left, shot.Width(), 1).empty()) --*row;
    return *row > 0 ? DarkRuns(shot, *row - S(14), *row + 1, left, shot.Width(), S(12))
                    : std::vector<std::pair<int, int>>();
  }
  // Clicks the button whose label is the given one from the right (0 the rightmost) on the lowest
  // row of labels of the window's right part, where dialogs keep OK, Next and Cancel; false when
  // there is no such label.
  bool ClickBottomButton(unsigned long window, const Shot& shot, size_t fromRight) const {
    // The window may have grown or been fitted to the screen since the shot (a page that asks for
    // more room, rows filled in late), which moves its bottom row: the button is looked for where
    // it stands once the window shows the same picture twice, as a user aims at what is shown.
    Shot settled;
    Shot before;
    Server::WaitFor(
        [&] {
          before.Reset(settled.Get() != nullptr ? cairo_surface_reference(settled.Get()) : nullptr);
          settled.Reset(PGtkTestScreen::Grab(window));
          int bottom = 0;
          return settled.SameAs(before) && BottomLabels(settled, &bottom).size() > fromRight;
        },
        10);
    int row = 0;
    const Shot& aimed = BottomLabels(settled, &row).size() > fromRight ? settled : shot;
    const auto labels = BottomLabels(aimed, &row);
    if (row <= 0 || labels.size() <= fromRight) return false;
    const auto& label = labels[labels.size() - 1 - fromRight];
    MonitorInput::ClickAt(window, (label.first + label.second) / 2, row - S(5));
    return true;
  }
  static bool WaitGone(const std::string& title, bool prefix = false, int seconds = 30) {
    return Server::WaitFor([&] { return PGtkTestScreen::FindShown(title, prefix) == 0; }, seconds);
  }
  // Answers the file chooser with the title: the user opens its location field (Ctrl+L), types
  // the path and presses Return.
  bool AnswerChooser(unsigned long chooser, const std::string& title, const std::string& path,
                     const std::string& screenshot) const {
    MonitorInput::Focus(chooser);
    MonitorInput::Key("ctrl+l");
    MonitorInput::Type(path);
    MonitorInput::Key("Return");
    // The location field may first take the Return for the completion it offers, as a user sees
    // when the chooser stays: the user presses Return again.
    if (WaitGone(title, false, 5)) return true;
    MonitorInput::Focus(chooser);
    MonitorInput::Key("Return");
    if (WaitGone(title)) return true;
    SaveScreen((screenshot.empty() ? "monitor-chooser" : screenshot) + "-on-screen");
    return false;
  }
  // The number of the server's hot folders: its definition files (".cvnhf") in its HotFolders
  // folder.
  size_t ServerHotFolders() const {
    size_t count = 0;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(mRoot, ignored)) {
      if (entry.path().extension() == ".cvnhf" && entry.path().parent_path().filename() == "HotFolders") ++count;
    }
    return count;
  }
  // The rows of the hot folder list (the bands below its header).
  static std::vector<std::pair<int, int>> HotFolderRows(const Shot& shot) {
    const auto list = LongestWhiteRun(shot, shot.Height() / 3);
    if (list.second - list.first < shot.Width() / 2) return {};
    auto rows = RowBands(shot, list.first, list.second, shot.Height() / 12, shot.Height() / 3);
    if (!rows.empty()) rows.erase(rows.begin());
    return rows;
  }
  // The lines that part a list header's columns: the columns of the band that are not white over
  // nearly all its height (a title's letters are lower), left first.
  static std::vector<int> ColumnLines(const Shot& shot, int left, int right, const std::pair<int, int>& band) {
    std::vector<int> lines;
    const int height = band.second - band.first;
    for (int x = left + 1; x < right; ++x) {
      int marked = 0;
      for (int y = band.first; y < band.second; ++y) marked += shot.IsWhite(x, y) ? 0 : 1;
      if (marked * 5 >= height * 4 && (lines.empty() || x - lines.back() > 3)) lines.push_back(x);
    }
    return lines;
  }

  // Shows each page of the editor in turn, chosen in the tree on the left (from the first down),
  // shoots it and checks its layout; the page shows last in the shot.
  void WalkEditorPages(unsigned long editor, const Geometry& geometry, Shot& page) {
    // The tree's selected row (the selection's colour across the tree) goes down a row with each
    // page. Before the editor draws, its shot shows what the screen held there: where that is the
    // main window, its chosen view's blue frame lies at the left too, but no row of the colour
    // runs across.
    const auto selectedRow = [&](const Shot& s) {
      const auto selection = [&](int x, int y) {
        const uint32_t colour = MonitorInput::Pixel(s.Get(), x, y);
        return (colour & 0xFF) > 180 && ((colour >> 16) & 0xFF) < 120;
      };
      for (int y = 0; y < s.Height() / 2; ++y) {
        if (selection(S(20), y) && selection(S(60), y) && selection(S(120), y)) return y;
      }
      return -1;
    };
    int lastRow = -1;
    const auto pageDrawn = [&](const Shot& s) {
      return selectedRow(s) > lastRow && s.Drawn(s.Width() / 3, 0, s.Width() / 2, s.Height() / 3);
    };
    EXPECT_TRUE(WaitForShot(editor, page, pageDrawn, 20))
        << geometry.x << ", " << geometry.y << ", " << geometry.width << " x " << geometry.height << " "
        << SaveScreen("monitor-editor-on-screen");
    Save(page, "monitor-editor-0");
    CheckLayout("editor page 0");
    CheckAccessibility("editor page 0", editor);
    MonitorInput::Focus(editor);
    MonitorInput::ClickAt(editor, S(30), S(16));
    for (int index = 1; index < 9 && page.Get() != nullptr; ++index) {
      lastRow = selectedRow(page);
      MonitorInput::Key("Down");
      EXPECT_TRUE(WaitForShot(editor, page, pageDrawn, 30)) << index;
      Save(page, "monitor-editor-" + std::to_string(index));
      CheckLayout("editor page " + std::to_string(index));
      CheckAccessibility("editor page " + std::to_string(index), editor);
    }
  }

  int mScale = 1;
  // The screen in its own pixels, and the panel along its top.
  int mScreenWidth = kScreenWidth;
  int mScreenHeight = kScreenHeight;
  int mPanel = kPanelHeight;
  // The road is walked in two parts, each with a program and a server of its own, so that each
  // stays short and both can run side by side: the settings (preferences and about box) and a hot
  // folder's life (editor, progress, history, statistics, export, removal and import). On a screen
  // too small for the windows the user looks at each: the main window, the preferences' pages and
  // the editor's pages.
  enum class Road { kSettings, kHotFolder, kSmallScreen };
  Road mRoad = Road::kSettings;
  std::map<std::string, std::string> mLayoutFindings;
  std::map<std::string, std::string> mAccessibilityFindings;
  std::unique_ptr<a11y::Session> mAccessibility;

  // A step of the road: it opens one window (or shows one view of the main window), checks what
  // the window shows and closes it, back to the main window. A step whose window stays open (the
  // editor the hot folder is made in) leaves it to the steps that name it among their needs; a
  // step runs only once each of its needs passed on the road. The pictures of a question and its
  // layout step are named in the table.
  struct Step;
  using Action = void (MonitorProgramRoadTest::*)(const Step&);
  struct Step {
    std::string name;
    std::vector<Road> roads;
    std::vector<std::string> needs;
    Action open;
    Action check;
    // None when the window stays for the next steps.
    Action close;
    std::string shot = {};
    std::string layoutStep = {};
    // The words of a row that a list of the window shows, where the road has put one there.
    std::string listed = {};
  };
  // The steps in the order the user takes them.
  static const std::vector<Step>& Steps();
  // Takes the road's steps in turn; a step that fails is reported with its name and the program
  // is brought back to its main window for the next.
  void TakeSteps();
  // The failures of the test so far: a step passed when their number did not grow while it ran.
  static int FailedParts();
  // The program is brought back to its main window alone, as a user would after a window went
  // wrong: each other window is answered with Escape, then closed as its close box does; a
  // program that died or keeps a window is started again.
  void BringBackTheMainWindow();
  std::vector<std::string> OtherWindows() const;
  // Starts the monitor program at the desktop's scale and waits for its main window.
  void StartMonitor();

  // The steps' parts, in the road's order.
  void OpenOffer(const Step&);
  void ShootQuestion(const Step&);
  void CloseOffer(const Step&);
  void ShowHotFolders(const Step&);
  void CheckHotFolders(const Step&);
  void OpenPreferences(const Step&);
  void CheckPreferencesPages(const Step&);
  void ClosePreferences(const Step&);
  void OpenNewEditor(const Step&);
  void CheckEditorPages(const Step&);
  void GiveUpEditor(const Step&);
  void OpenBasicSetup(const Step&);
  void AnswerBasicSetup(const Step&);
  void OpenProfileChooser(const Step&);
  void CheckChooser(const Step&);
  void ChooseProfile(const Step&);
  void OpenMissingFolders(const Step&);
  void AnswerMissingFolders(const Step&);
  void ShowMainWindow(const Step&);
  void CheckNewHotFolderListed(const Step&);
  void ShowProgressOfADroppedJob(const Step&);
  void CheckProgress(const Step&);
  void ShowHistory(const Step&);
  void CheckHistory(const Step&);
  void OpenStatistics(const Step&);
  void CheckStatistics(const Step&);
  void CloseStatistics(const Step&);
  void OpenExport(const Step&);
  void AnswerExport(const Step&);
  void OpenRemove(const Step&);
  void AnswerRemove(const Step&);
  void OpenImportChooser(const Step&);
  void ChooseExported(const Step&);
  void OpenImportWizard(const Step&);
  void CheckImportWizardPages(const Step&);
  void FinishImportWizard(const Step&);
  void OpenImportedEditor(const Step&);
  void CheckImportedEditor(const Step&);
  void SendImportedEditor(const Step&);
  void OpenAbout(const Step&);
  void CheckAboutTabs(const Step&);
  void CloseAbout(const Step&);
  void QuitMainWindow(const Step&);
  void ShootQuitQuestion(const Step&);
  void KeepTheServerRunning(const Step&);

  // Presses Return on the question, whose default button answers it, and waits for it to go.
  void AnswerWithReturn(const std::string& title) {
    MonitorInput::Focus(mWindow);
    MonitorInput::Key("Return");
    EXPECT_TRUE(WaitGone(title)) << MonitorOnDisplay::ShownTitles();
  }
  // The number of enabled buttons' labels at the bottom right.
  size_t LabelsShown(const Shot& shot) const {
    int row = 0;
    return BottomLabels(shot, &row).size();
  }
  // The editor's navigation tree's first row: the General page.
  void ClickFirstPage(unsigned long editor) const { MonitorInput::ClickAt(editor, S(30), S(16)); }
  // Shows the General page of the editor the hot folder is made in, and answers its fields: the
  // name and the description below it.
  std::vector<std::pair<int, int>> ShowGeneralPage() {
    MonitorInput::Focus(mEditor);
    ClickFirstPage(mEditor);
    std::vector<std::pair<int, int>> fields;
    EXPECT_TRUE(WaitForShot(
        mEditor, mEditorPage,
        [&](const Shot& s) {
          fields = WhiteRunsDown(s, s.Width() / 2, 0, s.Height() / 2, S(15));
          return fields.size() == 2 && fields[1].second - fields[1].first > S(100);
        },
        20))
        << Save(mEditorPage, "monitor-editor-general");
    return fields;
  }

  // The program and what it writes.
  std::unique_ptr<MonitorOnDisplay> mMonitor;
  std::string mErrors;
  std::string mDebugLog;
  int mStarts = 0;
  unsigned long mMain = 0;
  // The window of the step being taken and a shot of it its parts share.
  unsigned long mWindow = 0;
  Shot mWindowShot;
  // The editor the new hot folder is made in, what its pages last showed, and the fields found
  // on them.
  unsigned long mEditor = 0;
  Shot mEditorPage;
  std::pair<int, int> mInputField{0, 0};
  std::pair<int, int> mProfileAdd{0, 0};
  // The hot folder list: the shot it was last read from, the list's body, and the rows of the
  // first hot folder and of the new one.
  Shot mMainShot;
  std::pair<int, int> mListBody{0, 0};
  std::pair<int, int> mDemoRow{0, 0};
  std::pair<int, int> mNewRow{0, 0};
  std::string mNewBase;
  std::string mExported;
  // The wizard's pages, each with its title and its shot's name.
  std::vector<std::pair<std::string, std::string>> mWizardPages;
};

class MonitorProgramRoadTestAtDoubleScale : public MonitorProgramRoadTest {
 protected:
  MonitorProgramRoadTestAtDoubleScale() {
    mScale = 2;
    mScreenWidth = S(kScreenWidth);
    mScreenHeight = S(kScreenHeight);
    mPanel = 0;
  }
};

// GDK_SCALE=2 on the laptop's screen below its panel: GTK has 640 x 368 of its units for a window.
class MonitorProgramRoadTestOnASmallScreen : public MonitorProgramRoadTest {
 protected:
  MonitorProgramRoadTestOnASmallScreen() {
    mScale = 2;
    mPanel = S(kPanelHeight);
  }
};

const std::vector<MonitorProgramRoadTest::KnownFault>& MonitorProgramRoadTest::KnownLayoutFaults() {
  // Every fault the layout check found so far is mended; a fault that cannot be mended here is
  // listed with its reason.
  static const std::vector<KnownFault> known{
      {"editor page 8", "Quarrix Server Hot Folder Editor", "text cut: GtkLabel",
       "the Summary page's list of problems ends a row with an ellipsis where the page is narrower than the "
       "row's text (at GDK_SCALE=2 on a 1280 x 800 screen); the list does not scroll sideways, but a cut row "
       "shows its whole text in its tooltip and Copy To Clipboard gives the whole text"}};
  return known;
}

const std::vector<MonitorProgramRoadTest::KnownFault>& MonitorProgramRoadTest::KnownAccessibilityFaults() {
  // The file choosers are GTK's own: their places list's rows, the panes between their parts, the
  // scrolled parts the keyboard reaches and the save chooser's name field have no name in GTK 3,
  // and the program shows the desktop's chooser as it stands.
  const std::string reason = "GTK's own file chooser leaves parts the keyboard reaches unnamed";
  static const std::vector<KnownFault> known{
      {"the chooser of the PDF profile", "Selected PDF Profile", "without a name", reason},
      {"the chooser of the file to import", "Select Hot Folder For Import", "without a name", reason},
      {"the export question", "Export Hot Folder", "without a name", reason},
      {"the export question", "Export Hot Folder", "the first focus, a text, has no name", reason}};
  return known;
}

const std::vector<MonitorProgramRoadTest::Step>& MonitorProgramRoadTest::Steps() {
  using T = MonitorProgramRoadTest;
  const std::vector<Road> every{Road::kSettings, Road::kHotFolder, Road::kSmallScreen};
  const std::vector<Road> settings{Road::kSettings, Road::kSmallScreen};
  const std::vector<Road> hotFolder{Road::kHotFolder};
  const std::vector<Road> smallScreen{Road::kSmallScreen};
  static const std::vector<Step> steps{
      {"the documentation offer", every, {}, &T::OpenOffer, &T::ShootQuestion, &T::CloseOffer,
       "monitor-quick-start", "the documentation offer over the main window"},
      {"the hot folders view", every, {}, &T::ShowHotFolders, &T::CheckHotFolders, nullptr, "", "", "Demo"},
      {"the preferences", settings, {}, &T::OpenPreferences, &T::CheckPreferencesPages, &T::ClosePreferences},
      {"the editor of a new hot folder, given up", smallScreen, {}, &T::OpenNewEditor, &T::CheckEditorPages,
       &T::GiveUpEditor},
      {"the editor of a new hot folder", hotFolder, {}, &T::OpenNewEditor, &T::CheckEditorPages, nullptr},
      {"the basic setup question", hotFolder, {"the editor of a new hot folder"}, &T::OpenBasicSetup,
       &T::ShootQuestion, &T::AnswerBasicSetup, "monitor-editor-basic-setup", "the basic setup question"},
      {"the chooser of the PDF profile", hotFolder, {"the basic setup question"}, &T::OpenProfileChooser,
       &T::CheckChooser, &T::ChooseProfile, "monitor-editor-profile-chooser"},
      {"the missing folders question", hotFolder, {"the chooser of the PDF profile"}, &T::OpenMissingFolders,
       &T::ShootQuestion, &T::AnswerMissingFolders, "monitor-editor-missing-folders", "the missing folders question"},
      {"the new hot folder in the list", hotFolder, {"the hot folders view", "the missing folders question"},
       &T::ShowMainWindow, &T::CheckNewHotFolderListed, nullptr, "", "", kNewName},
      {"the progress view", hotFolder, {"the new hot folder in the list"}, &T::ShowProgressOfADroppedJob,
       &T::CheckProgress, nullptr, "", "", kJobName},
      {"the history view", hotFolder, {"the progress view"}, &T::ShowHistory, &T::CheckHistory, nullptr, "", "",
       kNewName},
      {"the statistics", hotFolder, {}, &T::OpenStatistics, &T::CheckStatistics, &T::CloseStatistics},
      {"the export question", hotFolder, {"the new hot folder in the list"}, &T::OpenExport, &T::CheckChooser,
       &T::AnswerExport},
      {"the question before a hot folder is removed", hotFolder, {"the new hot folder in the list"}, &T::OpenRemove,
       &T::ShootQuestion, &T::AnswerRemove, "monitor-remove-hot-folder",
       "the question before a hot folder is removed"},
      {"the chooser of the file to import", hotFolder,
       {"the export question", "the question before a hot folder is removed"}, &T::OpenImportChooser,
       &T::CheckChooser, &T::ChooseExported},
      {"the import wizard", hotFolder, {"the chooser of the file to import"}, &T::OpenImportWizard,
       &T::CheckImportWizardPages, &T::FinishImportWizard},
      {"the editor of the imported hot folder", hotFolder, {"the import wizard"}, &T::OpenImportedEditor,
       &T::CheckImportedEditor, &T::SendImportedEditor},
      {"the about box", settings, {}, &T::OpenAbout, &T::CheckAboutTabs, &T::CloseAbout},
      {"the question about the watchdog at quit", every, {}, &T::QuitMainWindow, &T::ShootQuitQuestion,
       &T::KeepTheServerRunning, "monitor-quit-watchdog", "the question about the watchdog at quit"}};
  return steps;
}

// What the layout and accessibility checks found is reported also when the road ended early.
TEST_F(MonitorProgramRoadTest, AUserGoesThroughTheSettingsOfTheMonitorProgram) {
  mRoad = Road::kSettings;
  Walk();
  ExpectNoFindings();
}

TEST_F(MonitorProgramRoadTest, AUserWorksWithAHotFolderInTheMonitorProgramAgainstARealServer) {
  mRoad = Road::kHotFolder;
  Walk();
  ExpectNoFindings();
}

// The same roads with every window drawn at twice the size, on a screen twice as large.
TEST_F(MonitorProgramRoadTestAtDoubleScale, AUserGoesThroughTheSettingsAtDoubleScale) {
  mRoad = Road::kSettings;
  Walk();
  ExpectNoFindings();
}

TEST_F(MonitorProgramRoadTestAtDoubleScale, AUserWorksWithAHotFolderAtDoubleScale) {
  mRoad = Road::kHotFolder;
  Walk();
  ExpectNoFindings();
}

// Every window shrinks to the work area and scrolls what it cannot show; each fits and passes the
// layout check.
TEST_F(MonitorProgramRoadTestOnASmallScreen, AUserLooksAtEveryWindowOnASmallScreenAtDoubleScale) {
  mRoad = Road::kSmallScreen;
  Walk();
  ExpectNoFindings();
}

void MonitorProgramRoadTest::Walk() {
  // The windows get a title bar and borders from a real window manager, as on a user's desktop:
  // the frame, not only the content, must fit the work area.
  ASSERT_TRUE(PGtkTestDisplay::UseWindowManager(true)) << PGtkTestDisplay::GetError();
  // The server's PDF library pauses after each page it processes.
  setenv("QX_PDFLIB_PAGE_DELAY_MS", kPageDelayMilliseconds, 1);
  StartServer();
  unsetenv("QX_PDFLIB_PAGE_DELAY_MS");
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("Demo");

  // Each road at each scale keeps a log of its own: they may run side by side.
  mDebugLog = ShotDir() + "/monitor-road-debug" + (mRoad == Road::kSettings ? "-settings" : "") +
              (mRoad == Road::kSmallScreen ? "-small-screen" : "") +
              (mScale == 1 ? "" : "-scale" + std::to_string(mScale)) + ".log";
  mNewBase = mRoot + "/hf/" + kNewName;
  mExported = mRoot + "/exported.chf";
  StartMonitor();
  if (HasFatalFailure()) return;
  TakeSteps();
}

int MonitorProgramRoadTest::FailedParts() {
  const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  int failed = 0;
  for (int part = 0; part < result->total_part_count(); ++part)
    failed += result->GetTestPartResult(part).failed() ? 1 : 0;
  return failed;
}

void MonitorProgramRoadTest::TakeSteps() {
  std::vector<const Step*> road;
  for (const Step& step : Steps())
    if (std::find(step.roads.begin(), step.roads.end(), mRoad) != step.roads.end()) road.push_back(&step);
  std::map<std::string, bool> passed;
  std::string failed, skipped;
  for (const Step* step : road) {
    std::string missing;
    for (const std::string& need : step->needs) {
      const auto taken = passed.find(need);
      if (taken == passed.end()) {
        ADD_FAILURE() << "the step \"" << step->name << "\" needs \"" << need << "\", which the road does not take "
                      << "before it";
        missing += " \"" + need + "\"";
      } else if (!taken->second) {
        missing += " \"" + need + "\"";
      }
    }
    if (!missing.empty()) {
      std::cout << "skipped the step \"" << step->name << "\": it needs" << missing << ", which did not pass\n";
      skipped += " \"" + step->name + "\"";
      passed[step->name] = false;
      continue;
    }
    const int before = FailedParts();
    {
      SCOPED_TRACE("the step \"" + step->name + "\"");
      mWindow = 0;
      mWindowShot.Reset(nullptr);
      (this->*step->open)(*step);
      if (FailedParts() == before) {
        (this->*step->check)(*step);
        // The checks every window of the road gets while it shows, one line each.
        if (mWindow != 0) {
          EXPECT_TRUE(mMonitor->Program().IsRunning()) << "the program ended while it showed the window";
          CheckAccessibility(step->name, mWindow, step->listed);
        }
        if (step->close != nullptr) (this->*step->close)(*step);
      }
    }
    passed[step->name] = FailedParts() == before;
    if (passed[step->name]) continue;
    failed += " \"" + step->name + "\"";
    std::cout << "the step \"" << step->name << "\" failed\n";
    if (step == road.back()) break;
    BringBackTheMainWindow();
    if (mMain == 0) {
      std::cout << "the monitor program could not be brought back: the road ends\n";
      return;
    }
  }
  if (!failed.empty() || !skipped.empty())
    std::cout << "steps that failed:" << failed << "; steps skipped for them:" << (skipped.empty() ? " none" : skipped)
              << "\n";
}

std::vector<std::string> MonitorProgramRoadTest::OtherWindows() const {
  std::vector<std::string> others;
  for (const std::string& title : PGtkTestScreen::ShownTitles())
    if (title.rfind(kMainTitle, 0) != 0) others.push_back(title);
  return others;
}

void MonitorProgramRoadTest::BringBackTheMainWindow() {
  if (mMonitor->Program().IsRunning()) {
    // Escape answers a question or chooser with Cancel; a window that stays (or asks again) is
    // closed as its close box closes it.
    for (int round = 0; round < 4 && !OtherWindows().empty(); ++round) {
      for (const std::string& title : OtherWindows()) {
        const unsigned long window = PGtkTestScreen::FindShown(title);
        if (window == 0) continue;
        if (round % 2 == 0) {
          MonitorInput::Focus(window);
          MonitorInput::Key("Escape");
        } else {
          PGtkTestScreen::AskToClose(window);
        }
      }
      Server::WaitFor([&] { return OtherWindows().empty(); }, 10);
    }
    mMain = PGtkTestScreen::FindShown(kMainTitle, true);
    if (mMain != 0 && OtherWindows().empty()) return;
    std::cout << "the monitor program keeps " << MonitorOnDisplay::ShownTitles() << "and is ended\n";
    mMonitor->Program().Kill();
  } else {
    std::cout << "the monitor program ended with " << mMonitor->Program().WaitForExit(1000) << ":\n"
              << ReadFile(mErrors);
  }
  mMonitor->Program().WaitForExit(20000);
  StartMonitor();
  // Until the user answers the documentation offer, it comes again at each start.
  const unsigned long offer = WaitShown("Corvane Quarrix Server Documentation", false, 15);
  if (offer != 0) {
    PGtkTestScreen::AskToClose(offer);
    WaitGone("Corvane Quarrix Server Documentation");
  }
}

void MonitorProgramRoadTest::StartMonitor() {
  // A program started again writes its errors beside those of the one before.
  mErrors = mRoot + "/monitor-stderr" + (mStarts++ == 0 ? "" : "-" + std::to_string(mStarts)) + ".txt";
  const std::vector<std::string> arguments{"-ds", "-df", mDebugLog, "-w", std::to_string(mWatchdogPort)};
  // The scale of the desktop the user works on; the test's own connections read pixels.
  const auto start = [&] {
    if (mScale != 1) setenv("GDK_SCALE", std::to_string(mScale).c_str(), 1);
    mMonitor = std::make_unique<MonitorOnDisplay>(arguments, mErrors);
    unsetenv("GDK_SCALE");
  };
  start();
  mMain = mMonitor->WaitForMainWindow();
  // The server's start may have taken the test display's server down with the test's strays just
  // as the display was checked: the user starts the program again on the display started anew.
  if (mMain == 0 && !mMonitor->Program().IsRunning() && ReadFile(mErrors).find("no display") != std::string::npos) {
    start();
    mMain = mMonitor->WaitForMainWindow();
  }
  ASSERT_NE(0u, mMain) << MonitorOnDisplay::ShownTitles() << ReadFile(mErrors);
}

// A question or other small window: its shot and its layout, named in the table.
void MonitorProgramRoadTest::ShootQuestion(const Step& step) { ShootAndCheck(mWindow, step.shot, step.layoutStep); }

// A file chooser, once it has drawn; its shot is kept where the table names one.
void MonitorProgramRoadTest::CheckChooser(const Step& step) {
  WaitForShot(
      mWindow, mWindowShot, [](const Shot& s) { return s.Drawn(0, 0, s.Width(), s.Height()); }, 20);
  if (!step.shot.empty()) Save(mWindowShot, step.shot);
}

// A new user is offered the documentation over the main window at the first start; the user
// closes the offer.
void MonitorProgramRoadTest::OpenOffer(const Step&) {
  mWindow = WaitShown("Corvane Quarrix Server Documentation");
  ASSERT_NE(0u, mWindow) << MonitorOnDisplay::ShownTitles();
}

void MonitorProgramRoadTest::CloseOffer(const Step&) {
  PGtkTestScreen::AskToClose(mWindow);
  EXPECT_TRUE(WaitGone("Corvane Quarrix Server Documentation")) << MonitorOnDisplay::ShownTitles();
}

void MonitorProgramRoadTest::ShowMainWindow(const Step&) { mWindow = mMain; }

// The hot folder list shows the server's hot folder with its status and its name.
void MonitorProgramRoadTest::ShowHotFolders(const Step&) {
  mWindow = mMain;
  ExpectFitsTheScreen(mMain, "main window");
}

void MonitorProgramRoadTest::CheckHotFolders(const Step&) {
  Shot& shot = mMainShot;
  std::pair<int, int> list;
  std::vector<std::pair<int, int>> rows;
  const bool listed = WaitForShot(mMain, shot, [&](const Shot& s) {
    list = LongestWhiteRun(s, s.Height() / 3);
    if (list.second - list.first < s.Width() / 2) return false;
    // The first band is the list's header; the rows come below it.
    rows = RowBands(s, list.first, list.second, s.Height() / 12, s.Height() / 3);
    if (!rows.empty()) rows.erase(rows.begin());
    return !rows.empty();
  });
  Save(shot, "monitor-main-window");
  if (!listed) {
    SaveScreen("monitor-main-window-on-screen");
    Geometry geometry;
    MonitorInput::GetGeometry(mMain, geometry);
    FAIL() << "no row in the hot folder list; the window is at " << geometry.x << ", " << geometry.y << ", "
           << geometry.width << " x " << geometry.height << "; see " << Save(shot, "monitor-main-window") << "; exit "
           << mMonitor->Program().WaitForExit(1000) << "\n"
           << ReadFile(mErrors);
  }
  const int top = rows[0].first;
  const int height = rows[0].second - rows[0].first;
  // Status (the first 50 pixels) and name (the middle) both show something.
  EXPECT_TRUE(shot.Drawn(list.first, top, S(50), height)) << "status cell";
  EXPECT_TRUE(shot.Drawn(list.first + S(100), top, (list.second - list.first) / 2, height)) << "name cell";
  CheckLayout("the hot folders view");
  mDemoRow = rows[0];
}

// Preferences (Window > Preferences..., Ctrl+Alt+K): every page, chosen in the tree, shows its
// controls beside the tree.
void MonitorProgramRoadTest::OpenPreferences(const Step&) {
  MonitorInput::Focus(mMain);
  MonitorInput::Key("ctrl+alt+k");
  mWindow = WaitShown(kPreferencesTitle, false, 30);
  ASSERT_NE(0u, mWindow) << MonitorOnDisplay::ShownTitles();
}

void MonitorProgramRoadTest::CheckPreferencesPages(const Step&) {
  const unsigned long preferences = mWindow;
  ExpectFitsTheScreen(preferences, "preferences");
  // A page is shown when the part beside the tree shows something and differs from the page
  // before: each of the 11 pages is shot once.
  Shot& page = mWindowShot;
  Shot before;
  const auto pageDrawn = [&](const Shot& s) {
    return s.Drawn(s.Width() / 3, 0, s.Width() / 2, s.Height() / 3) && !s.SameAs(before);
  };
  EXPECT_TRUE(WaitForShot(preferences, page, pageDrawn, 20)) << Save(page, "monitor-preferences-0");
  Save(page, "monitor-preferences-0");
  CheckLayout("preferences page 0");
  CheckAccessibility("preferences page 0", preferences);
  MonitorInput::Focus(preferences);
  MonitorInput::ClickAt(preferences, S(30), S(16));
  for (int index = 1; index < 11; ++index) {
    before.Reset(cairo_surface_reference(page.Get()));
    MonitorInput::Key("Down");
    EXPECT_TRUE(WaitForShot(preferences, page, pageDrawn, 10)) << index;
    Save(page, "monitor-preferences-" + std::to_string(index));
    CheckLayout("preferences page " + std::to_string(index));
    CheckAccessibility("preferences page " + std::to_string(index), preferences);
  }
}

void MonitorProgramRoadTest::ClosePreferences(const Step&) {
  PGtkTestScreen::AskToClose(mWindow);
  EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown(kPreferencesTitle) == 0; }, 20))
      << MonitorOnDisplay::ShownTitles();
}

// A new hot folder's editor (Hot Folder > New..., Ctrl+N) fits the screen, and every page, chosen
// in the tree on the left, shows its controls. Where the user only looks, the close box gives the
// untouched hot folder up; otherwise the hot folder is made in it next.
void MonitorProgramRoadTest::OpenNewEditor(const Step&) {
  MonitorInput::Focus(mMain);
  MonitorInput::Key("ctrl+n");
  mWindow = WaitShown(kEditorTitle, true, 30);
  mEditor = mWindow;
  ASSERT_NE(0u, mWindow) << MonitorOnDisplay::ShownTitles() << " running " << mMonitor->Program().IsRunning() << "\n"
                         << ReadFile(mErrors);
}

void MonitorProgramRoadTest::CheckEditorPages(const Step&) {
  ExpectFitsTheScreen(mWindow, "editor");
  Geometry geometry;
  MonitorInput::GetGeometry(mWindow, geometry);
  if (!FitsTheScreen(geometry)) {
    // A window larger than the screen cannot be read back alone: the screen shows what it can.
    FAIL() << "the editor does not fit the screen: " << SaveScreen("monitor-editor-on-screen");
  }
  WalkEditorPages(mWindow, geometry, mEditorPage);
}

void MonitorProgramRoadTest::GiveUpEditor(const Step&) {
  PGtkTestScreen::AskToClose(mWindow);
  EXPECT_TRUE(WaitGone(kEditorTitle, true)) << MonitorOnDisplay::ShownTitles();
}

// The user makes the hot folder: its name on the General page; on the Folders page a base folder
// and the basic setup of its folders, which the editor asks about.
void MonitorProgramRoadTest::OpenBasicSetup(const Step&) {
  Shot& page = mEditorPage;
  std::vector<std::pair<int, int>> fields = ShowGeneralPage();
  ASSERT_FALSE(fields.empty());
  MonitorInput::ClickAt(mEditor, page.Width() / 2, (fields[0].first + fields[0].second) / 2, 3);
  MonitorInput::Type(kNewName);
  EXPECT_NE(0u, WaitShown(std::string(kEditorTitle) + kNewName, false, 20)) << MonitorOnDisplay::ShownTitles();

  MonitorInput::Key("Tab");
  ClickFirstPage(mEditor);
  MonitorInput::Key("Down");
  // The Folders page: the base folder, the input folder and the outcome folders, all empty.
  // The outcome folders stand in three columns; the first spans the left of the page.
  EXPECT_TRUE(WaitForShot(
      mEditor, page,
      [&](const Shot& s) {
        fields = WhiteRunsDown(s, s.Width() * 2 / 5, 0, s.Height() / 2, S(15));
        return fields.size() >= 3 && !s.Drawn(s.Width() / 2 - S(20), fields[0].first + S(2), S(40), S(10));
      },
      20))
      << Save(page, "monitor-editor-folders");
  ASSERT_GE(fields.size(), 3u);
  const int baseRow = (fields[0].first + fields[0].second) / 2;
  MonitorInput::ClickAt(mEditor, page.Width() / 2, baseRow);
  MonitorInput::Type(mNewBase);
  MonitorInput::Key("Tab");
  // "Create Basic Setup..." stands beside the base folder's field and its folder button.
  int fieldRight = page.Width() / 2;
  while (fieldRight < page.Width() && page.IsWhite(fieldRight, baseRow)) ++fieldRight;
  MonitorInput::ClickAt(mEditor, fieldRight + S(100), baseRow);
  mInputField = fields[1];
  mWindow = WaitShown("Create Basic Setup", false, 30);
  ASSERT_NE(0u, mWindow) << MonitorOnDisplay::ShownTitles();
}

// OK is the dialog's default button; the input folder's field then shows "./Input Folder".
void MonitorProgramRoadTest::AnswerBasicSetup(const Step&) {
  AnswerWithReturn("Create Basic Setup");
  const auto inputField = mInputField;
  EXPECT_TRUE(WaitForShot(
      mEditor, mEditorPage,
      [&](const Shot& s) {
        return s.Drawn(s.Width() / 4, inputField.first + S(2), s.Width() / 4,
                       inputField.second - inputField.first - S(4));
      },
      20))
      << Save(mEditorPage, "monitor-editor-folders");
  Save(mEditorPage, "monitor-editor-folders");
}

// On the next pages the PDF profile, chosen through the profile's Add button.
void MonitorProgramRoadTest::OpenProfileChooser(const Step&) {
  MonitorInput::Focus(mEditor);
  ClickFirstPage(mEditor);
  for (int down = 0; down < 3; ++down) MonitorInput::Key("Down");
  // The Action Lists and PDF Profile page: the green Add buttons of the action lists and of the
  // profile, one below the other.
  std::vector<std::pair<int, int>> adds;
  EXPECT_TRUE(WaitForShot(
      mEditor, mEditorPage,
      [&](const Shot& s) {
        adds = GreenBadges(s);
        return adds.size() == 2 && adds[1].second > adds[0].second + S(50);
      },
      20))
      << Save(mEditorPage, "monitor-editor-profiles");
  ASSERT_GE(adds.size(), 2u);
  mProfileAdd = adds[1];
  MonitorInput::ClickAt(mEditor, adds[1].first, adds[1].second);
  mWindow = WaitShown("Selected PDF Profile", false, 30);
  ASSERT_NE(0u, mWindow) << MonitorOnDisplay::ShownTitles();
}

// With a profile the hot folder is configured correctly: the status line's mark turns green.
void MonitorProgramRoadTest::ChooseProfile(const Step& step) {
  EXPECT_TRUE(AnswerChooser(mWindow, "Selected PDF Profile",
                            qxroad::ResourcePath("PDF Profiles/Maximum PDF 1.4.qxprofile"), step.shot))
      << MonitorOnDisplay::ShownTitles();
  const auto add = mProfileAdd;
  EXPECT_TRUE(WaitForShot(
      mEditor, mEditorPage,
      [&](const Shot& s) {
        const auto green = GreenBadges(s);
        return std::any_of(green.begin(), green.end(), [&](const std::pair<int, int>& badge) {
          return badge.first < S(40) && badge.second > add.second + S(100);
        });
      },
      20))
      << Save(mEditorPage, "monitor-editor-profile");
  Save(mEditorPage, "monitor-editor-profile");
  CheckLayout("the editor with its PDF profile");
}

// Back on General the hot folder enabled; then OK (the button left of Cancel) sends the hot folder
// to the server. The folders of the basic setup do not exist yet: the editor asks about them.
void MonitorProgramRoadTest::OpenMissingFolders(const Step&) {
  Shot& page = mEditorPage;
  // "Enable hot folder", the check box below the description at the left of the page.
  const std::vector<std::pair<int, int>> fields = ShowGeneralPage();
  ASSERT_EQ(2u, fields.size());
  // The box stands a little right of the navigation tree, whose white reaches down the left.
  int treeRight = S(10);
  while (treeRight < page.Width() && page.IsWhite(treeRight, page.Height() * 3 / 4)) ++treeRight;
  const int boxColumn = treeRight + S(31);
  std::pair<int, int> box{0, 0};
  for (const auto& run : WhiteRunsDown(page, boxColumn, fields[1].second + S(10), page.Height() - S(100), S(8)))
    if (run.second - run.first < S(20)) box = run;
  ASSERT_NE(0, box.first) << Save(page, "monitor-editor-general");
  const int boxRow = (box.first + box.second) / 2;
  MonitorInput::ClickAt(mEditor, boxColumn, boxRow);
  // Checked, the box fills with colour; its tick is white and may cross any one pixel of it, so
  // the box is judged by the white share of its middle.
  const auto mostlyColoured = [&](const Shot& s) {
    int white = 0;
    const int side = 2 * S(4) + 1;
    for (int y = boxRow - S(4); y <= boxRow + S(4); ++y)
      for (int x = boxColumn - S(4); x <= boxColumn + S(4); ++x) white += s.IsWhite(x, y) ? 1 : 0;
    return white < side * side / 2;
  };
  EXPECT_TRUE(WaitForShot(mEditor, page, mostlyColoured, 20)) << Save(page, "monitor-editor-general");
  Save(page, "monitor-editor-general");
  EXPECT_TRUE(ClickBottomButton(mEditor, page, 1)) << Save(page, "monitor-editor-general");
  mWindow = WaitShown("Missing Folders", false, 30);
  ASSERT_NE(0u, mWindow) << MonitorOnDisplay::ShownTitles();
}

// Yes (its default button) creates the folders, and the editor closes.
void MonitorProgramRoadTest::AnswerMissingFolders(const Step&) {
  AnswerWithReturn("Missing Folders");
  EXPECT_TRUE(Server::WaitFor([&] { return fs::is_directory(mNewBase + "/Input Folder"); }, 30)) << mNewBase;
  EXPECT_TRUE(WaitGone(kEditorTitle, true)) << MonitorOnDisplay::ShownTitles() << ReadFile(mErrors);
}

// The server has the new hot folder and the list shows it below the first.
void MonitorProgramRoadTest::CheckNewHotFolderListed(const Step&) {
  EXPECT_TRUE(Server::WaitFor([&] { return ServerHotFolders() == 2; }, 60)) << ServerHotFolders();
  // The list is read only once it shows the first hot folder's row where it was: until the main
  // window has drawn again where the editor and its question were, its shot still shows them,
  // and their lines can pass for two rows.
  const auto demoRow = mDemoRow;
  std::pair<int, int> newRow{0, 0};
  EXPECT_TRUE(WaitForShot(mMain, mMainShot, [&](const Shot& s) {
    newRow = {0, 0};
    const auto bands = HotFolderRows(s);
    if (bands.size() != 2) return false;
    bool demoThere = false;
    for (const auto& band : bands) {
      if (std::abs(band.first - demoRow.first) <= S(2) && std::abs(band.second - demoRow.second) <= S(2))
        demoThere = true;
      else if (band.second <= demoRow.first || band.first >= demoRow.second)
        newRow = band;
    }
    return demoThere && newRow.second != 0;
  })) << Save(mMainShot, "monitor-hot-folders-new");
  Save(mMainShot, "monitor-hot-folders-new");
  mNewRow = newRow;
  mListBody = LongestWhiteRun(mMainShot, mMainShot.Height() / 3);
}

// A PDF of many pages dropped into the new hot folder's input folder: the progress view (Progress
// > Show Progress, Ctrl+2) shows the job while it runs, and a screen reader reads its row.
void MonitorProgramRoadTest::ShowProgressOfADroppedJob(const Step&) {
  mWindow = mMain;
  MonitorInput::Focus(mMain);
  MonitorInput::Key("ctrl+2");
  EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown("Quarrix Server - Progress") == mMain; }, 30))
      << MonitorOnDisplay::ShownTitles();
  // Written aside and moved in whole, so the job starts as soon as the server sees the file.
  const std::string aside = mRoot + "/" + kJobName;
  std::ofstream(aside, std::ios::binary) << lptest::MinimalPdf(std::vector<lptest::PageSize>(kPages, lptest::kA4));
  std::error_code moved;
  fs::rename(aside, mNewBase + "/Input Folder/" + kJobName, moved);
  ASSERT_FALSE(moved) << moved.message();
}

void MonitorProgramRoadTest::CheckProgress(const Step&) {
  Shot progress;
  // The job's row, the band below the list's header, shows text in every column of the header
  // (the job, its hot folder, its step, its progress and what it does) while the job runs.
  std::vector<int> edges;
  int shots = 0, listShots = 0, rowShots = 0;
  EXPECT_TRUE(WaitForShot(
      mMain, progress,
      [&](const Shot& s) {
        ++shots;
        const auto body = LongestWhiteRun(s, s.Height() / 2);
        if (body.second - body.first < s.Width() / 2) return false;
        ++listShots;
        const auto bands = RowBands(s, body.first, body.second, s.Height() / 12, s.Height() / 2);
        if (bands.size() < 2) return false;
        ++rowShots;
        edges = ColumnLines(s, body.first, body.second, bands[0]);
        if (edges.size() < kProgressColumns) return false;
        for (size_t column = 0; column < kProgressColumns; ++column) {
          const int left = column == 0 ? body.first : edges[column - 1] + 1;
          if (!s.Drawn(left, bands[1].first, edges[column] - left, bands[1].second - bands[1].first)) return false;
        }
        return true;
      },
      120))
      << Save(progress, "monitor-progress-job-failed") << " " << edges.size() << " columns; " << shots << " shots, "
      << listShots << " with the list, " << rowShots << " with a row; " << Listing(Outcomes(kNewName))
      << "\nthe monitor's calls since the view opened:\n"
      << ProgressCalls(mDebugLog) << MonitorOnDisplay::ShownTitles();
  Save(progress, "monitor-progress-job");
  CheckLayout("the progress view");
}

// Once the job's files reach the outcome folders (every folder but the input folder), the history
// view (History > Show History, Ctrl+3) shows it in every column.
void MonitorProgramRoadTest::ShowHistory(const Step&) {
  mWindow = mMain;
  const auto outcomes = [&] {
    auto found = Outcomes(kNewName);
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](const std::string& file) { return file.rfind("Input Folder/", 0) == 0; }),
                found.end());
    return found;
  };
  EXPECT_TRUE(Server::WaitFor([&] { return !outcomes().empty(); }, 120)) << Listing(Outcomes(kNewName));
  MonitorInput::Focus(mMain);
  MonitorInput::Key("ctrl+3");
  EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown("Quarrix Server - History") == mMain; }, 30))
      << MonitorOnDisplay::ShownTitles();
}

void MonitorProgramRoadTest::CheckHistory(const Step&) {
  Shot history;
  std::pair<int, int> body;
  std::vector<std::pair<int, int>> jobs;
  std::vector<int> edges;
  // The header (the first band) shows its columns' titles between the lines that part them; the
  // job's row (the last band) shows text in each of them but the special events, of which the
  // job had none.
  const auto columnDrawn = [&](const Shot& s, size_t column, const std::pair<int, int>& band) {
    const int left = column == 0 ? body.first : edges[column - 1] + 1;
    return s.Drawn(left, band.first, edges[column] - left, band.second - band.first);
  };
  // A busy machine draws the row a while after it shows the band: the shot is taken again until
  // the row is whole or the time is up.
  const bool logged = WaitForShot(
      mMain, history,
      [&](const Shot& s) {
        // Half-way down, below the few rows, the list's body is white across.
        body = LongestWhiteRun(s, s.Height() / 2);
        if (body.second - body.first < s.Width() / 2) return false;
        jobs = RowBands(s, body.first, body.second, s.Height() / 12, s.Height() / 2);
        if (jobs.size() < 2) return false;
        edges = ColumnLines(s, body.first, body.second, jobs[0]);
        // The columns start as wide as their titles (with the sort arrow's room) and values,
        // wider together than the view: the last shown is cut at the list's right end, which
        // is then its right line, and the rest lies beyond the horizontal scroll bar.
        if (!edges.empty() && edges.back() < body.second - 1) edges.push_back(body.second);
        if (edges.size() + 1 < kHistoryColumns) return false;
        for (size_t column = 0; column < std::min(edges.size(), kHistoryColumns); ++column)
          if (!columnDrawn(s, column, jobs[0]) ||
              (column + 1 < kHistoryColumns && !columnDrawn(s, column, jobs.back())))
            return false;
        return true;
      },
      120);
  Save(history, "monitor-history");
  std::string found;
  for (const int edge : edges) found += " " + std::to_string(edge);
  EXPECT_TRUE(logged) << "no whole job row in the history view: " << jobs.size() << " bands, column lines at"
                      << found;
  // The view's filter (the job's name beginning with a text) and its value field are checked
  // with the view.
  CheckLayout("the history view with its name filter");
}

// The statistics of the history (History > Show Statistics, Ctrl+I); OK closes them.
void MonitorProgramRoadTest::OpenStatistics(const Step&) {
  MonitorInput::Focus(mMain);
  MonitorInput::Key("ctrl+i");
  mWindow = WaitShown("Statistics", true, 30);
  ASSERT_NE(0u, mWindow) << MonitorOnDisplay::ShownTitles();
}

void MonitorProgramRoadTest::CheckStatistics(const Step&) {
  int row = 0;
  EXPECT_TRUE(WaitForShot(
      mWindow, mWindowShot, [&](const Shot& s) { return BottomLabels(s, &row).size() == 1; }, 20))
      << Save(mWindowShot, "monitor-statistics");
  Save(mWindowShot, "monitor-statistics");
  ExpectFitsTheScreen(mWindow, "statistics");
  CheckLayout("the statistics");
}

void MonitorProgramRoadTest::CloseStatistics(const Step&) {
  // A click or key that a busy display took before the window had settled is missed, as a user
  // sees when the window stays: the user clicks OK again, or presses Return, which OK answers
  // as the default button.
  bool gone = false;
  for (int attempt = 0; attempt < 3 && !gone; ++attempt) {
    MonitorInput::Focus(mWindow);
    EXPECT_TRUE(ClickBottomButton(mWindow, mWindowShot, 0));
    if (WaitGone("Statistics", true, 10)) {
      gone = true;
    } else {
      MonitorInput::Focus(mWindow);
      MonitorInput::Key("Return");
      gone = WaitGone("Statistics", true, 20);
    }
  }
  if (!gone) {
    ADD_FAILURE() << "the statistics stay: " << MonitorOnDisplay::ShownTitles() << "; see "
                  << SaveScreen("monitor-statistics-stays-on-screen");
  }
}

// Export (Hot Folder > Export..., Ctrl+S) of the new hot folder, selected in the list, into a
// file the user names.
void MonitorProgramRoadTest::OpenExport(const Step&) {
  MonitorInput::Focus(mMain);
  MonitorInput::Key("ctrl+1");
  EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown("Quarrix Server - Hot Folders") == mMain; }, 30))
      << MonitorOnDisplay::ShownTitles();
  const int rowMiddle = (mNewRow.first + mNewRow.second) / 2;
  MonitorInput::ClickAt(mMain, mListBody.first + S(150), rowMiddle);
  // The selected row shows in the selection's colour (not white) under its name.
  EXPECT_TRUE(WaitForShot(
      mMain, mMainShot, [&](const Shot& s) { return !s.IsWhite(mListBody.first + S(200), rowMiddle); }, 20))
      << Save(mMainShot, "monitor-hot-folders-selected");
  // As with the statistics: a key that a busy display took before the window had settled is
  // missed, and the user presses it again. The export question is modal, so a second press
  // while it comes up opens no second one.
  for (int attempt = 0; attempt < 3 && mWindow == 0; ++attempt) {
    if (attempt > 0) {
      MonitorInput::Focus(mMain);
      MonitorInput::ClickAt(mMain, mListBody.first + S(150), rowMiddle);
    }
    MonitorInput::Key("ctrl+s");
    mWindow = WaitShown("Export Hot Folder", false, 30);
  }
  if (mWindow == 0) {
    FAIL() << "no export question: " << MonitorOnDisplay::ShownTitles() << "; see "
           << SaveScreen("monitor-export-missing-on-screen");
  }
}

// The name field holds the proposed name, selected: the path typed replaces it.
void MonitorProgramRoadTest::AnswerExport(const Step&) {
  MonitorInput::Focus(mWindow);
  MonitorInput::Key("ctrl+a");
  MonitorInput::Type(mExported);
  MonitorInput::Key("Return");
  EXPECT_TRUE(WaitGone("Export Hot Folder")) << MonitorOnDisplay::ShownTitles();
  EXPECT_TRUE(Server::WaitFor([&] { return fs::exists(mExported); }, 30)) << mExported;
}

// Delete in the list removes the selected hot folder once the user confirms: its row goes, and
// so does its definition on the server.
void MonitorProgramRoadTest::OpenRemove(const Step&) {
  MonitorInput::Focus(mMain);
  MonitorInput::ClickAt(mMain, mListBody.first + S(150), (mNewRow.first + mNewRow.second) / 2);
  MonitorInput::Key("Delete");
  mWindow = WaitShown("Remove Hot Folder(s)", false, 30);
  ASSERT_NE(0u, mWindow) << MonitorOnDisplay::ShownTitles();
}

void MonitorProgramRoadTest::AnswerRemove(const Step&) {
  AnswerWithReturn("Remove Hot Folder(s)");
  EXPECT_TRUE(WaitForShot(mMain, mMainShot, [&](const Shot& s) { return HotFolderRows(s).size() == 1; }))
      << Save(mMainShot, "monitor-hot-folders-removed");
  EXPECT_TRUE(Server::WaitFor([&] { return ServerHotFolders() == 1; }, 60)) << ServerHotFolders();
}

// Import (Hot Folder > Import..., Ctrl+O) of the exported file brings the hot folder back
// through the import wizard.
void MonitorProgramRoadTest::OpenImportChooser(const Step&) {
  MonitorInput::Focus(mMain);
  MonitorInput::Key("ctrl+o");
  mWindow = WaitShown("Select Hot Folder For Import", false, 30);
  ASSERT_NE(0u, mWindow) << MonitorOnDisplay::ShownTitles();
}

void MonitorProgramRoadTest::ChooseExported(const Step& step) {
  EXPECT_TRUE(AnswerChooser(mWindow, "Select Hot Folder For Import", mExported, step.shot))
      << MonitorOnDisplay::ShownTitles();
}

// The wizard's resource location, resources and folders pages, then its last page, which opens
// the imported hot folder in the editor.
void MonitorProgramRoadTest::OpenImportWizard(const Step&) {
  const std::string wizardTitle = "Import Hot Folder: Importing ";
  mWizardPages = {{wizardTitle + kNewName, "monitor-import-resource-location"},
                  {wizardTitle + kNewName + " Resources", "monitor-import-resources"},
                  {wizardTitle + kNewName + " Folders", "monitor-import-folders"},
                  {"Import Hot Folder", "monitor-import-done"}};
  mWindow = WaitShown(mWizardPages.front().first, false, 30);
  ASSERT_NE(0u, mWindow) << MonitorOnDisplay::ShownTitles();
}

// Each page is shot and checked; Next (Import on the folders page) stands left of Cancel and
// leads to the next, and the last page is left showing.
void MonitorProgramRoadTest::CheckImportWizardPages(const Step&) {
  const auto labelsAt = [&](const Shot& s) {
    int row = 0;
    return BottomLabels(s, &row);
  };
  for (const auto& wizardPage : mWizardPages) {
    const bool first = &wizardPage == &mWizardPages.front();
    const bool last = &wizardPage == &mWizardPages.back();
    const unsigned long wizard = WaitShown(wizardPage.first, false, 30);
    ASSERT_NE(0u, wizard) << MonitorOnDisplay::ShownTitles();
    mWindow = wizard;
    Shot& wizardShot = mWindowShot;
    // The page is drawn when the buttons show their labels (Cancel is disabled on the last).
    const size_t labels = last ? 1 : 2;
    const size_t wanted = first ? 1 : labels;
    EXPECT_TRUE(WaitForShot(
        wizard, wizardShot,
        [&](const Shot& s) {
          const auto shown = labelsAt(s);
          // The importing page before the last has the same title, and only Cancel enabled; the last
          // has only OK, left of the disabled Cancel.
          if (last && (shown.size() != 1 || shown[0].second > s.Width() - S(80))) return false;
          // The first page shows the fields of its two choices.
          if (first && WhiteRunsDown(s, s.Width() / 2, 0, s.Height(), S(15)).size() != 2) return false;
          return shown.size() >= wanted && s.Drawn(0, 0, s.Width(), s.Height() / 2);
        },
        30))
        << Save(wizardShot, wizardPage.second);
    Save(wizardShot, wizardPage.second);
    ExpectFitsTheScreen(wizard, wizardPage.second);
    CheckLayout("the import wizard's page " + wizardPage.first);
    CheckAccessibility("the import wizard's page " + wizardPage.first, wizard);
    if (first) {
      // The export names no folder for the hot folder's resources: the user types one into the
      // field of the chosen choice (the second, only missing resources), and Next is enabled.
      const auto resourceFields = WhiteRunsDown(wizardShot, wizardShot.Width() / 2, 0, wizardShot.Height(), S(15));
      ASSERT_EQ(2u, resourceFields.size()) << wizardPage.second;
      MonitorInput::Focus(wizard);
      MonitorInput::ClickAt(wizard, wizardShot.Width() / 2, (resourceFields[1].first + resourceFields[1].second) / 2);
      MonitorInput::Type(mRoot + "/resources");
      MonitorInput::Key("Tab");
      EXPECT_TRUE(WaitForShot(
          wizard, wizardShot, [&](const Shot& s) { return LabelsShown(s) >= 2; }, 20))
          << Save(wizardShot, wizardPage.second);
      Save(wizardShot, wizardPage.second);
    }
    if (last) break;
    MonitorInput::Focus(wizard);
    EXPECT_TRUE(ClickBottomButton(wizard, wizardShot, labels - 1)) << wizardPage.second;
    EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown(wizardPage.first) != wizard; }, 30))
        << wizardPage.second << " " << MonitorOnDisplay::ShownTitles();
  }
}

// OK on the last page, the only enabled button.
void MonitorProgramRoadTest::FinishImportWizard(const Step&) {
  const auto& done = mWizardPages.back();
  MonitorInput::Focus(mWindow);
  EXPECT_TRUE(ClickBottomButton(mWindow, mWindowShot, 0)) << done.second;
  EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown(done.first) != mWindow; }, 30))
      << done.second << " " << MonitorOnDisplay::ShownTitles();
}

// The imported hot folder in the editor, where OK sends it: the server and the list have it again.
void MonitorProgramRoadTest::OpenImportedEditor(const Step&) {
  mWindow = WaitShown(std::string(kEditorTitle) + kNewName, false, 30);
  ASSERT_NE(0u, mWindow) << MonitorOnDisplay::ShownTitles();
}

void MonitorProgramRoadTest::CheckImportedEditor(const Step&) {
  EXPECT_TRUE(WaitForShot(
      mWindow, mWindowShot, [&](const Shot& s) { return LabelsShown(s) >= 2; }, 20));
  Save(mWindowShot, "monitor-import-editor");
  CheckLayout("the editor of the imported hot folder");
}

void MonitorProgramRoadTest::SendImportedEditor(const Step&) {
  MonitorInput::Focus(mWindow);
  EXPECT_TRUE(ClickBottomButton(mWindow, mWindowShot, 1));
  EXPECT_TRUE(WaitGone(kEditorTitle, true)) << MonitorOnDisplay::ShownTitles();
  EXPECT_TRUE(Server::WaitFor([&] { return ServerHotFolders() == 2; }, 60)) << ServerHotFolders();
  EXPECT_TRUE(WaitForShot(mMain, mMainShot, [&](const Shot& s) { return HotFolderRows(s).size() == 2; }))
      << Save(mMainShot, "monitor-hot-folders-imported");
  Save(mMainShot, "monitor-hot-folders-imported");
}

// The about box (Help > About Corvane Quarrix Server): each of its tabs (About, Copyrights,
// Support Info), chosen by a click on its title; OK closes it. On the small screen the tabs take
// the whole box: its picture gives way.
void MonitorProgramRoadTest::OpenAbout(const Step&) {
  MonitorInput::Focus(mMain);
  MonitorInput::Key("alt+l");
  MonitorInput::Key("a");
  mWindow = WaitShown("About ", true, 30);
  ASSERT_NE(0u, mWindow) << MonitorOnDisplay::ShownTitles();
}

void MonitorProgramRoadTest::CheckAboutTabs(const Step&) {
  const unsigned long about = mWindow;
  Shot& aboutShot = mWindowShot;
  // The tab titles: the first row of the right part that shows three words apart.
  std::vector<std::pair<int, int>> titles;
  int titleRow = 0;
  // Only a settled box is read: on a busy display a box still drawing can show a lower row
  // of three words first, and the clicks would miss the tabs.
  Shot settled;
  const auto tabsShown = [&](const Shot& s) {
    const bool same = s.SameAs(settled);
    settled.Reset(cairo_surface_reference(s.Get()));
    if (!same) return false;
    for (int y = 0; y < s.Height() / 2; ++y) {
      titles = DarkRuns(s, y, y + S(12), mRoad == Road::kSmallScreen ? 0 : s.Width() / 3, s.Width(), S(14));
      if (titles.size() == 3) {
        titleRow = y + S(6);
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(WaitForShot(about, aboutShot, tabsShown, 20)) << Save(aboutShot, "monitor-about-0");
  ExpectFitsTheScreen(about, "about box");
  const std::vector<std::string> tabNames{"about", "copyrights", "support-info"};
  for (size_t tab = 0; tab < tabNames.size() && titles.size() == 3; ++tab) {
    Shot before(cairo_surface_reference(aboutShot.Get()));
    if (tab > 0) {
      MonitorInput::ClickAt(about, (titles[tab].first + titles[tab].second) / 2, titleRow);
      EXPECT_TRUE(WaitForShot(
          about, aboutShot, [&](const Shot& s) { return !s.SameAs(before); }, 20))
          << tabNames[tab] << " at " << (titles[tab].first + titles[tab].second) / 2 << "," << titleRow << " "
          << SaveScreen("monitor-about-" + tabNames[tab] + "-on-screen");
    }
    Save(aboutShot, "monitor-about-" + tabNames[tab]);
    CheckLayout("the about box's tab " + tabNames[tab]);
    CheckAccessibility("the about box's tab " + tabNames[tab], about);
  }
}

void MonitorProgramRoadTest::CloseAbout(const Step&) {
  MonitorInput::Focus(mWindow);
  EXPECT_TRUE(ClickBottomButton(mWindow, mWindowShot, 0)) << Save(mWindowShot, "monitor-about-support-info");
  EXPECT_TRUE(WaitGone("About ", true)) << MonitorOnDisplay::ShownTitles();
}

// Closing the main window quits the monitor: it asks about the watchdog, the user keeps the
// server running, and the program ends cleanly.
void MonitorProgramRoadTest::QuitMainWindow(const Step&) {
  PGtkTestScreen::AskToClose(mMain);
  mWindow = WaitShown(kQuitWatchdogTitle, false, 30);
}

void MonitorProgramRoadTest::ShootQuitQuestion(const Step& step) {
  if (mWindow != 0) ShootQuestion(step);
}

void MonitorProgramRoadTest::KeepTheServerRunning(const Step&) {
  if (mWindow != 0) PGtkTestScreen::AskToClose(mWindow);
  EXPECT_EQ(0, mMonitor->Program().WaitForExit(60000)) << MonitorOnDisplay::ShownTitles() << ReadFile(mErrors);
  const std::string said = ReadFile(mErrors);
  EXPECT_EQ(std::string::npos, said.find("-WARNING")) << said;
  EXPECT_EQ(std::string::npos, said.find("-CRITICAL")) << said;
}

}  // namespace
