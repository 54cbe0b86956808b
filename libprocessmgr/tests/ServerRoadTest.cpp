// The road of the whole server with every real program: the watchdog from bin starts the engine,
// the manager, a processor and the others in a root folder and on ports of the test's own. The
// processor gets the engine's temporary folder through the manager and becomes a free slot, and a
// PDF dropped into a hot folder made through the engine's service comes out processed.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFile.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "common/hotfolder/GQXCDataBasic.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "processing/testing/LibraryTestSupport.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ChildProcessGuard.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"
#include "testing/TempFolder.h"

namespace {

std::string Text(const GString& text) { return reinterpret_cast<const char*>(text.ToUTF8().CStr()); }

class ServerRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GLibraryStartup());
    mRoot = mFolder.Path();
    setenv("QX_ROOT", mRoot.c_str(), 1);
    setenv("QX_IPC_DIR", (mRoot + "/ipc").c_str(), 1);
    // The engine's temporary processing folder lies below TMPDIR: a server of its own per test.
    if (const char* previous = getenv("TMPDIR")) mSavedTemp = previous;
    std::filesystem::create_directories(mRoot + "/tmp");
    setenv("TMPDIR", (mRoot + "/tmp").c_str(), 1);
    GClearSpecialFolderPaths();
    // Components whose watchdog ended become this program's children, so the guard ends them.
    ASSERT_EQ(0, prctl(PR_SET_CHILD_SUBREAPER, 1));
    mWatchdogPort = FreePort();
    WritePreferences();
  }

  void TearDown() override {
    if (mWatchdog) {
      GQXWProxy proxy;
      proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mWatchdogPort));
      proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
      int unused = 0;
      proxy.Quit(false, unused);
      mWatchdog->WaitForExit(30000);
      mWatchdog.reset();
    }
    ChildProcessGuard::EndAllChildren();
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    GClearSpecialFolderPaths();
    unsetenv("QX_IPC_DIR");
    if (mSavedTemp.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", mSavedTemp.c_str(), 1);
    }
    unsetenv("QX_ROOT");
    GLibraryShutdown();
  }

  // One free port for every service, one processing instance, and a site script that does
  // nothing.
  void WritePreferences() {
    const std::string folder = Text(GGetSpecialFolderPath(33).GetInternalString()) + "/Quarrix Server";
    std::filesystem::create_directories(folder);
    GPrefsFile prefs(GPathName(GString::FromUTF8((folder + "/QuarrixServerWatchdog.sprefs").c_str())),
                     GEncoding::GetUnicode());
    const char* services[][2] = {{"Engine", ""},
                                 {"JobManager", ""},
                                 {"LibProcessScheduler", ""},
                                 {"FolderInputMonitor", ""},
                                 {"Cleaner", ""},
                                 {"Logger", ""},
                                 {"LibProcessManager", ""},
                                 {"LibProcessor", "VC"},
                                 {"LibProcessor", "p1"}};
    for (const auto& service : services) {
      std::string key = std::string(service[0]) + " PortRange";
      if (*service[1] != '\0') key += std::string(" ") + service[1];
      const int port = FreePort();
      if (std::string(service[0]) == "LibProcessManager") mManagerPort = port;
      if (std::string(service[0]) == "Engine") mEnginePort = port;
      const std::string range = std::to_string(port) + "," + std::to_string(port);
      prefs.SetValue(GBuffer("ServiceLocations"), GBuffer(key.c_str()), GString(range.c_str()));
    }
    prefs.SetValue(GBuffer("ProcessMonitoring"), GBuffer("NumberOfLibProcessors"), GString("1"));
    const std::string site = mRoot + "/QuarrixServerCustomInit.sh";
    std::ofstream(site) << "#!/bin/sh\nexit 0\n";
    chmod(site.c_str(), 0700);
    prefs.SetValue(GBuffer("StartupPreferences"), GBuffer("QuarrixServerCustomInit ApplicationPath"),
                   GString::FromUTF8(site.c_str()));
    prefs.Save();
  }

  std::vector<std::string> FreeProcessors() {
    GQXLPMProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mManagerPort));
    proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
    std::vector<std::string> free;
    if (proxy.GetFreeProcessorIDs(free) != SOAP_OK) free.clear();
    return free;
  }

  // The manager's own account of its table, for a failure's message.
  std::string ManagerDump() {
    const std::string folder = mRoot + "/dump";
    std::filesystem::create_directories(folder);
    GQXLPMProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mManagerPort));
    proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
    int unused = 0;
    if (proxy.DumpDebugInfo(folder, GQXCSoap::eGQXCTriState_Off, unused) != SOAP_OK) return "no dump";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::ifstream in(folder + "/LibProcessManagerStatusInfo.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string EngineDump() {
    const std::string folder = mRoot + "/enginedump";
    std::filesystem::create_directories(folder);
    GQXEProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mEnginePort));
    proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
    int unused = 0;
    if (proxy.DumpDebugInfo(folder, GQXCSoap::eGQXCTriState_Off, unused) != SOAP_OK) return "no engine dump";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::ifstream in(folder + "/EngineStatusInfo.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void StartServer() {
    mWatchdog.reset(new ChildProgram({QX_WATCHDOG_PROGRAM, "-w", std::to_string(mWatchdogPort)}));
    ASSERT_TRUE(mWatchdog->IsStarted());
  }

  bool WaitFor(const std::function<bool()>& condition, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
  }

  static const char* OutcomeName(int base) {
    static const char* const kNames[] = {"success", "error", "failure", "fix", "warning", "nonpdf", "noncritical"};
    return kNames[base / 3];
  }

  // A hot folder made through the engine's service: its input folder, and an output, a reports
  // and an original folder for each outcome.
  void AddHotFolder(const std::string& name) {
    const std::string base = mRoot + "/hf/" + name;
    GQXCDataExtended d;
    d.SetName(GString(name.c_str()));
    d.SetActive(true);
    d.SetPriority(1);
    std::filesystem::create_directories(base + "/in");
    d.SetInputFolderPath(lptest::Path(base + "/in"));
    d.SetPdfProfile(lptest::Path(std::string(QX_RESOURCES_DIR) + "/PDF Profiles/Maximum PDF 1.4.qxprofile"));
    d.SetVouchedPDFSettings(GQXCDataBasic::kKeepDocumentStatusUnchanged);
    d.SetReportOutputFormat(GQXCDataBasic::kReportPDF | GQXCDataBasic::kReportXML);
    // No colour conversion: the hot folder needs no ICC profile.
    GQXCColorManagementSettings colour;
    colour.SetObjectType(GQXCColorManagementSettings::kAllObjectsSame);
    colour.SetEnabled(false, GQXCColorManagementSettings::kImageData);
    colour.SetEnabled(false, GQXCColorManagementSettings::kOtherData);
    d.SetOverrideGeneralColorSettings(true);
    d.SetColorManagementSettings(colour);
    d.SetPdfReportLayoutPath(lptest::Path(std::string(QX_RESOURCES_DIR) + "/Report Templates/Default/ServerReportDefault.prefs"));
    static const char* const kLeaves[] = {"out", "reports", "original"};
    for (int32_t type = 0; type <= 20; ++type) {
      if (type == 15) continue;
      const std::string folder = base + "/" + OutcomeName(type) + "/" + kLeaves[type % 3];
      std::filesystem::create_directories(folder);
      d.SetFolderPath(type, lptest::Path(folder));
    }
    std::vector<GQXCSoap::GQXCgSoapDataExtended> wire(1);
    DataExtendedToSoap(d, wire[0]);
    GQXEProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mEnginePort));
    proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
    int unused = 0;
    ASSERT_EQ(SOAP_OK, proxy.AddHotFolders(wire, unused));
  }

  // Copied in several writes with pauses, as a slow network copy would.
  void DropFile(const std::string& hotFolder, const std::string& leaf, const std::string& bytes) {
    const std::string path = mRoot + "/hf/" + hotFolder + "/in/" + leaf;
    std::ofstream out(path, std::ios::binary);
    const size_t step = bytes.size() / 3 + 1;
    for (size_t at = 0; at < bytes.size(); at += step) {
      out.write(bytes.data() + at, static_cast<std::streamsize>(std::min(step, bytes.size() - at)));
      out.flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  }

  // The files below the hot folder's outcome folders, as "<outcome>/<leaf>/<file>".
  std::vector<std::string> Outcomes(const std::string& hotFolder) {
    std::vector<std::string> found;
    const std::string base = mRoot + "/hf/" + hotFolder;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base, ignored)) {
      if (!entry.is_regular_file()) continue;
      const std::string relative = entry.path().string().substr(base.size() + 1);
      if (relative.rfind("in/", 0) != 0) found.push_back(relative);
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  ChildProcessGuard mChildren{false};
  TempFolder mFolder{"qx-startup-road"};
  std::string mRoot;
  int mWatchdogPort = -1;
  int mManagerPort = -1;
  int mEnginePort = -1;
  std::string mSavedTemp;
  std::unique_ptr<ChildProgram> mWatchdog;
};

