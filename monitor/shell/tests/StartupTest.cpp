// The monitor's life: the command line, the single instance per user with two real monitor
// programs, and the application's start and shut-down on the headless back end, alone and against
// the real watchdog program on loopback.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MonitorOnDisplay.h"
#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsFile.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "gui/command/NimUICommand.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/desktop/NimUIDesktop.h"
#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/testing/PGtkTestScreen.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/testing/NimUITestBackEnd.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "gui/testing/NimUITestImps.h"
#include "gui/window/NimUIWindowList.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/shell/GQXMUApplication.h"
#include "monitor/shell/GQXMUMain.h"
#include "monitor/shell/GQXMUMainWindow.h"
#include "monitor/shell/GQXMUQuitWatchdog.h"
#include "monitor/shell/GQXMUShellHooks.h"
#include "monitor/shell/GQXMUShellParts.h"
#include "monitor/shell/QWWaitingDialog.h"
#include "monitor/shell/QuitWatchdogMenuObserver.h"
#include "base/error/GException.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/tools/GQXMTWatchdogAccount.h"
#include "monitor/widgets/GauAlertWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"
#include "testing/TempFolder.h"

namespace {

std::string Utf8Of(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

std::vector<std::string> Words(const char* commandLine) {
  GTable<GString> words;
  SplitCommandLine(GString(commandLine), words);
  std::vector<std::string> out;
  for (const GString& word : words) out.push_back(Utf8Of(word));
  return out;
}

TEST(CommandLineTest, SplitsAtBlanksAndKeepsQuotedWordsWhole) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"", {""}},
      {"a b", {"", "a", "b"}},
      {"  a   b  ", {"", "a", "b"}},
      {"\"my folder/x.chf\" -ds", {"", "my folder/x.chf", "-ds"}},
      {"x \"open end", {"", "x", "open end"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.words, Words(c.line)) << c.line;
}

TEST(CommandLineTest, OnlyExistingFilesAreTakenRelativeToTheCurrentFolder) {
  TempFolder folder("qx-cmdline");
  const std::string withBlank = folder.File("a file.chf");
  std::ofstream(withBlank) << "x";
  std::ofstream(folder.File("relative.chf")) << "x";
  char previous[4096];
  ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
  ASSERT_EQ(0, chdir(folder.Path().c_str()));
  GTable<GString> words;
  words.Append(GString());
  for (const std::string& word : {withBlank, std::string("relative.chf"), std::string("missing.chf"), folder.Path()})
    words.Append(GString::FromUTF8(word.c_str(), static_cast<int>(word.size())));
  GTable<GPathName> files;
  bool freeConsole = true;
  CollectCommandLineFiles(words, files, freeConsole);
  ASSERT_EQ(0, chdir(previous));
  ASSERT_EQ(2, files.Count());
  EXPECT_EQ(withBlank, Utf8Of(files[0].GetPathString()));
  EXPECT_EQ(folder.File("relative.chf"), Utf8Of(files[1].GetPathString()));
}

TEST(CommandLineTest, DashWSetsTheWatchdogPortAndIsNoFile) {
  struct Case {
    std::vector<std::string> words;
    int port;
  };
  const Case cases[] = {
      {{}, 50700},
      {{"-w", "50800"}, 50800},
      {{"-w", "1"}, 1},
      {{"-w", "65535"}, 65535},
      {{"-w", "0"}, 50700},
      {{"-w", "65536"}, 50700},
      {{"-w", "508x"}, 50700},
      {{"-w"}, 50700},
  };
  TempFolder folder("qx-cmdline-w");
  // A file named like the port is no file to import.
  std::ofstream(folder.File("50800")) << "x";
  char previous[4096];
  ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
  ASSERT_EQ(0, chdir(folder.Path().c_str()));
  for (const Case& c : cases) {
    SetMonitorWatchdogPort(50700);
    GTable<GString> words;
    words.Append(GString());
    for (const std::string& word : c.words) words.Append(GString::FromUTF8(word.c_str(), static_cast<int>(word.size())));
    GTable<GPathName> files;
    bool freeConsole = true;
    CollectCommandLineFiles(words, files, freeConsole);
    EXPECT_EQ(c.port, GetMonitorWatchdogPort()) << ::testing::PrintToString(c.words);
    EXPECT_EQ(0, files.Count()) << ::testing::PrintToString(c.words);
  }
  ASSERT_EQ(0, chdir(previous));
  SetMonitorWatchdogPort(50700);
}

TEST(CommandLineTest, TheWatchdogVersionReadsAsItsMajorVersionAndUpdate) {
  struct Case {
    int major;
    int minor;
    const char* text;
  };
  const Case cases[] = {{8, 5, "8.5"}, {10, 0, "10.0"}, {7, 12, "7.12"}, {1, 0, "1.0"}};
  for (const Case& c : cases) {
    GString text;
    WatchdogVersionText(c.major, c.minor, text);
    EXPECT_EQ(c.text, Utf8Of(text));
  }
}

TEST(CommandLineTest, TheHandOverPayloadCarriesThePathsInOrder) {
  GTable<GPathName> paths;
  paths.Append(GPathName("/tmp/a b.chf"));
  paths.Append(GPathName("/tmp/\xC3\xA9t\xC3\xA9.chf"));
  const GBuffer payload = MakeHandOverPayload(paths);
  EXPECT_EQ(std::string("#BEGINTABLE\r\n/tmp/a b.chf\r\n/tmp/\xC3\xA9t\xC3\xA9.chf\r\n#ENDTABLE\r\n"),
            std::string(payload.CStr(), static_cast<size_t>(payload.Length())));
  GTable<GPathName> read;
  ReadHandOverPayload(payload, read);
  ASSERT_EQ(2, read.Count());
  EXPECT_EQ(Utf8Of(paths[1].GetPathString()), Utf8Of(read[1].GetPathString()));

  EXPECT_EQ(0, MakeHandOverPayload(GTable<GPathName>()).Length());
  ReadHandOverPayload(GBuffer("/tmp/a.chf\r\n"), read);
  EXPECT_EQ(0, read.Count()) << "a payload without its table gives no paths";
}

// Two real monitor programs of one user, each with the same private folders, on a private X
// display (the program's windows are real GTK windows).
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PGtkTestDisplay::Ensure()) << PGtkTestDisplay::GetError();
    mRoot = std::make_unique<TempFolder>("qx-monitor");
    const std::string ipc = mRoot->File("ipc");
    ASSERT_EQ(0, mkdir(ipc.c_str(), 0700));
    setenv("QX_ROOT", mRoot->Path().c_str(), 1);
    setenv("QX_IPC_DIR", ipc.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QX_ROOT");
    unsetenv("QX_IPC_DIR");
  }
  std::unique_ptr<TempFolder> mRoot;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsFilesToTheFirstAndEnds) {
  MonitorOnDisplay shown({"-ds"});
  ChildProgram& first = shown.Program();
  std::string line;
  ASSERT_TRUE(first.WaitForLine("(first instance)", line));
  ASSERT_TRUE(shown.WaitForLine("GQXMUMain::InitializeApplication done", line)) << MonitorOnDisplay::ShownTitles();
  ASSERT_NE(0u, shown.WaitForMainWindow()) << MonitorOnDisplay::ShownTitles();

  const std::string file = mRoot->File("export one.chf");
  std::ofstream(file) << "x";
  ChildProgram second({QX_MONITOR_PROGRAM, "-ds", file, mRoot->File("missing.chf")});
  EXPECT_TRUE(second.WaitForLine("(second instance)", line));
  EXPECT_EQ(0, second.WaitForExit());
  EXPECT_TRUE(first.WaitForLine("SingleUIReceiver: files handed over: 1", line));
  // The first imports the file, which is no export: the user closes what the import shows.
  const auto closeImport = [] {
    for (const std::string& title : PGtkTestScreen::ShownTitles()) {
      if (title.rfind("Quarrix Server - ", 0) != 0) PGtkTestScreen::AskToClose(PGtkTestScreen::FindShown(title));
    }
  };

  // Without files the first is only brought to the front.
  ChildProgram third({QX_MONITOR_PROGRAM});
  EXPECT_EQ(0, third.WaitForExit());
  bool handedOver = false;
  for (int round = 0; round < 150 && !handedOver; ++round) {
    handedOver = first.WaitForLine("SingleUIReceiver: files handed over: 0", line, 200);
    if (!handedOver) closeImport();
  }
  EXPECT_TRUE(handedOver) << MonitorOnDisplay::ShownTitles();
  EXPECT_TRUE(first.IsRunning());

  // A termination request ends the first as its Exit command would, undoing its start.
  kill(first.GetPid(), SIGTERM);
  EXPECT_TRUE(first.WaitForLine("GQXMUMain::FinalizeApplication done", line));
  EXPECT_EQ(0, first.WaitForExit());
}

