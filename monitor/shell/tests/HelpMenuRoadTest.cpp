// The Help menu of the real monitor program on the test display, beside the whole server: the
// documents it offers are the ones the build put beside the program.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
  void TearDown() override {
    if (mOpenerInstalled) setenv("PATH", mOldPath.c_str(), 1);
    ServerRoadTest::TearDown();
  }

  // A desktop opener of the test's own, first on the search path of the programs started after
  // it: it writes every document it is given into "opened.log" and opens nothing.
  void InstallOpener() {
    std::filesystem::create_directories(mOpener.File("bin"));
    const std::string opener = mOpener.File("bin/xdg-open");
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << mOpener.File("opened.log") << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    mOldPath = path != nullptr ? path : "";
    setenv("PATH", (mOpener.File("bin") + ":" + mOldPath).c_str(), 1);
    mOpenerInstalled = true;
  }
  std::string Opened() const {
    std::ifstream log(mOpener.File("opened.log"));
    return std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
  }

  TempFolder mOpener{"qx-help-road"};
  std::string mOldPath;
  bool mOpenerInstalled = false;
};

// Help > Documentation > License Agreement opens the agreement that lies in "Help" beside the
// program, as the other guides do; no alert of a missing file shows.
TEST_F(HelpMenuRoadTest, TheLicenseAgreementOpensFromTheHelpMenuOfTheProgram) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  InstallOpener();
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
  const bool opened = Server::WaitFor(
      [&] {
        if (PGtkTestScreen::FindShown("File does not exist") != 0) return true;
        MonitorInput::Focus(main);
        MonitorInput::Key("alt+l");
        MonitorInput::Key("d");
        MonitorInput::Key("l");
        return Server::WaitFor([&] { return !Opened().empty(); }, 5);
      },
      60);
  EXPECT_TRUE(opened) << MonitorOnDisplay::ShownTitles();
  EXPECT_EQ(0u, PGtkTestScreen::FindShown("File does not exist")) << "the agreement is missing";
  EXPECT_EQ(agreement, Opened().substr(0, agreement.size())) << Opened();
  EXPECT_TRUE(monitor.Program().IsRunning());
}

}  // namespace