TEST_F(ServerRoadTest, TheProcessorGetsTheEnginesTempFolderThroughTheManagerAndBecomesAFreeSlot) {
  StartServer();
  std::vector<std::string> free;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < until) {
    free = FreeProcessors();
    if (!free.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_EQ(free, std::vector<std::string>{"p1"}) << ManagerDump();
  const std::string dump = ManagerDump();
  EXPECT_NE(dump.find("mTempPath = " + mRoot + "/tmp/"), std::string::npos) << dump;
}

}  // namespace

namespace {

TEST_F(ServerRoadTest, APdfDroppedIntoAHotFolderComesOutProcessedWithItsReports) {
  StartServer();
  ASSERT_TRUE(WaitFor([&] { return !FreeProcessors().empty(); }, 90));
  AddHotFolder("HF");
  DropFile("HF", "a.pdf", lptest::MinimalPdf(std::vector<lptest::PageSize>(2, lptest::kA4)));
  std::vector<std::string> outcomes;
  auto has = [&](const char* folder, const char* extension) {
    return std::any_of(outcomes.begin(), outcomes.end(), [&](const std::string& f) {
      const std::string ext(extension);
      return f.find(folder) != std::string::npos && f.size() > ext.size() &&
             f.compare(f.size() - ext.size(), ext.size(), ext) == 0;
    });
  };
  // The processed file, its PDF report and its XML report, in the folders of one outcome.
  const bool done = WaitFor([&] {
    outcomes = Outcomes("HF");
    return has("/out/", ".pdf") && has("/reports/", ".pdf") && has("/reports/", ".xml");
  }, 90);
  std::string listing;
  for (const std::string& each : outcomes) listing += each + "\n";
  EXPECT_TRUE(done) << listing << ManagerDump() << EngineDump();
  EXPECT_EQ(outcomes, (std::vector<std::string>{"success/original/a.pdf", "success/out/a.pdf",
                                                 "success/reports/a_log.pdf", "success/reports/a_log.xml"}));
  EXPECT_FALSE(std::filesystem::exists(mRoot + "/hf/HF/in/a.pdf")) << listing;
}

}  // namespace

