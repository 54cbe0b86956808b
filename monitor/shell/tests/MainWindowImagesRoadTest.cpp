// The real monitor program on the test display shows its images: the view tabs, the tool row's
// buttons and, in the progress view, the status light; a click on a tab switches the view.
#include <sys/stat.h>

#include <cairo.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DisplayClick.h"
#include "MonitorOnDisplay.h"
#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/testing/PGtkTestScreen.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

// Colours of the monitor's pictures: the accent edge of the chosen view tab, the green of the
// "new" button's badge, the amber of the lock, and the two status lights.
constexpr uint32_t kAccent = 0x2E80C2;
constexpr uint32_t kBadgeGreen = 0x339E55;
constexpr uint32_t kAmber = 0xEDA11A;
constexpr uint32_t kLightGreen = 0x40CC59;
constexpr uint32_t kLightRed = 0xF24033;
const char* const kQuickStartTitle = "Corvane Quarrix Server Documentation";

class MainWindowImagesRoadTest : public qxroad::ServerRoadTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
    ServerRoadTest::SetUp();
  }
};

struct Box {
  int left, top, right, bottom;  // right and bottom exclusive
};

uint32_t PixelAt(cairo_surface_t* shot, int x, int y) {
  const unsigned char* row =
      cairo_image_surface_get_data(shot) + static_cast<size_t>(y) * cairo_image_surface_get_stride(shot);
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

bool Near(uint32_t pixel, uint32_t colour) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) > 3)
      return false;
  }
  return true;
}

Box Clip(cairo_surface_t* shot, Box box) {
  box.left = std::max(0, box.left);
  box.top = std::max(0, box.top);
  box.right = std::min(cairo_image_surface_get_width(shot), box.right);
  box.bottom = std::min(cairo_image_surface_get_height(shot), box.bottom);
  return box;
}

int CountNear(cairo_surface_t* shot, Box box, uint32_t colour) {
  box = Clip(shot, box);
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) count += Near(PixelAt(shot, x, y), colour) ? 1 : 0;
  return count;
}

// Pixels of the box that differ from its top-left pixel, the background around a picture.
int CountDrawn(cairo_surface_t* shot, Box box) {
  box = Clip(shot, box);
  const uint32_t background = PixelAt(shot, box.left, box.top);
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) count += PixelAt(shot, x, y) != background ? 1 : 0;
  return count;
}

// The box that holds every pixel of the colour within the search box; empty when none does.
Box Find(cairo_surface_t* shot, Box search, uint32_t colour) {
  search = Clip(shot, search);
  Box found{search.right, search.bottom, 0, 0};
  for (int y = search.top; y < search.bottom; ++y) {
    for (int x = search.left; x < search.right; ++x) {
      if (!Near(PixelAt(shot, x, y), colour)) continue;
      found = Box{std::min(found.left, x), std::min(found.top, y), std::max(found.right, x + 1),
                  std::max(found.bottom, y + 1)};
    }
  }
  return found;
}

cairo_surface_t* ShotWhen(unsigned long window, const std::function<bool(cairo_surface_t*)>& shows) {
  cairo_surface_t* shot = nullptr;
  qxroad::Server::WaitFor(
      [&] {
        if (shot != nullptr) cairo_surface_destroy(shot);
        shot = PGtkTestScreen::Grab(window);
        return shot != nullptr && shows(shot);
      },
      30);
  return shot;
}

void Save(cairo_surface_t* shot, const char* name) {
  mkdir(QX_SCREENSHOT_DIR, 0755);
  cairo_surface_write_to_png(shot, (std::string(QX_SCREENSHOT_DIR) + "/" + name).c_str());
}