// The application object on the headless back end, in this process.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mRoot = std::make_unique<TempFolder>("qx-monitor-app");
    setenv("QX_ROOT", mRoot->Path().c_str(), 1);
    // Inter-process objects of its own, so that tests running side by side never meet there.
    setenv("QX_IPC_DIR", (mRoot->Path() + "/ipc").c_str(), 1);
    setenv("TMPDIR", mRoot->Path().c_str(), 1);
    GClearSpecialFolderPaths();
    mWatchdogPort = FreePort();
    SetMonitorWatchdogPort(mWatchdogPort);
    NimUITestBackEnd::Install();
    NimUITestAnswerer::Clear();
    InstallMonitorToolFactories();
    GQXMUMain::InitializeBasics();
  }
  void TearDown() override {
    mApplication.reset();
    // The tools a test started itself to ask the watchdog.
    while (GetMonitorToolsInitCount() > 0) MonitorToolsFinalize();
    NimUITestAnswerer::Clear();
    GQXMUMain::FinalizeBasics();
    NimUITestBackEnd::Uninstall();
    GClearSpecialFolderPaths();
    unsetenv("QX_ROOT");
    unsetenv("QX_IPC_DIR");
    unsetenv("TMPDIR");
    unsetenv("QX_DIE_WITH_PARENT");
    mRoot.reset();
  }
  // Records the alerts shown, each answered with its default button.
  void AnswerAlerts(int count) {
    for (int i = 0; i < count; ++i) {
      NimUITestAnswerer::AnswerWith([this](NimUIWindow* open) {
        mAlerts.push_back(Utf8(open->GetTitle()));
        open->AttemptClose();
      });
    }
  }
  static std::string Utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out.push_back(static_cast<char>(c));
    return out;
  }
  NimUITestApplicationImp* AppImp() { return NimUITestBackEnd::GetApplicationImp(mApplication.get()); }
  // The real watchdog on the test's port, starting none of its components, and the application
  // started against it with its callback server running; null when that failed.
  std::unique_ptr<ChildProgram> StartWithWatchdog() {
    setenv("QX_DIE_WITH_PARENT", std::to_string(getpid()).c_str(), 1);
    // The watchdog's own preference file: it starts none of its components. One processor, the
    // one switched off below; by default there is one more than the machine's cores.
    {
      GPathName folder(GGetSpecialFolderPath(33), GString("Quarrix Server"));
      GCreateFolder(folder);
      GPrefsFile file(GPathName(folder, GString("QuarrixServerWatchdog.sprefs")), GEncoding::GetUnicode());
      const GBuffer startup("StartupPreferences");
      for (const char* key :
           {"QuarrixServerCustomInit Start", "QuarrixServerEngine Start", "QuarrixServerCleaner Start",
            "QuarrixServerFolderInputMonitor Start", "QuarrixServerLibProcessMgr Start", "QuarrixServerLogger Start",
            "QuarrixServerLibProcessor Start VC", "QuarrixServerLibProcessor Start p1"})
        file.SetValue(startup, GBuffer(key), GString("false"));
      file.SetValue(GBuffer("ProcessMonitoring"), GBuffer("NumberOfLibProcessors"), GString("1"));
      file.Flush();
    }
    auto watchdog = std::make_unique<ChildProgram>(
        std::vector<std::string>{QX_WATCHDOG_PROGRAM, "-w", std::to_string(mWatchdogPort)});
    if (!watchdog->IsStarted()) return nullptr;
    // The tools (counted: the application's start shares them) ask until the watchdog answers.
    MonitorToolsInit();
    bool answered = false;
    for (int i = 0; i < 200 && !answered; ++i) {
      answered = (GetWatchdogState() & kWatchdogAnswered) != 0;
      if (!answered) usleep(50000);
    }
    if (!answered) return nullptr;

    AnswerAlerts(2);
    mApplication = std::make_unique<GQXMUApplication>();
    EXPECT_TRUE(mAlerts.empty()) << mAlerts.front();
    NimUITestAnswerer::Clear();
    GQXMTSOAPTool& soap = *GetMonitorTools()->mSOAPTool;
    EXPECT_TRUE(soap.IsServerStarted()) << "the watchdog of this build answered";
    GQXMTComponentStatusTool& status = *GetComponentStatusTool();
    for (int i = 0; i < 5000 && !status.IsComponentRunning(GQXMTComponentStatusTool::eWatchDog); ++i) {
      GSendRepeaterSignal();
      usleep(2000);
    }
    if (!soap.IsServerStarted() || !status.IsComponentRunning(GQXMTComponentStatusTool::eWatchDog)) return nullptr;
    return watchdog;
  }

  std::unique_ptr<TempFolder> mRoot;
  int mWatchdogPort = -1;
  std::unique_ptr<GQXMUApplication> mApplication;
  std::vector<std::string> mAlerts;
};

