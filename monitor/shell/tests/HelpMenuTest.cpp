// The Help menu's commands, the about command and the update idler.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "base/locale/GLocalization.h"
#include "base/prefs/GPrefs.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/update/GLUpdateCheckPrefs.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/shell/GQXMUAboutMgr.h"
#include "monitor/shell/GQXMUHelpMenu.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/widgets/GabAboutDialogImp.h"
#include "monitor/widgets/GabUpdateCheckDialogImp.h"
#include "monitor/widgets/GauAlertWindow.h"
#include "platform/netkit/testing/HttpTestServer.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "ShellTestFixture.h"

using NimSys::FourCharCode;

namespace {

using HelpMenuTest = ShellTestFixture;

HttpResponse Reply(const std::string& body) {
  HttpResponse response;
  response.body = body;
  return response;
}

// Stores the test server's address in the user-level preferences, where the update check finds it.
// The port belongs to one server object, so each test calls this for its own server before it
// starts a check.
void UseUpdateServer(const HttpTestServer& server) {
  GPrefs::SetString(GPrefs::kUserLevel, GBuffer(GLUpdateCheckPrefs::kGroup), GBuffer(GLUpdateCheckPrefs::kServer),
                    GString(("http://127.0.0.1:" + std::to_string(server.Port())).c_str()));
}

// Answers the next alert after checking its title and message.
void ExpectAlert(const std::u16string& title, const std::u16string& message) {
  // The lambda runs later, when the alert opens and ExpectAlert has long returned, so it holds
  // copies of both texts.
  NimUITestAnswerer::AnswerWith([title, message](NimUIWindow* open) {
    auto* alert = dynamic_cast<GauAlertWindow*>(open);
    ASSERT_NE(nullptr, alert);
    EXPECT_EQ(title, alert->GetTitle());
    EXPECT_EQ(message, alert->GetMessagePane()->GetText());
  });
  // The first step only looks at the alert; this second one closes it. Each expected alert
  // therefore uses up two scripted steps.
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
}

TEST_F(HelpMenuTest, WebCommandsOpenTheMakersPagesAndOtherCommandsAreIgnored) {
  GQXMTCommandStateTool tool;
  HelpMenuHandlerListener listener(&tool);
  // Seven commands are sent but six pages are expected: 50 is not a Help menu command, and the
  // listener has to pass over it.
  for (int command : std::initializer_list<int>{50, kGQXMUHomePageCommand, kGQXMUProfileLibraryCommand,
                                                kGQXMUActionListLibraryCommand, kGQXMUKnowledgeBaseCommand,
                                                kGQXMUReportProblemCommand, kGQXMUOnlineDocumentationCommand}) {
    tool.Notify(command);
  }
  // The opener runs on its own: the pages arrive in any order.
  const std::string opened = Opened(6);
  for (const char* page :
       {"https://www.corvane.example/\n", "https://www.corvane.example/go/pdfprofilelibrary.htm\n",
        "https://www.corvane.example/go/actionlistindex.htm\n", "https://www.corvane.example/go/knowledgebase.htm\n",
        "https://www.corvane.example/go/reportproblem.htm\n", "https://www.corvane.example/go/documentation.htm\n"}) {
    // The newline is part of the search, so the home page is not found by mistake inside one of
    // the longer addresses that begin with it.
    EXPECT_NE(std::string::npos, opened.find(page)) << page;
  }
  EXPECT_EQ(u"&Report a Problem", GQXMUHelpMenuText(kGQXMUReportProblemCommand));
  EXPECT_TRUE(GQXMUHelpMenuText(50).empty());
}

TEST_F(HelpMenuTest, ManualsAreLookedForInTheCurrentLanguageBesideTheProgram) {
  GQXMTCommandStateTool tool;
  HelpMenuHandlerListener listener(&tool);
  // Only the English guide exists. The German lookup below must report its own file as missing and
  // not fall back on this one.
  PutHelpFile("Quarrix Server User Guide (enUS).pdf");
  GLocalization::GetOrCreateTable(GString("deDE"));
  ASSERT_TRUE(GLocalization::SetLanguage(GString("deDE")));
  ExpectAlert(u"File does not exist", u"The manual file 'Quarrix Server User Guide (deDE).pdf' is missing");
  tool.Notify(kGQXMUUserGuideCommand);
  // Nothing left in the script proves that the alert did open; without this check a missing alert
  // would go unnoticed.
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());

  GLocalization::SetLanguage(GString("enUS"));
  tool.Notify(kGQXMUUserGuideCommand);
  EXPECT_EQ(HelpFolder() + "/Quarrix Server User Guide (enUS).pdf\n", Opened(1));

  // Without a program for PDF files the user hears that the document could not be opened.
  RemoveOpener();
  // The file is still there, so this message differs from the one for a missing manual: the lookup
  // succeeds and starting the opener fails.
  ExpectAlert(u"Error",
              u"The document 'Quarrix Server User Guide (enUS).pdf' could not be opened. Please check that a PDF "
              u"viewer is installed.");
  tool.Notify(kGQXMUUserGuideCommand);
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());
}