TEST_F(MainWindowImagesRoadTest, TheTabsToolRowAndStatusLightShowTheirPictures) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  MonitorOnDisplay monitor({"-ds"});
  std::string line;
  ASSERT_TRUE(monitor.WaitForLine("GQXMUMain::InitializeApplication done", line)) << MonitorOnDisplay::ShownTitles();
  const unsigned long window = monitor.WaitForMainWindow();
  ASSERT_NE(0u, window) << MonitorOnDisplay::ShownTitles();
  // A first start offers the quick-start guide over the main window; the user closes the offer.
  qxroad::Server::WaitFor([] { return PGtkTestScreen::FindShown(kQuickStartTitle) != 0; }, 15);
  if (const unsigned long offer = PGtkTestScreen::FindShown(kQuickStartTitle)) PGtkTestScreen::AskToClose(offer);
  ASSERT_TRUE(qxroad::Server::WaitFor([] { return PGtkTestScreen::FindShown(kQuickStartTitle) == 0; }, 30));

  // The window carries the program's icon in its sizes, and no title shows a text's key.
  std::vector<int> icons;
  EXPECT_TRUE(qxroad::Server::WaitFor([&] { return (icons = WindowIconSizes(window)).size() >= 3; }, 30));
  for (int size : {16, 32, 48}) EXPECT_NE(icons.end(), std::find(icons.begin(), icons.end(), size)) << size;
  const std::string titles = MonitorOnDisplay::ShownTitles();
  for (const char* kind : {"/wind/", "/menu/", "/supp/"}) EXPECT_EQ(std::string::npos, titles.find(kind)) << titles;

  // The tab strip runs down the window's left edge; the chosen tab (hot folders) carries the
  // accent edge, whose top gives the strip's place.
  // Left of the tool row's first button (the row begins after a spacer as wide as the strip).
  const Box strip{0, 0, 40, 100000};
  cairo_surface_t* shot = ShotWhen(window, [&](cairo_surface_t* s) { return CountNear(s, strip, kAccent) > 100; });
  ASSERT_NE(nullptr, shot);
  Save(shot, "monitor-hot-folders-view.png");
  const Box edge = Find(shot, strip, kAccent);
  ASSERT_LT(edge.left, edge.right) << "no chosen view tab";
  const int tabLeft = edge.left;
  const int tabTop = edge.top;
  EXPECT_GE(edge.bottom - edge.top, 60) << "the chosen tab is 64 pixels high";
  // The two other tabs below it show their pictures.
  for (int tab = 1; tab < 3; ++tab) {
    EXPECT_GT(CountDrawn(shot, Box{tabLeft + 4, tabTop + 64 * tab + 4, tabLeft + 30, tabTop + 64 * tab + 60}), 100)
        << "tab " << tab;
  }
  // The tool row above the view: the buttons of the hot folder view ("new" with its green badge)
  // and the lock button at its right.
  const Box toolRow{tabLeft + 30, 0, cairo_image_surface_get_width(shot), tabTop};
  EXPECT_GT(CountNear(shot, toolRow, kBadgeGreen), 20);
  EXPECT_GT(CountNear(shot, toolRow, kAmber), 20);
  cairo_surface_destroy(shot);

  // A click on the second tab shows the progress view with its status light beside the status
  // text.
  ClickOnDisplay(window, tabLeft + 16, tabTop + 64 + 32);
  ASSERT_TRUE(Server::WaitFor([] { return PGtkTestScreen::FindShown("Quarrix Server - Progress") != 0; }, 30))
      << MonitorOnDisplay::ShownTitles();
  const Box view{tabLeft + 30, tabTop, 100000, 100000};
  shot = ShotWhen(
      window, [&](cairo_surface_t* s) { return CountNear(s, view, kLightGreen) + CountNear(s, view, kLightRed) > 20; });
  ASSERT_NE(nullptr, shot);
  Save(shot, "monitor-progress-view.png");
  EXPECT_GT(CountNear(shot, view, kLightGreen) + CountNear(shot, view, kLightRed), 20) << "no status light";
  const Box movedEdge = Find(shot, Box{tabLeft, tabTop - 2, tabLeft + 5, 100000}, kAccent);
  EXPECT_GE(movedEdge.top, tabTop + 60) << "the chosen tab is the second one now";
  cairo_surface_destroy(shot);

  kill(monitor.Program().GetPid(), SIGTERM);
  EXPECT_TRUE(monitor.WaitForLine("GQXMUMain::FinalizeApplication done", line));
  EXPECT_EQ(0, monitor.Program().WaitForExit(30000));
}

}  // namespace