TEST_F(ApplicationTest, WithoutAWatchdogProgramTheStartWarnsOnceAndTheShutDownUndoesEveryStep) {
  AnswerAlerts(3);
  mApplication = std::make_unique<GQXMUApplication>();
  // No watchdog program lies beside this test: the alert, and no question to start it.
  EXPECT_EQ(std::vector<std::string>{"WatchDog Not Running"}, mAlerts);
  EXPECT_TRUE(mApplication->IsStarted());
  EXPECT_FALSE(GetMonitorTools()->mSOAPTool->IsServerStarted());
  ASSERT_NE(nullptr, FindMainWindow());
  EXPECT_EQ(mApplication->GetMenuBar(), NimUIMenuBar::GetCurrent());
  // The monitor's bar has its own Window menu; the desktop adds none beside it.
  ASSERT_NE(nullptr, NimUIDesktop::Get());
  EXPECT_EQ(0u, NimUIDesktop::Get()->GetWindowMenuSetting());
  EXPECT_EQ(nullptr, NimUIDesktop::Get()->GetWindowMenu());
  EXPECT_NE(nullptr, GetLibraryIdler());
  EXPECT_NE(nullptr, GetQuitMainEventLoopListener());
  EXPECT_EQ(1, GetMonitorToolsInitCount());

  // The Exit command ends the loop at once: no callback server runs.
  GetMonitorTools()->mCommandStateTool->ExecuteCommand(76);
  mApplication->Run();

  mApplication.reset();
  EXPECT_EQ(nullptr, FindMainWindow());
  EXPECT_EQ(nullptr, NimUIMenuBar::GetCurrent());
  EXPECT_EQ(nullptr, GetLibraryIdler());
  EXPECT_EQ(nullptr, GetQuitMainEventLoopListener());
  EXPECT_EQ(nullptr, GetMenuBarSecurity());
  EXPECT_EQ(0, GetMonitorToolsInitCount());
  EXPECT_EQ(0u, NimUIWindowList::CountWindows());
}

