// The whole real server while the disk of a hot folder fills up under its jobs: the central log
// keeps every record whole and names the full disk, no outcome folder keeps an empty or a
// half-written file, every file dropped is filed or still waits in the input folder with no
// history row, and once there is room again and the hot folder runs again every file is filed
// once with one history row.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/file/GSpecialFolders.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "engine/tools/QXDemoHotFolder.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "libprocessmgr/tests/ServerLoadSupport.h"
#include "testing/SmallDisk.h"
#include "testing/TextFiles.h"
#include "testing/Utf8Text.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

namespace fs = std::filesystem;
using qxroad::OnePagePdf;

constexpr int kFiles = 12;

using qxroad::CentralLog;

// The records of the event file that are not whole: each must be a date, a stored message, a tab,
// the byte length of its text, a tab and that text, ended by a carriage return. Two records run
// together fail the length.
std::vector<std::string> TornRecords(const std::string& log) {
  std::vector<std::string> torn;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\r', start);
    if (end == std::string::npos) end = log.size();
    const std::string record = log.substr(start, end - start);
    start = end + 1;
    if (record.empty()) continue;
    const size_t lengthAt = record.find('\t');
    const size_t textAt = lengthAt == std::string::npos ? lengthAt : record.find('\t', lengthAt + 1);
    const bool dated = record.size() > 21 && record[4] == '-' && record[7] == '-' && record[10] == ' ' &&
                       record[13] == ':' && record.compare(19, 3, " D ") == 0;
    bool whole = dated && textAt != std::string::npos;
    if (whole) {
      const std::string length = record.substr(lengthAt + 1, textAt - lengthAt - 1);
      whole = !length.empty() && length.find_first_not_of("0123456789") == std::string::npos &&
              std::stoul(length) == record.size() - textAt - 1;
    }
    if (!whole) torn.push_back(record);
  }
  return torn;
}

std::string Leaf(int i) { return "doc" + std::to_string(i) + ".pdf"; }

// Where each dropped file is now: "in" or the outcome it was filed in, once per place it is found.
std::multiset<std::string> PlacesOf(qxroad::Server& server, int i) {
  std::multiset<std::string> places;
  if (fs::exists(server.InputFolder("HF") + "/" + Leaf(i))) places.insert("in");
  for (const std::string& file : server.Outcomes("HF")) {
    const size_t slash = file.find('/');
    if (slash == std::string::npos) continue;
    if (file.compare(slash, std::string::npos, "/original/" + Leaf(i)) == 0) places.insert(file.substr(0, slash));
  }
  return places;
}

bool EnableHotFolder(qxroad::Server& server, std::string& error) {
  std::string id;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(server.mRoot, ignored))
    if (entry.path().extension() == ".cvnhf") id = entry.path().filename().string();
  if (id.empty()) {
    error = "no hot folder definition";
    return false;
  }
  GQXCDataExtended d = QXDemoHotFolder("HF", server.mRoot + "/hf/HF", qxroad::ResourcePath(""));
  d.SetActive(true);
  d.SetHistoryLogging(2);
  std::vector<GQXCSoap::GQXCgSoapDataExtendedDictEntry> wire(1);
  wire[0].mKey = id;
  DataExtendedToSoap(d, wire[0].mValue);
  GQXEProxy proxy;
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", server.mEnginePort));
  proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
  int unused = 0;
  if (proxy.EditHotFolders(wire, unused) == SOAP_OK) return true;
  error = "EditHotFolders failed";
  return false;
}

