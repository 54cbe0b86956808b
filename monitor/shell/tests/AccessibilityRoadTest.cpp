// What a screen reader reads of the real monitor program's windows, beside a whole server of the
// test's own: the program on the test display with the accessibility bus of a desktop session,
// read through AT-SPI as a screen reader reads it. Each window's first focus has a role and a
// name, nothing the keyboard reaches is unnamed, the lists expose their rows with the words they
// show (the server's hot folder by its name, non-ASCII letters as they stand) and which row is
// selected, the page lists say which page is chosen, the about box's addresses are links that Tab
// reaches, and menu commands are menu items.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MonitorInput.h"
#include "MonitorOnDisplay.h"
#include "gui/gtk/testing/PGtkTestAccessibility.h"
#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/testing/PGtkTestScreen.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

namespace a11y = PGtkTestAccessibility;

// The server's hot folder: its name reaches the screen reader as it stands.
const char* const kHotFolder = "Dëmo€";

const std::vector<std::string> kListRoles{"table", "list", "tree", "tree table", "page tab list"};
const std::vector<std::string> kPageListRoles{"list", "page tab list", "tree"};

class AccessibilityRoadTest : public qxroad::ServerRoadTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
    // The session's buses come before the server's root, so that they are no processes of it.
    mSession = std::make_unique<a11y::Session>();
    ASSERT_TRUE(mSession->IsReady()) << mSession->GetError();
    ServerRoadTest::SetUp();
  }
  void TearDown() override {
    ServerRoadTest::TearDown();
    mSession.reset();
  }

  static unsigned long WaitShown(const std::string& title, bool prefix) {
    unsigned long window = 0;
    Server::WaitFor([&] { return (window = PGtkTestScreen::FindShown(title, prefix)) != 0; }, 30);
    return window;
  }

  std::unique_ptr<a11y::Session> mSession;
};

// What every window shows a screen reader (see a11y::Faults).
void ExpectReadable(const a11y::Reading& reading, const std::string& what) {
  const std::vector<std::string> faults = a11y::Faults(reading);
  std::string listed;
  for (const std::string& fault : faults) listed += "  " + fault + "\n";
  EXPECT_TRUE(faults.empty()) << what << ":\n" << listed << a11y::Describe(reading);
}

// A page list (the editor's, the preferences') says which page is shown.
void ExpectPageList(const a11y::Reading& reading, const std::string& what) {
  const a11y::List* pages = a11y::FindList(reading, kPageListRoles);
  ASSERT_NE(nullptr, pages) << what << ":\n" << a11y::Describe(reading);
  EXPECT_GT(pages->rows.size(), 1u) << what << ":\n" << a11y::Describe(reading);
  EXPECT_EQ(1, std::count_if(pages->rows.begin(), pages->rows.end(), [](const a11y::Row& row) { return row.selected; }))
      << what << ":\n"
      << a11y::Describe(reading);
}

