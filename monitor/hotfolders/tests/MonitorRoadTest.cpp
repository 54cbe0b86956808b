// The monitor's preferences and hot folder tools against the whole server: the real watchdog
// starts the engine and the rest, the monitor serves its callbacks, and what it saves, submits,
// removes and exports goes through the engine and comes back by push.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "HotFolderTestSupport.h"
#include "base/file/GSpecialFolders.h"
#include "base/signal/GLibrarySignals.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCPreferences.h"
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"
#include "monitor/hotfolders/GQXMTExpandedHotfolder.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/hotfolders/GQXMTZipFile.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/SmallDisk.h"
#include "testing/ThrowawayUser.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

namespace fs = std::filesystem;
using Editor = GQXMTHotFolderEditor;

class MonitorRoadTest : public qxroad::ServerRoadTest {
 protected:
  void SetUp() override {
    ServerRoadTest::SetUp();
    GQXCDebugOutput::SetSink(&mLines);
    GQXCDebugOutput::SetSwitchLevel(6);
    GSetSpecialFolderPath(11, Path(QX_RESOURCES_DIR));
    GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
    SetMonitorWatchdogPort(mWatchdogPort);
    InstallMonitorToolFactories();
    MonitorToolsInit();
    ReserveMonitorPort();
    mStarted = true;
    GetPrefsMgrTool()->GSubject::Attach(&mPrefsEvents);
    GetHotFolderMgrTool()->GSubject::Attach(&mHotFolderEvents);
  }
  void TearDown() override {
    if (mStarted) {
      if (GetMonitorTools() != nullptr) GetMonitorTools()->mSOAPTool->StopServer();
      MonitorToolsFinalize();
    }
    SetPrefsMgrToolFactory(nullptr);
    SetHotFolderMgrToolFactory(nullptr);
    GVersionInfo::Set(nullptr);
    GQXCDebugOutput::SetSink(nullptr);
    ServerRoadTest::TearDown();
  }

  // The server, then the monitor's callback service once the watchdog answers.
  void StartServerAndMonitor() {
    StartServer();
    GQXMTSOAPTool& soap = *GetMonitorTools()->mSOAPTool;
    soap.SetStartupBits(1);
    soap.StartServer();
    ASSERT_TRUE(soap.IsServerStarted());
    ASSERT_TRUE(Pump([] { return GetComponentStatusTool()->IsComponentRunning(GQXMTComponentStatusTool::eEngine); }))
        << "the watchdog reports the engine";
  }

  // Ticks the monitor's main loop until the condition holds.
  static bool Pump(const std::function<bool()>& condition, int seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > until) return false;
      GSendRepeaterSignal();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  static int Count(const std::vector<int>& events, int event) {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }

  template <class Proxy>
  void Aim(Proxy& proxy, int port) {
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
    proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
  }

  DebugLines mLines;
  EventLog mPrefsEvents;
  EventLog mHotFolderEvents;
  bool mStarted = false;
};

