#pragma once

// What the road tests of the whole server under load share: the kinds of file of a mixed load
// with the outcome each must reach, the profile that sorts them, and a server of four library
// processors with the helpers that drop the files and find where each ended and what the
// history holds.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "processing/testing/LibraryTestSupport.h"
#include "soap/frame/GQXJMProxy.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/road/QXServerRoadTest.h"

namespace loadroad {

constexpr int kProcessors = 4;

inline GPathName Path(const std::string& utf8) { return GPathName(GString::FromUTF8(utf8.c_str())); }

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using qxroad::ForEachHistoryRow;
using qxroad::HistoryRowsPerFile;
using qxroad::TextColumn;

// The kinds of file of the load, each with the outcome folder it must reach under the profile of
// the test: the page count and page size decide the preflight's findings.
struct Kind {
  const char* outcome;
  std::string bytes;
};

// Checks that every expected file (name, outcome) lies in exactly one place and, unless it is in
// the quarantine, in its outcome's folders; the names found in the quarantine are returned for the
// caller's bound. False when a file lies in more than one place.
inline bool ExpectEachFileInItsPlace(const std::map<std::string, std::string>& expected,
                                     const std::map<std::string, std::vector<std::string>>& places,
                                     std::vector<std::string>& quarantined) {
  bool once = true;
  for (const auto& file : expected) {
    const auto found = places.find(file.first);
    if (found == places.end()) {
      ADD_FAILURE() << file.first << " never finished";
      continue;
    }
    if (found->second.size() != 1u) {
      ADD_FAILURE() << file.first << " lies in " << ::testing::PrintToString(found->second);
      once = false;
      continue;
    }
    if (found->second[0] == "quarantine") {
      quarantined.push_back(file.first);
      continue;
    }
    EXPECT_EQ(found->second[0], file.second) << file.first;
  }
  return once;
}

// A two-page A4 PDF whose every cross-reference offset points 40 bytes too far, as after an editor
// inserted text above: the library repairs it and keeps every page.
inline std::string WrongOffsets() {
  std::string bytes = lptest::MinimalPdf(std::vector<lptest::PageSize>(2, lptest::kA4));
  for (size_t at = bytes.find("\nxref\n"); (at = bytes.find(" 00000 n", at)) != std::string::npos; at += 8) {
    const std::string field = std::to_string(std::stol(bytes.substr(at - 10, 10)) + 40);
    bytes.replace(at - 10, 10, std::string(10 - field.size(), '0') + field);
  }
  return bytes;
}

inline std::vector<Kind> Kinds() {
  const auto a4 = [](int pages) { return lptest::MinimalPdf(std::vector<lptest::PageSize>(pages, lptest::kA4)); };
  return {{"success", a4(2)},
          {"warning", a4(1)},
          {"error", a4(4)},
          {"failure", a4(5)},
          {"noncritical", lptest::MinimalPdf(std::vector<lptest::PageSize>(2, lptest::kLetter))},
          {"fix", WrongOffsets()},
          {"nonpdf", std::string(2000, 'x')}};
}

inline const char kProfile[] =
    "QXPDF-PROFILE 1\n"
    "name: Road\n"
    "structure severity=failure\n"
    "page-count severity=warning min=2\n"
    "page-count severity=error max=3\n"
    "page-count severity=failure max=4\n"
    "page-size severity=noncritical width=210mm height=297mm tolerance=2mm\n";

class LoadRoadTest : public ::testing::Test, public qxroad::Server {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Open(kProcessors));
    // Files appear whole (moved in from a staging folder): a short wait for a stable size keeps
    // the test fast.
    SetEngineSetting("General", "ProcessingDelay", "1");
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(WaitFor([&] { return FreeProcessors().size() == static_cast<size_t>(kProcessors); }, 120))
        << ManagerDump();
    mStaging = mRoot + "/staging";
    std::filesystem::create_directories(mStaging);
    std::ofstream(mRoot + "/road.qxprofile") << kProfile;
  }
  void TearDown() override { Close(); }

  static std::string Utf8(const GString& text) { return reinterpret_cast<const char*>(text.ToUTF8().CStr()); }

  void AddHotFolder(const std::string& name) {
    std::string error;
    ASSERT_TRUE(Server::AddHotFolder(name, [&](GQXCDataExtended& d) {
      d.SetPdfProfile(Path(mRoot + "/road.qxprofile"));
      d.SetHistoryLogging(2);
    }, error)) << error;
  }

  // Written in the staging folder and moved into the input folder in one go each, so that every
  // file appears whole.
  void Drop(const std::string& hotFolder, const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& file : files) std::ofstream(mStaging + "/" + file.first, std::ios::binary) << file.second;
    for (const auto& file : files)
      std::filesystem::rename(mStaging + "/" + file.first, InputFolder(hotFolder) + "/" + file.first);
  }

  // Where each dropped file's original ended: "<outcome>" for an outcome folder's "original",
  // "quarantine" for a quarantine folder; a file found in more than one place lists them all.
  std::map<std::string, std::vector<std::string>> Places(const std::string& hotFolder) {
    std::map<std::string, std::vector<std::string>> places;
    for (const std::string& each : Outcomes(hotFolder)) {
      const size_t slash = each.find('/');
      if (each.compare(slash, 10, "/original/") != 0) continue;
      places[each.substr(slash + 10)].push_back(each.substr(0, slash));
    }
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mRoot, ignored)) {
      const std::string path = entry.path().string().substr(mRoot.size());
      if (!entry.is_regular_file(ignored) || path.find("uarantin") == std::string::npos) continue;
      if (path.rfind("/hf/", 0) == 0 || path.find("/Result/") != std::string::npos) continue;
      const std::string leaf = entry.path().filename().string();
      if (leaf.rfind("k", 0) == 0 && leaf.find('_') != std::string::npos) places[leaf].push_back("quarantine");
    }
    return places;
  }

  // Rows of the logger's history database, wherever the logger keeps it; -1 without one.
  int HistoryRows() {
    int rows = -1;
    ForEachHistoryRow(mRoot, "SELECT COUNT(*) FROM History_Log;",
                      [&](sqlite3_stmt* count) { rows = sqlite3_column_int(count, 0); });
    return rows;
  }

  // The job manager's own account of its jobs: the entries of its job table, from its status dump.
  std::string JobTable() {
    GQXWProxy watchdog;
    watchdog.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mWatchdogPort));
    GQXCSoap::GQXWgSoapGetConnectLocation location;
    if (watchdog.GetConnectLocation("JobManager", "", location) != SOAP_OK) return "no job manager";
    const std::string folder = mRoot + "/jobdump";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/JobManagerStatusInfo.log";
    const size_t before = ReadAll(file).size();
    GQXJMProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", location.mPortNumber));
    proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
    int unused = 0;
    if (proxy.DumpDebugInfo(folder, GQXCSoap::eGQXCTriState_Off, unused) != SOAP_OK) return "no job manager dump";
    std::string text;
    WaitFor([&] {
      text = ReadAll(file);
      return text.size() > before && text.find("\nmFailedJobs = ", before) != std::string::npos;
    }, 30);
    const size_t from = text.find("mRunningJobs = ", before);
    const size_t to = text.find("\nmPendingJobs", before);
    if (from == std::string::npos || to == std::string::npos) return "unreadable dump:\n" + text.substr(before);
    return text.substr(from + 15, to - from - 15);
  }

  // A processor that has a file of a job open (the dropped file or its copy in the temporary
  // folder); 0 when none has.
  pid_t BusyProcessor() {
    for (pid_t pid : ProgramPids("QuarrixServerLibProcessor")) {
      std::error_code ignored;
      for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if (!error && (target.rfind(mRoot + "/hf/", 0) == 0 || target.rfind(mRoot + "/tmp/", 0) == 0) &&
            target.find("/k") != std::string::npos)
          return pid;
      }
    }
    return 0;
  }


  // The file name of a dropped file: its kind's outcome and its number.
  static std::string Leaf(const Kind& kind, int number) {
    return "k" + std::to_string(number) + "_" + kind.outcome + (std::string(kind.outcome) == "nonpdf" ? ".txt" : ".pdf");
  }


  std::string mStaging;
};

}  // namespace loadroad