TEST_F(ApplicationTest, AStartThatFailsHalfWayUndoesExactlyWhatItDid) {
  GetShellHooks().createAboutMgr = [] { throw GSimpleException(40010); };
  EXPECT_THROW(mApplication = std::make_unique<GQXMUApplication>(), GException);
  GetShellHooks() = GQXMUShellHooks();
  EXPECT_EQ(nullptr, mApplication);
  EXPECT_EQ(nullptr, FindMainWindow());
  EXPECT_EQ(nullptr, NimUIMenuBar::GetCurrent());
  EXPECT_EQ(nullptr, GetMenuBarSecurity());
  EXPECT_EQ(nullptr, GetQuitWatchdogMenuObserver());
  EXPECT_EQ(nullptr, GetLibraryIdler());
  EXPECT_EQ(0, GetMonitorToolsInitCount());
  EXPECT_EQ(0u, NimUIWindowList::CountWindows());
}

TEST_F(ApplicationTest, AgainstTheWatchdogTheCallbackServerStartsAndTheQuitWaitsForItsStop) {
  std::unique_ptr<ChildProgram> watchdog = StartWithWatchdog();
  ASSERT_NE(nullptr, watchdog);
  GQXMTSOAPTool& soap = *GetMonitorTools()->mSOAPTool;
  EXPECT_TRUE(GetMonitorTools()->mCommandStateTool->IsCommandEnabled(14));

  // Leaving asks whether the server keeps running; "Yes" keeps it. The window stays until the
  // callback server has stopped, then the loop ends without a second request.
  NimUITestAnswerer::AnswerWith([](NimUIWindow* open) { EXPECT_NE(nullptr, dynamic_cast<GQXMUQuitWatchdog*>(open)); });
  NimUITestAnswerer::AnswerWithButton(NimSys::FourCharCode("yes "));
  EXPECT_FALSE(mApplication->Quit());
  EXPECT_TRUE(mApplication->IsWaitingForServerStop());
  for (int i = 0; i < 5000 && mApplication->IsWaitingForServerStop(); ++i) {
    GSendRepeaterSignal();
    usleep(2000);
  }
  EXPECT_FALSE(mApplication->IsWaitingForServerStop());
  EXPECT_FALSE(soap.IsServerStarted());
  mApplication->Run();
  EXPECT_TRUE(watchdog->IsRunning()) << "the server keeps processing";
  mApplication.reset();
}