TEST_F(MonitorRoadTest, PreferencesAreSentOnlyWhenTheServerSideChangedAndAPushKeepsLocalEdits) {
  StartServerAndMonitor();
  GQXMTPrefsMgrTool& prefs = *GetPrefsMgrTool();
  ASSERT_TRUE(Pump([&] { return Count(mPrefsEvents.mEvents, GQXMTPrefsMgrTool::eAll) > 0; }))
      << "the engine pushes its preferences once the monitor registered";

  mLines.Clear();
  EXPECT_TRUE(prefs.Save());
  EXPECT_FALSE(mLines.Contains("UpdatePreferences")) << "nothing changed: nothing is sent";

  prefs.SetConcurrentFiles(prefs.GetConcurrentFiles() == 3 ? 4 : 3);
  const int count = prefs.GetConcurrentFiles();
  EXPECT_TRUE(prefs.Save());
  EXPECT_TRUE(mLines.Contains("<< GQXMTSOAPTool::UpdatePreferences (engine) succes >>"));
  EXPECT_TRUE(mLines.Contains("<< GQXMTSOAPTool::UpdatePreferences (watch dog) succes >>"));
  EXPECT_TRUE(Pump([&] { return mLines.Contains("<< GQXMTSOAPTool::UpdateConcurrentFiles " + std::to_string(count)); }))
      << "the watchdog passes the count on";

  // Another monitor saves its preferences and opens its preferences view: the engine pushes.
  prefs.SetSmtpServerName(GString("unsaved.example"));
  prefs.SetViewingUnit(4);
  GQXCPreferences other;
  other.Assign(prefs.GetSavedPreferences());
  other.SetSmtpServerName(GString("other-monitor.example"));
  GQXCSoap::GQXCgSoapPreferences wire;
  PreferencesToSoap(other, wire);
  GQXEProxy engine;
  Aim(engine, mEnginePort);
  int unused = 0;
  ASSERT_EQ(SOAP_OK, engine.ChangedPreferences(wire, unused));
  ASSERT_EQ(SOAP_OK, engine.InitializedPreferencesView(unused));
  mPrefsEvents.mEvents.clear();
  ASSERT_TRUE(Pump([&] { return Utf8(prefs.GetSmtpServerName()) == "other-monitor.example"; }));
  EXPECT_EQ(1, Count(mPrefsEvents.mEvents, GQXMTPrefsMgrTool::eAll));
  EXPECT_EQ("other-monitor.example", Utf8(prefs.GetSavedPreferences().GetSmtpServerName()));
  EXPECT_EQ(4, prefs.GetViewingUnit()) << "the local edit stays";
  EXPECT_EQ(0, prefs.GetSavedLocalValues().mMeasurements) << "and stays unsaved";
}

TEST_F(MonitorRoadTest, HotFoldersAreAddedEditedRemovedAndExportedThroughTheEngine) {
  StartServerAndMonitor();
  AddHotFolder("First");
  AddHotFolder("Second");
  GQXMTHotFolderMgrTool& manager = *GetHotFolderMgrTool();
  manager.StartUse();
  ASSERT_TRUE(Pump([&] { return manager.GetCount() == 2; }));

  // A new hot folder, submitted, comes back from the engine as a new entry.
  std::unique_ptr<Editor> created(manager.NewHotFolder());
  created->SetName(GString("Third"));
  created->SetInputFolderText(GString::FromUTF8(InputFolder("First").c_str()), false);
  created->SetPdfProfile(Path(ResourcePdfProfile("Web ready")));
  GString error;
  ASSERT_TRUE(manager.SubmitEditor(created.get(), error)) << Utf8(error);
  ASSERT_TRUE(Pump([&] { return manager.GetCount() == 3; }));
  EXPECT_EQ("Third", Utf8(manager.GetEntryEditor(2)->GetName()));

  // An edit shows at once, before the engine's callback.
  std::unique_ptr<Editor> edited(manager.OpenEditor(0));
  edited->SetDescription(GString("edited"));
  ASSERT_TRUE(manager.SubmitEditor(edited.get(), error)) << Utf8(error);
  EXPECT_EQ("edited", Utf8(manager.GetEntryEditor(0)->GetDescription()));

  // An export of an engine hot folder reads back.
  const std::string target = mRoot + "/exports/first.chf";
  EXPECT_EQ(0, manager.ExportHotFolder(0, Path(target)));
  {
    GQXMTZipFile zip(Path(target));
    ASSERT_TRUE(zip.Unzip(Path(mRoot + "/unpacked")));
  }
  EXPECT_TRUE(fs::is_regular_file(mRoot + "/unpacked/HotfolderExport/HFDefinition.txt"));
  GQXMTExpandedHotfolder imported;
  EXPECT_EQ(0, manager.ImportHotFolder(Path(target), imported));
  EXPECT_EQ("First", Utf8(imported.GetName()));
  EXPECT_EQ("edited", Utf8(imported.GetDescription()));

  // Entries the engine removes leave with 10, and an open editor follows its entry.
  std::unique_ptr<Editor> third(manager.OpenEditor(2));
  mHotFolderEvents.mEvents.clear();
  GTable<int> selection;
  selection.Append(0);
  manager.RemoveHotFolders(selection);
  ASSERT_TRUE(Pump([&] { return manager.GetCount() == 2; }));
  EXPECT_EQ(1, Count(mHotFolderEvents.mEvents, GQXMTHotFolderMgrTool::eListChanged));
  EXPECT_EQ(1, manager.GetEditorEntry(third->GetSerial()));
  EXPECT_EQ("Second", Utf8(manager.GetEntryEditor(0)->GetName()));
  manager.StopUse();
}