namespace {

struct OutcomeCase {
  const char* name;
  const char* forced;  // QX_PDFLIB_FORCED_RESULTS for the server's processes, or empty
  const char* file;
  bool pdf;
  const char* outcome;
};

class ServerOutcomeTest : public ServerRoadTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ServerOutcomeTest, EveryFileReachesTheFoldersOfItsOutcome) {
  const OutcomeCase& c = GetParam();
  if (*c.forced != '\0') setenv("QX_PDFLIB_FORCED_RESULTS", c.forced, 1);
  StartServer();
  unsetenv("QX_PDFLIB_FORCED_RESULTS");
  ASSERT_TRUE(WaitFor([&] { return !FreeProcessors().empty(); }, 90));
  AddHotFolder("HF");
  DropFile("HF", c.file,
           c.pdf ? lptest::MinimalPdf(std::vector<lptest::PageSize>(1, lptest::kA4)) : std::string(3000, 'x'));
  std::vector<std::string> outcomes;
  const std::string original = std::string(c.outcome) + "/original/" + c.file;
  const bool done = WaitFor([&] {
    outcomes = Outcomes("HF");
    return std::find(outcomes.begin(), outcomes.end(), original) != outcomes.end();
  }, 90);
  std::string listing;
  for (const std::string& each : outcomes) listing += each + "\n";
  EXPECT_TRUE(done) << listing << ManagerDump() << EngineDump();
  for (const std::string& each : outcomes) EXPECT_EQ(0u, each.rfind(std::string(c.outcome) + "/", 0)) << listing;
  EXPECT_FALSE(std::filesystem::exists(mRoot + "/hf/HF/in/" + c.file)) << listing;
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ServerOutcomeTest,
                         ::testing::Values(OutcomeCase{"NonPDF", "", "n.txt", false, "nonpdf"}),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

}  // namespace