TEST_F(ApplicationTest, FileCloseOnTheMainWindowQuitsAsItsCloseBoxDoes) {
  std::unique_ptr<ChildProgram> watchdog = StartWithWatchdog();
  ASSERT_NE(nullptr, watchdog);
  NimUIWindow* main = FindMainWindow();
  ASSERT_NE(nullptr, main);
  ASSERT_EQ(main, mApplication->GetFrameWindow());
  // The command chain as the running loop links it.
  mApplication->AppendToTargetChain(mApplication->GetFirstSideChain());
  mApplication->AppendToTargetChain(mApplication->GetSecondSideChain());
  main->ShowAndActivate();

  // File > Close reaches the main window through the command chain: the quit asks about the
  // watchdog ("Yes" keeps it) and waits for the callback server, the window staying meanwhile.
  bool asked = false;
  NimUITestAnswerer::AnswerWith(
      [&asked](NimUIWindow* open) { asked = dynamic_cast<GQXMUQuitWatchdog*>(open) != nullptr; });
  NimUITestAnswerer::AnswerWithButton(NimSys::FourCharCode("yes "));
  NimUICommand close;
  close.code = NimSys::FourCharCode("clos");
  ASSERT_TRUE(mApplication->DispatchEvent(close));
  EXPECT_TRUE(asked);
  EXPECT_TRUE(mApplication->IsWaitingForServerStop());
  for (int i = 0; i < 5000 && mApplication->IsWaitingForServerStop(); ++i) {
    GSendRepeaterSignal();
    usleep(2000);
  }
  ASSERT_FALSE(mApplication->IsWaitingForServerStop());
  EXPECT_TRUE(NimUIWindowList::Contains(main)) << "the main window is not deleted under the running program";
  // The loop ends without a second request.
  mApplication->Run();
  EXPECT_TRUE(watchdog->IsRunning());
  mApplication.reset();
  EXPECT_EQ(nullptr, FindMainWindow());
}

TEST_F(ApplicationTest, WithQuitChosenForGoodLeavingQuitsTheWatchdogAndWaitsUntilItIsGone) {
  std::unique_ptr<ChildProgram> watchdog = StartWithWatchdog();
  ASSERT_NE(nullptr, watchdog);
  GetPrefsMgrTool()->SetQuitWatchdogAtQuit(2);
  bool waited = false;
  NimUITestAnswerer::AnswerWith([&waited](NimUIWindow* open) {
    ASSERT_NE(nullptr, dynamic_cast<QWWaitingDialog*>(open)) << "no question, the waiting dialog at once";
    for (int i = 0; i < 10000 && open->IsVisible(); ++i) {
      GSendRepeaterSignal();
      usleep(2000);
    }
    waited = !open->IsVisible();
  });
  EXPECT_FALSE(mApplication->Quit());
  EXPECT_TRUE(waited) << "the dialog closes when the watchdog is gone";
  EXPECT_EQ(0, watchdog->WaitForExit());
  for (int i = 0; i < 5000 && mApplication->IsWaitingForServerStop(); ++i) {
    GSendRepeaterSignal();
    usleep(2000);
  }
  EXPECT_FALSE(mApplication->IsWaitingForServerStop());
  mApplication->Run();
  mApplication.reset();
}

}  // namespace
