// The Help menu of the real monitor program on the test display, beside the whole server: the
// documents it offers are the ones the build put beside the program.
#include <filesystem>
#include <string>

#include "FakeDesktopOpener.h"
#include "MonitorInput.h"
#include "MonitorOnDisplay.h"
#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/testing/PGtkTestScreen.h"
#include "testing/TempFolder.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

class HelpMenuRoadTest : public qxroad::ServerRoadTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
    ServerRoadTest::SetUp();
  }

  TempFolder mOpenerFolder{"qx-help-road"};
};

// Help > Documentation > License Agreement opens the agreement that lies in "Help" beside the
// program, as the other guides do; no alert of a missing file shows.
TEST_F(HelpMenuRoadTest, TheLicenseAgreementOpensFromTheHelpMenuOfTheProgram) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  // The monitor started next finds the test's opener.
  FakeDesktopOpener opener(mOpenerFolder.Path());
  MonitorOnDisplay monitor({"-ds", "-w", std::to_string(mWatchdogPort)});
  const unsigned long main = monitor.WaitForMainWindow();
  ASSERT_NE(0u, main) << MonitorOnDisplay::ShownTitles();
  // A first start offers the documentation; the user declines it.
  const char* const offer = "Corvane Quarrix Server Documentation";
  unsigned long shown = 0;
  ASSERT_TRUE(Server::WaitFor([&] { return (shown = PGtkTestScreen::FindShown(offer)) != 0; }, 30))
      << MonitorOnDisplay::ShownTitles();
  MonitorInput::Focus(shown);
  MonitorInput::Key("Escape");
  ASSERT_TRUE(Server::WaitFor([&] { return PGtkTestScreen::FindShown(offer) == 0; }, 10))
      << MonitorOnDisplay::ShownTitles();

  const std::string agreement =
      std::filesystem::path(QX_MONITOR_PROGRAM).parent_path().string() + "/Help/Quarrix Server License (enUS).pdf\n";
  // The keys are given again while nothing was opened: on a loaded display the first can reach
  // the main window before it takes the keyboard back from the closed offer.
  const bool answered = Server::WaitFor(
      [&] {
        if (PGtkTestScreen::FindShown("File does not exist") != 0) return true;
        MonitorInput::Focus(main);
        MonitorInput::Key("alt+l");
        MonitorInput::Key("d");
        MonitorInput::Key("l");
        return Server::WaitFor([&] { return !opener.Opened(0).empty(); }, 5);
      },
      60);
  EXPECT_TRUE(answered) << MonitorOnDisplay::ShownTitles();
  EXPECT_EQ(0u, PGtkTestScreen::FindShown("File does not exist")) << "the agreement is missing";
  const std::string opened = opener.Opened(1);
  EXPECT_EQ(agreement, opened.substr(0, agreement.size())) << opened;
  EXPECT_TRUE(monitor.Program().IsRunning());
}

}  // namespace