TEST_F(HelpMenuTest, TheAboutCommandOpensTheAboutBoxAndTheManagerIsKeptInOnePlace) {
  GQXMTCommandStateTool tool;
  SetAboutMgr(new GQXMUAboutMgr(&tool));
  bool shown = false;
  // Both steps stay queued through the unrelated command below, which must open nothing, and are
  // used up by the about box.
  NimUITestAnswerer::AnswerWith(
      [&shown](NimUIWindow* open) { shown = dynamic_cast<GabAboutDialogImp*>(open) != nullptr; });
  NimUITestAnswerer::AnswerWithButton(GabAboutDialogImp::kOKButtonID);
  tool.Notify(kGQXMUHomePageCommand + 1);
  EXPECT_FALSE(shown);
  tool.Notify(kGQXMUAboutCommand);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(mApplication->IsBlocked());
  // The manager observes the local tool, so it is taken away while the tool still exists; the
  // observer count of 0 below confirms that it signed off.
  SetAboutMgr(nullptr);
  EXPECT_EQ(nullptr, GetAboutMgr());
  EXPECT_EQ(0, tool.ObserverCount());
}

TEST_F(HelpMenuTest, AManualCheckShowsTheAnswerAndStoresTheDates) {
  // The second line of this body is what the window shows as its headline.
  HttpTestServer server([](const HttpRequest&) { return Reply("0\r\nVersion 8 is out\r\nWhat is new\r\n\r\n"); });
  UseUpdateServer(server);
  GLUpdateCheckPrefs settings;
  settings.SetUpdateInterval(GLUpdateCheckPrefs::kWeekly);
  settings.SetNotifyInterval(GLUpdateCheckPrefs::kNotifyOnce);
  NimUITestAnswerer::AnswerWith([](NimUIWindow* open) {
    auto* window = dynamic_cast<GabUpdateCheckDialogImp*>(open);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(u"Version 8 is out", window->GetHeadlineText()->GetText());
    // The reminder popup is hidden for this check, and the intervals set above must come through
    // the dialog unchanged, as the last two expectations show.
    EXPECT_FALSE(window->GetReminderPopup()->GetVisibleFlag());
  });
  NimUITestAnswerer::AnswerWithButton(FourCharCode("no  "));
  CheckForUpdatesNow(settings, nullptr);
  EXPECT_EQ(1u, server.Requests().size());
  EXPECT_TRUE(settings.GetUpdateIsAvailable());
  GDateTime lastCheck;
  settings.GetLastCheck(lastCheck);
  // Time passes between the check and this line, so the stored date is compared with a tolerance
  // instead of for equality.
  EXPECT_TRUE(lastCheck.IsWithin(GDateTime(), 120));
  EXPECT_EQ(GLUpdateCheckPrefs::kNotifyOnce, settings.GetNotifyInterval());
  EXPECT_EQ(GLUpdateCheckPrefs::kWeekly, settings.GetUpdateInterval());
}

TEST_F(HelpMenuTest, TheIdlerRunsTheScheduleOnceAtStartAndNotAgainWithinFiveMinutes) {
  // An answer that says nothing leaves the check due, so every run of the schedule would ask.
  HttpTestServer server([](const HttpRequest&) { return Reply("ERROR\r\n"); });
  UseUpdateServer(server);
  GLUpdateCheckPrefs settings;
  settings.SetUpdateInterval(GLUpdateCheckPrefs::kDaily);
  {
    // Making the idler already runs the schedule, which gives the first request. The 50 idle
    // signals that follow must not add another.
    UpdateAppIdler idler;
    EXPECT_EQ(1u, server.Requests().size());
    for (int i = 0; i < 50; ++i) GSendIdleSignal();
    EXPECT_EQ(1u, server.Requests().size());
  }
  // Starts are counted, not repeated: two calls add one request, from 1 to 2. The first stop
  // lowers the count to 1 and the second to 0, so every start needs a stop of its own.
  StartHelpMenu();
  StartHelpMenu();
  EXPECT_EQ(2u, server.Requests().size());
  StopHelpMenu();
  EXPECT_EQ(1, GetHelpMenuStartCount());
  StopHelpMenu();
  EXPECT_EQ(0, GetHelpMenuStartCount());
  // After the last stop an idle signal must cause no request, so the total stays at 2.
  GSendIdleSignal();
  EXPECT_EQ(2u, server.Requests().size());
}

TEST_F(HelpMenuTest, TheReminderSwitchAndModeFollowTheNotificationInterval) {
  const struct {
    int interval;
    bool checked;
    bool setsMode;
    // Compared only where setsMode is true. Interval 4 is checked and goes back to mode 0, while 5
    // is unchecked and leaves the mode alone, so its 0 here is only a filler.
    int mode;
  } rows[] = {{0, true, true, 0}, {1, true, true, 1}, {2, true, true, 2},
              {3, true, true, 3}, {4, true, true, 0}, {5, false, false, 0}};
  for (const auto& row : rows) {
    const GQXMUReminderSettings settings = GQXMUReminderSettingsFor(row.interval);
    EXPECT_EQ(row.checked, settings.checked) << row.interval;
    EXPECT_EQ(row.setsMode, settings.setsMode) << row.interval;
    if (row.setsMode) {
      EXPECT_EQ(row.mode, settings.mode) << row.interval;
    }
  }
}

}  // namespace