// The status column's word and the first error the monitor holds for entry i.
std::string RowStatus(const GQXMTHotFolderMgrTool& manager, int i) {
  GTable<GString> texts;
  manager.GetRowTexts(i, texts);
  return texts.Count() > 0 ? Utf8(texts[0]) : std::string();
}

std::string Error(const GQXMTHotFolderMgrTool& manager, int i, int which) {
  const Editor* editor = manager.GetEntryEditor(i);
  GString text;
  bool flag = false;
  GString help;
  if (editor == nullptr || editor->GetErrorTool() == nullptr ||
      !editor->GetErrorTool()->GetErrorText(which, text, flag, help))
    return std::string();
  return Utf8(text);
}

std::string FirstError(const GQXMTHotFolderMgrTool& manager, int i) { return Error(manager, i, 0); }

TEST_F(MonitorRoadTest, AHotFolderStoppedByAFullDiskSaysSoInTheListUntilItIsEnabledAgain) {
  SmallDisk disk(mRoot + "/hf/HF", 4 * 1024 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no small disk for this test: " << disk.Why();
  StartServerAndMonitor();
  AddHotFolder("HF");
  GQXMTHotFolderMgrTool& manager = *GetHotFolderMgrTool();
  manager.StartUse();
  ASSERT_TRUE(Pump([&] { return manager.GetCount() == 1 && RowStatus(manager, 0) == "OK"; }))
      << RowStatus(manager, 0) << " " << FirstError(manager, 0);
  {
    std::ofstream(mRoot + "/hf/HF/.staged", std::ios::binary) << qxroad::OnePagePdf();
    fs::rename(mRoot + "/hf/HF/.staged", InputFolder("HF") + "/doc.pdf");
  }
  // The disk fills before the file has stood still long enough to be taken.
  disk.Fill("filler");

  ASSERT_TRUE(Pump([&] { return RowStatus(manager, 0) == "ErrorStop"; }, 180))
      << RowStatus(manager, 0) << " " << FirstError(manager, 0) << EngineDump();
  const std::string why = FirstError(manager, 0);
  EXPECT_EQ(0u, why.find("The hot folder HF has been stopped: the disk that holds " + mRoot + "/hf/HF")) << why;
  EXPECT_NE(std::string::npos, why.find("is full. Files dropped into it wait in its input folder. Once there is room "
                                        "on that disk, enable the hot folder again"))
      << why;
  EXPECT_TRUE(fs::exists(InputFolder("HF") + "/doc.pdf"));

  // An engine that starts again (killed here, started again by the watchdog) still says why.
  const std::vector<pid_t> engines = ProgramPids("QuarrixServerEngine");
  ASSERT_EQ(1u, engines.size());
  mLines.Clear();
  ASSERT_EQ(0, ::kill(engines[0], SIGKILL));
  ASSERT_TRUE(Pump([&] { return mLines.Contains("UPDATE HF name HF"); }, 180))
      << "the engine started again pushes its hot folders" << mLines.Dump();
  EXPECT_EQ("ErrorStop", RowStatus(manager, 0));
  EXPECT_EQ(why, FirstError(manager, 0));

  // Room again, and the hot folder enabled in the monitor: the reason goes, the file is filed.
  fs::remove(mRoot + "/hf/HF/filler");
  std::unique_ptr<Editor> enabled(manager.OpenEditor(0));
  enabled->SetActive(true);
  GString error;
  ASSERT_TRUE(manager.SubmitEditor(enabled.get(), error)) << Utf8(error);
  EXPECT_TRUE(Pump([&] { return RowStatus(manager, 0) == "OK" && FirstError(manager, 0).empty(); }))
      << RowStatus(manager, 0) << " " << FirstError(manager, 0);
  EXPECT_TRUE(Pump([&] { return fs::exists(mRoot + "/hf/HF/success/original/doc.pdf"); }, 180))
      << Listing(Outcomes("HF")) << EngineDump();
  EXPECT_EQ("OK", RowStatus(manager, 0)) << FirstError(manager, 0);
  manager.StopUse();
}

// The server's data folder (the journal of history rows, the central log and the history
// database) on a disk that fills while files are dropped: the hot folder stops and the list says
// that the data disk is full, no job's row is lost, the central log gets the stop as soon as
// there is room again, and once the hot folder is enabled again every file is filed with one row.
TEST_F(MonitorRoadTest, AFullDataDiskStopsTheHotFolderSaysSoAndLosesNoHistoryRow) {
  constexpr int kFiles = 30;
  const std::string data = Utf8(GGetSpecialFolderPath(33).GetInternalString()) + "/Quarrix Server";
  // The small disk goes where the data folder is, with the preferences already written there.
  SmallDisk disk(data, 8 * 1024 * 1024, SmallDisk::kKeepFiles);
  if (!disk.Mounted()) GTEST_SKIP() << "no small disk for this test: " << disk.Why();
  StartServerAndMonitor();
  AddHotFolder("HF", [](GQXCDataExtended& d) { d.SetHistoryLogging(2); });
  GQXMTHotFolderMgrTool& manager = *GetHotFolderMgrTool();
  manager.StartUse();
  ASSERT_TRUE(Pump([&] { return manager.GetCount() == 1 && RowStatus(manager, 0) == "OK"; }))
      << RowStatus(manager, 0) << " " << FirstError(manager, 0);
  disk.Fill("filler");
  auto leaf = [](int i) { return "doc" + std::to_string(i) + ".pdf"; };
  for (int i = 0; i < kFiles; ++i) {
    std::ofstream(mRoot + "/hf/HF/.staged", std::ios::binary) << qxroad::OnePagePdf(500 + i);
    fs::rename(mRoot + "/hf/HF/.staged", InputFolder("HF") + "/" + leaf(i));
  }

  const std::string stopped = "The hot folder HF has been stopped: the disk that holds " + data + "/";
  ASSERT_TRUE(Pump([&] { return RowStatus(manager, 0) == "ErrorStop"; }, 180))
      << RowStatus(manager, 0) << " " << FirstError(manager, 0) << EngineDump() << JobManagerDump() << ManagerDump()
      << ManagerTrace(4);
  const std::string why = FirstError(manager, 0);
  EXPECT_EQ(0u, why.find(stopped)) << why;
  EXPECT_NE(std::string::npos, why.find(" is full. ")) << why;

  // Room again: the stop reaches the central log by itself, before anything else happens.
  fs::remove(data + "/filler");
  EXPECT_TRUE(Pump([&] { return qxroad::CentralLog(data).find(stopped) != std::string::npos; }, 60))
      << qxroad::CentralLog(data) << LoggerDump() << JobManagerDump();
  EXPECT_EQ("ErrorStop", RowStatus(manager, 0));

  std::unique_ptr<Editor> enabled(manager.OpenEditor(0));
  enabled->SetActive(true);
  GString error;
  ASSERT_TRUE(manager.SubmitEditor(enabled.get(), error)) << Utf8(error);
  std::map<std::string, int> rows;
  int found = 0;
  EXPECT_TRUE(Pump(
      [&] {
        rows = qxroad::HistoryRowsPerFile(data);
        found = 0;
        for (const auto& each : rows) found += each.second;
        return found >= kFiles;
      },
      300))
      << found << " history rows of " << kFiles << "\n"
      << Listing(Outcomes("HF")) << EngineDump() << JobManagerDump() << LoggerDump();
  for (int i = 0; i < kFiles; ++i) {
    EXPECT_EQ(1, rows[leaf(i)]) << leaf(i);
    EXPECT_FALSE(fs::exists(InputFolder("HF") + "/" + leaf(i))) << leaf(i);
  }
  EXPECT_EQ(kFiles, found);
  EXPECT_EQ("OK", RowStatus(manager, 0)) << FirstError(manager, 0);
  manager.StopUse();
}

// The monitor's side of the test below, run as the server's own user: two files of another user,
// of mode 0600, lie in the hot folder's input folder.
TEST_F(MonitorRoadTest, UnreadableFileChild) {
  const char* shared = std::getenv("QX_TEST_SHARED");
  if (shared == nullptr) GTEST_SKIP() << "runs only as the server's side of UnreadableFileRoadTest";
  const std::string in = std::string(shared) + "/in";
  StartServerAndMonitor();
  AddHotFolder("HF", [&](GQXCDataExtended& d) { d.SetInputFolderPath(Path(in)); });
  GQXMTHotFolderMgrTool& manager = *GetHotFolderMgrTool();
  manager.StartUse();
  ASSERT_TRUE(Pump([&] { return manager.GetCount() == 1 && RowStatus(manager, 0) == "Error"; }, 120))
      << RowStatus(manager, 0) << " " << FirstError(manager, 0) << EngineDump();
  // The first file by name, the other by number: many such files make no long list.
  ASSERT_TRUE(Pump([&] { return !Error(manager, 0, 1).empty(); }, 120)) << FirstError(manager, 0);
  const std::string why = FirstError(manager, 0);
  EXPECT_EQ(0u, why.find("The file " + in + "/a-secret.pdf is not taken from the input folder: the server's account ("))
      << why;
  EXPECT_NE(std::string::npos, why.find("may not read it: it belongs to root with mode 0600")) << why;
  EXPECT_EQ("The server may not read 1 more of the input folder's files either; they stay where they were dropped.",
            Error(manager, 0, 1));

  // Their owner takes them away: the hot folder's row is clean again.
  std::ofstream(std::string(shared) + "/seen") << "seen";
  EXPECT_TRUE(Pump([&] { return RowStatus(manager, 0) == "OK" && FirstError(manager, 0).empty(); }, 120))
      << RowStatus(manager, 0) << " " << FirstError(manager, 0);
  manager.StopUse();
}

TEST(UnreadableFileRoadTest, AnotherUsersUnreadableFileShowsInTheMonitorsListWhileItLiesThere) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the server as a user of its own beside another user";
  ThrowawayUser serverUser;
  if (!serverUser.Made()) GTEST_SKIP() << "the server's user could not be made";
  TempFolder folder("qx-unreadable-road");
  const std::string shared = folder.Path();
  fs::create_directories(shared + "/in");
  fs::create_directories(shared + "/tmp");
  for (const char* owned : {"", "/in", "/tmp"}) {
    ASSERT_EQ(0, chown((shared + owned).c_str(), serverUser.User(), serverUser.Group()));
    ASSERT_EQ(0, chmod((shared + owned).c_str(), 0755));
  }
  for (const char* leaf : {"/in/a-secret.pdf", "/in/b-secret.pdf"}) {
    std::ofstream(shared + leaf, std::ios::binary) << qxroad::OnePagePdf();
    ASSERT_EQ(0, chmod((shared + leaf).c_str(), 0600));
  }

  bool passed = false;
  std::atomic<bool> ended{false};
  std::thread child([&] {
    passed = serverUser.RunTestAsUser("MonitorRoadTest.UnreadableFileChild",
                                      {"QX_TEST_SHARED=" + shared, "TMPDIR=" + shared + "/tmp"});
    ended = true;
  });
  // A monitor side that failed before it saw the file has ended: nothing is waited for then.
  qxroad::Server::WaitFor([&] { return ended || fs::exists(shared + "/seen"); }, 280);
  const bool seen = fs::exists(shared + "/seen");
  if (seen)
    for (const char* leaf : {"/in/a-secret.pdf", "/in/b-secret.pdf"}) fs::remove(shared + leaf);
  child.join();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(passed);
}

}  // namespace
