// The monitor program answers the keys a GNOME user gives it, on the test display beside a whole
// server of the test's own: the documentation offer of the first start closes on Escape, and a
// new hot folder whose name the user typed is not given up on Escape without a question.
#include <csignal>
#include <string>
#include <vector>

#include "MonitorInput.h"
#include "MonitorOnDisplay.h"
#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/testing/PGtkTestScreen.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

const char* const kOfferTitle = "Corvane Quarrix Server Documentation";
const char* const kEditorTitle = "Quarrix Server Hot Folder Editor - ";
const char* const kDiscardTitle = "Unsaved Changes";

class MonitorKeysRoadTest : public qxroad::ServerRoadTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
    ServerRoadTest::SetUp();
  }
  static unsigned long WaitShown(const std::string& title, bool prefix = false, int seconds = 30) {
    unsigned long window = 0;
    Server::WaitFor(
        [&] {
          window = PGtkTestScreen::FindShown(title, prefix);
          return window != 0;
        },
        seconds);
    return window;
  }
  static bool WaitGone(const std::string& title, bool prefix = false, int seconds = 20) {
    return Server::WaitFor([&] { return PGtkTestScreen::FindShown(title, prefix) == 0; }, seconds);
  }
};

TEST_F(MonitorKeysRoadTest, TheOfferAndTheEditorAnswerEscape) {
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  MonitorOnDisplay monitor({"-ds", "-w", std::to_string(mWatchdogPort)});
  const unsigned long main = monitor.WaitForMainWindow();
  ASSERT_NE(0u, main) << MonitorOnDisplay::ShownTitles();

  // The offer of the documentation at the first start: Escape answers it as its No button does.
  const unsigned long offer = WaitShown(kOfferTitle);
  ASSERT_NE(0u, offer) << MonitorOnDisplay::ShownTitles();
  MonitorInput::Focus(offer);
  MonitorInput::Key("Escape");
  EXPECT_TRUE(WaitGone(kOfferTitle)) << MonitorOnDisplay::ShownTitles();
  if (PGtkTestScreen::FindShown(kOfferTitle) != 0) PGtkTestScreen::AskToClose(offer);

  // A new hot folder (Ctrl+N); its name field has the keyboard, and the name typed retitles it.
  MonitorInput::Focus(main);
  MonitorInput::Key("ctrl+n");
  const unsigned long editor = WaitShown(kEditorTitle, true);
  ASSERT_NE(0u, editor) << MonitorOnDisplay::ShownTitles();
  MonitorInput::Focus(editor);
  MonitorInput::Type("Roadworks");
  ASSERT_NE(0u, WaitShown(std::string(kEditorTitle) + "Roadworks")) << MonitorOnDisplay::ShownTitles();

  // Escape asks before the work is lost; Escape in the question returns to the editor.
  MonitorInput::Key("Escape");
  const unsigned long question = WaitShown(kDiscardTitle);
  ASSERT_NE(0u, question) << MonitorOnDisplay::ShownTitles();
  MonitorInput::Focus(question);
  MonitorInput::Key("Escape");
  EXPECT_TRUE(WaitGone(kDiscardTitle)) << MonitorOnDisplay::ShownTitles();
  EXPECT_NE(0u, PGtkTestScreen::FindShown(std::string(kEditorTitle) + "Roadworks")) << MonitorOnDisplay::ShownTitles();

  // The session ends with the editor open: the monitor ends without a question.
  kill(monitor.Program().GetPid(), SIGTERM);
  EXPECT_EQ(0, monitor.Program().WaitForExit(60000)) << MonitorOnDisplay::ShownTitles();
}

}  // namespace