TEST_F(AccessibilityRoadTest, AScreenReaderReadsEveryWindowOfTheMonitorProgram) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder(kHotFolder);
  MonitorOnDisplay monitor({"-ds", "-w", std::to_string(mWatchdogPort)});
  const unsigned long main = monitor.WaitForMainWindow();
  ASSERT_NE(0u, main) << MonitorOnDisplay::ShownTitles();
  const pid_t program = monitor.Program().GetPid();
  // A new user is offered the documentation at the first start; the user closes the offer.
  const unsigned long offer = WaitShown("Corvane Quarrix Server Documentation", false);
  ASSERT_NE(0u, offer) << MonitorOnDisplay::ShownTitles();
  PGtkTestScreen::AskToClose(offer);
  ASSERT_TRUE(
      Server::WaitFor([&] { return PGtkTestScreen::FindShown("Corvane Quarrix Server Documentation") == 0; }, 30));

  // The hot folder list: a table whose row for the server's hot folder reads its name; a click on
  // the row selects it, and the screen reader hears so.
  MonitorInput::Focus(main);
  a11y::Reading reading;
  const a11y::List* hotFolders = nullptr;
  Server::WaitFor(
      [&] {
        reading = a11y::ReadWindow(program, "Quarrix Server - Hot Folders", 5);
        return (hotFolders = a11y::FindList(reading, {"table"}, kHotFolder)) != nullptr;
      },
      30);
  ExpectReadable(reading, "the hot folders view");
  ASSERT_NE(nullptr, hotFolders) << a11y::Describe(reading);
  a11y::Row demo;
  for (const a11y::Row& row : hotFolders->rows) {
    if (std::find(row.cells.begin(), row.cells.end(), kHotFolder) != row.cells.end()) demo = row;
  }
  ASSERT_FALSE(demo.cells.empty()) << "no cell reads \"" << kHotFolder << "\" as it stands\n"
                                   << a11y::Describe(reading);
  EXPECT_EQ("table row", demo.role);
  EXPECT_NE(std::string::npos, demo.name.find(kHotFolder)) << demo.name;
  ASSERT_GT(demo.width, 0) << a11y::Describe(reading);
  MonitorInput::ClickAt(MonitorInput::ScreenWindow(), demo.x + demo.width / 2, demo.y + demo.height / 2);
  const auto demoSelected = [&] {
    reading = a11y::ReadWindow(program, "Quarrix Server - Hot Folders", 5);
    const a11y::List* list = a11y::FindList(reading, {"table"}, kHotFolder);
    if (list == nullptr) return false;
    for (const a11y::Row& row : list->rows)
      if (row.selected && row.name.find(kHotFolder) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(Server::WaitFor(demoSelected, 20)) << a11y::Describe(reading);

  // The other windows, each opened as a user opens it and closed again.
  struct Window {
    const char* what;
    const char* keys;
    const char* title;
    bool prefix;
    // A window of its own (closed again at the end), not a view of the main window.
    bool own;
    std::function<void(const a11y::Reading&)> check;
  };
  const auto hasList = [](const char* what) {
    return [what](const a11y::Reading& shown) {
      EXPECT_NE(nullptr, a11y::FindList(shown, {"table", "list"})) << what << ":\n" << a11y::Describe(shown);
    };
  };
  const Window windows[] = {
      {"the progress view", "ctrl+2", "Quarrix Server - Progress", false, false, hasList("the progress view")},
      {"the history view", "ctrl+3", "Quarrix Server - History", false, false, hasList("the history view")},
      {"the hot folder editor", "ctrl+n", "Quarrix Server Hot Folder Editor - ", true, true,
       [](const a11y::Reading& shown) { ExpectPageList(shown, "the hot folder editor"); }},
      {"the preferences", "ctrl+alt+k", "Corvane Quarrix Server Preferences", false, true,
       [](const a11y::Reading& shown) { ExpectPageList(shown, "the preferences"); }},
      {"the about box", "alt+l a", "About ", true, true,
       [&](const a11y::Reading& shown) {
         // The support address and the web address are links, read by their words; Tab from the
         // tab row, the first focus, reaches the first of them.
         for (const char* words : {"support@corvane.example", "www.corvane.example"}) {
           const auto link = std::make_pair(std::string("link"), std::string(words));
           EXPECT_NE(shown.controls.end(), std::find(shown.controls.begin(), shown.controls.end(), link))
               << words << ":\n"
               << a11y::Describe(shown);
         }
         MonitorInput::Key("Tab");
         a11y::Reading tabbed;
         EXPECT_TRUE(Server::WaitFor(
             [&] {
               tabbed = a11y::ReadWindow(program, "About ", 5);
               return tabbed.focusRole == "link";
             },
             20))
             << a11y::Describe(tabbed);
         EXPECT_EQ("support@corvane.example", tabbed.focusName) << a11y::Describe(tabbed);
       }},
  };
  for (const Window& window : windows) {
    SCOPED_TRACE(window.what);
    MonitorInput::Focus(main);
    const std::string keys = window.keys;
    for (size_t start = 0; start < keys.size();) {
      const size_t end = std::min(keys.find(' ', start), keys.size());
      MonitorInput::Key(keys.substr(start, end - start));
      start = end + 1;
    }
    const unsigned long shown = WaitShown(window.title, window.prefix);
    ASSERT_NE(0u, shown) << MonitorOnDisplay::ShownTitles();
    MonitorInput::Focus(shown);
    const a11y::Reading windowReading = a11y::ReadWindow(program, window.title, 30);
    ExpectReadable(windowReading, window.what);
    window.check(windowReading);
    if (window.own) {
      PGtkTestScreen::AskToClose(shown);
      EXPECT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown(window.title, window.prefix) == 0; }, 30))
          << MonitorOnDisplay::ShownTitles();
    }
  }

  // The history's filter by name: the choice that leads to it (the view's first control, which
  // takes the keyboard as the view shows) set to the output job's name shows a field, and the
  // field is named by the choices before it.
  MonitorInput::Focus(main);
  MonitorInput::Key("ctrl+2");
  MonitorInput::Key("ctrl+3");
  ASSERT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown("Quarrix Server - History") == main; }, 30));
  reading = a11y::ReadWindow(program, "Quarrix Server - History", 30);
  ASSERT_EQ("combo box", reading.focusRole) << a11y::Describe(reading);
  // "No Filter", "Last Number Of Files", "Processed Within Last", "Finished Processing", then
  // "Output Job Name".
  for (int down = 0; down < 4; ++down) MonitorInput::Key("Down");
  const auto fieldShown = [&] {
    reading = a11y::ReadWindow(program, "Quarrix Server - History", 5);
    return std::any_of(reading.controls.begin(), reading.controls.end(),
                       [](const auto& control) { return control.first == "text"; });
  };
  EXPECT_TRUE(Server::WaitFor(fieldShown, 20)) << a11y::Describe(reading);
  ExpectReadable(reading, "the history's name filter");
  EXPECT_TRUE(monitor.Program().IsRunning());
}

}  // namespace