TEST(FullDiskRoadTest, AFullDiskTearsNoRecordLeavesNoDebrisAndLosesNoFile) {
  qxroad::Server server;
  ASSERT_TRUE(server.Open(2));
  SmallDisk disk(server.mRoot + "/hf/HF", 4 * 1024 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no small disk for this test: " << disk.Why();
  ASSERT_TRUE(server.StartServer());
  ASSERT_TRUE(server.WaitUntilReady());
  std::string error;
  ASSERT_TRUE(server.AddHotFolder("HF", [](GQXCDataExtended& d) { d.SetHistoryLogging(2); }, error)) << error;
  for (int i = 0; i < kFiles; ++i) {
    const std::string staged = server.mRoot + "/hf/HF/.staged";
    std::ofstream(staged, std::ios::binary) << OnePagePdf(500 + i);
    fs::rename(staged, server.InputFolder("HF") + "/" + Leaf(i));
  }
  // The disk fills before the first file has stood still long enough to be taken.
  disk.Fill("filler");

  ASSERT_TRUE(server.WaitFor(
      [&] { return CentralLog(server.mRoot).find("The hot folder HF has been stopped: the disk that holds ") !=
                   std::string::npos; },
      180))
      << CentralLog(server.mRoot) << server.EngineDump();
  const std::string log = CentralLog(server.mRoot);
  EXPECT_NE(log.find("enable the hot folder again"), std::string::npos) << log;
  EXPECT_NE(log.find("was not filed: the disk that holds"), std::string::npos) << log;
  EXPECT_EQ(log.find("Illegal value"), std::string::npos) << log;
  EXPECT_EQ(std::vector<std::string>{}, TornRecords(log));
  for (const std::string& file : server.Outcomes("HF")) {
    const std::string path = server.mRoot + "/hf/HF/" + file;
    EXPECT_GT(fs::file_size(path), 0u) << file;
    EXPECT_EQ(fs::path(file).filename().string().rfind(".qxpdf-", 0), std::string::npos) << file;
  }
  for (int i = 0; i < kFiles; ++i) EXPECT_EQ(PlacesOf(server, i).size(), 1u) << Leaf(i);
  // A job that could not be filed is no finished job: no history row while its file waits.
  std::map<std::string, int> rows = loadroad::HistoryRowsPerFile(server.mRoot);
  int waiting = 0;
  for (int i = 0; i < kFiles; ++i) {
    if (PlacesOf(server, i).count("in") == 0) continue;
    ++waiting;
    EXPECT_EQ(rows.count(Leaf(i)), 0u) << Leaf(i) << " waits in the input folder with a history row";
  }
  EXPECT_GT(waiting, 0) << server.Listing(server.Outcomes("HF"));

  // Room again, and the hot folder enabled: every file is filed, once. A file on its way from the
  // input folder to its outcome folder is in neither for a moment.
  fs::remove(server.mRoot + "/hf/HF/filler");
  ASSERT_TRUE(EnableHotFolder(server, error)) << error;
  EXPECT_TRUE(server.WaitFor(
      [&] {
        for (int i = 0; i < kFiles; ++i) {
          const std::multiset<std::string> places = PlacesOf(server, i);
          if (places.size() != 1 || places.count("in") != 0) return false;
        }
        return true;
      },
      240))
      << server.Listing(server.Outcomes("HF")) << server.EngineDump();
  for (int i = 0; i < kFiles; ++i) EXPECT_EQ(PlacesOf(server, i).size(), 1u) << Leaf(i);
  // Every file ends with exactly one history row: none lost to the full disk, none twice for the
  // run that failed. A row may reach the logger a little after its file is filed.
  int found = 0;
  EXPECT_TRUE(server.WaitFor(
      [&] {
        rows = loadroad::HistoryRowsPerFile(server.mRoot);
        found = 0;
        for (const auto& each : rows) found += each.second;
        return found >= kFiles;
      },
      90))
      << found << " history rows of " << kFiles;
  for (int i = 0; i < kFiles; ++i) EXPECT_EQ(rows[Leaf(i)], 1) << Leaf(i);
  EXPECT_EQ(found, kFiles);
  EXPECT_EQ(std::vector<std::string>{}, TornRecords(CentralLog(server.mRoot)));
  server.Close();
}

// The watchdog's session file, which keeps the places of the processes for its next start, lies
// on the data disk. A process it restarts while that disk is full must still be registered: its
// peers learn where it listens only from the watchdog, so the engine would never hand a restarted
// logger its settings and the server would keep no log and no history.
TEST(FullDiskRoadTest, AProcessRestartedWhileTheDataDiskIsFullGetsItsSettingsFromTheEngine) {
  qxroad::Server server;
  ASSERT_TRUE(server.Open(1));
  const std::string data = Utf8(GGetSpecialFolderPath(33).GetInternalString()) + "/Quarrix Server";
  SmallDisk disk(data, 4 * 1024 * 1024, SmallDisk::kKeepFiles);
  if (!disk.Mounted()) GTEST_SKIP() << "no small disk for this test: " << disk.Why();
  ASSERT_TRUE(server.StartServer());
  ASSERT_TRUE(server.WaitUntilReady());
  // The logger keeps no language of its own: only the engine's notification sets it.
  const std::string told = "mLanguageInit = true";
  ASSERT_TRUE(server.WaitFor([&] { return server.LoggerDump().find(told) != std::string::npos; }, 60))
      << server.LoggerDump();
  const std::vector<pid_t> before = server.ProgramPids("QuarrixServerLogger");
  ASSERT_EQ(1u, before.size());

  disk.Fill("filler");
  ASSERT_EQ(0, kill(before[0], SIGKILL));
  ASSERT_TRUE(server.WaitFor(
      [&] {
        const std::vector<pid_t> now = server.ProgramPids("QuarrixServerLogger");
        return now.size() == 1 && now[0] != before[0];
      },
      60));
  EXPECT_TRUE(server.WaitFor([&] { return server.LoggerDump().find(told) != std::string::npos; }, 60))
      << server.LoggerDump();
  fs::remove(data + "/filler");
  server.Close();
}

}  // namespace
