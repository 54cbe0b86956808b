#pragma once

// The whole server in a test of its own: the real watchdog from bin starts every program in a
// root folder, an IPC folder, a TMPDIR and on ports of the test's own, so tests run in parallel
// and beside a developer's server. Hot folders are made through the engine's service, files are
// dropped as a slow copy would write them, and the outcome folders are listed.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testing/ChildProcessGuard.h"
#include "testing/ChildProgram.h"
#include "testing/TempFolder.h"

class GQXCDataExtended;

namespace qxroad {

// The server of one test or benchmark, in folders and on ports of its own.
class Server {
 public:
  Server() = default;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Makes the root and writes the watchdog's preferences: every service on a free port of its
  // own and the given number of library processors. Sets QX_ROOT, QX_IPC_DIR and TMPDIR of this
  // process, which the programs inherit.
  bool Open(int processors = 1);
  // Stops the server and ends every process it left; the environment is put back.
  void Close();

  // Sets one key of the engine's preferences (QuarrixServerEngine8.sprefs), before the start.
  void SetEngineSetting(const std::string& group, const std::string& key, const std::string& value);
  // Starts the watchdog, which starts the rest.
  bool StartServer();
  // Waits until a processor is a free slot of the manager (the server can take a job).
  bool WaitUntilReady(int seconds = 90);
  // Asks the watchdog to quit and waits for it.
  void StopServer();

  std::vector<std::string> FreeProcessors();
  std::string ManagerDump();
  // The manager's debug lines of the next seconds, with its debug file on for them.
  std::string ManagerTrace(int seconds);
  // The engine's status dump, written into the folder (empty: "<root>/enginedump").
  std::string EngineDump(const std::string& folder = std::string());
  // The job manager's (its running jobs and the history rows it keeps) and the logger's.
  std::string JobManagerDump();
  std::string LoggerDump();

  // The demo hot folder (QXDemoHotFolder.h) "<root>/hf/<name>", made through the engine's service.
  // The hook may change the definition before it is sent.
  bool AddHotFolder(const std::string& name, const std::function<void(GQXCDataExtended&)>& hook, std::string& error);
  std::string InputFolder(const std::string& hotFolder) const { return mRoot + "/hf/" + hotFolder + "/in"; }
  // Written in three writes with pauses, as a slow network copy would.
  void DropFile(const std::string& hotFolder, const std::string& leaf, const std::string& bytes);
  // The files below the hot folder's outcome folders, as "<outcome>/<leaf>/<file>", sorted.
  std::vector<std::string> Outcomes(const std::string& hotFolder);
  static std::string Listing(const std::vector<std::string>& files);

  static bool WaitFor(const std::function<bool()>& condition, int seconds);
  // Puts the callback service of the monitor tools running in this process on a port of the
  // test's own, as the preferences written for a monitor program do. Call after the tools' start.
  static void ReserveMonitorPort();
  // The processes of this server that run the named program of bin (all of them for "").
  std::vector<pid_t> ProgramPids(const std::string& program);

  ChildProcessGuard mChildren{false};
  TempFolder mFolder{"qx-server-road"};
  std::string mRoot;
  int mWatchdogPort = -1;
  int mManagerPort = -1;
  int mEnginePort = -1;
  int mLoggerPort = -1;
  int mCleanerPort = -1;
  int mJobManagerPort = -1;
  // The first library processor's ("p1").
  int mProcessorPort = -1;
  std::string mSavedTemp;
  std::unique_ptr<ChildProgram> mWatchdog;

 private:
  void WritePreferences(int processors);
  bool mOpen = false;
};

// The same as a test fixture: each test gets a server of its own, stopped at its end.
class ServerRoadTest : public ::testing::Test, public Server {
 protected:
  void SetUp() override { ASSERT_TRUE(Open()); }
  void TearDown() override { Close(); }

  void StartServer() { ASSERT_TRUE(Server::StartServer()); }
  void AddHotFolder(const std::string& name, const std::function<void(GQXCDataExtended&)>& hook = {}) {
    std::string error;
    ASSERT_TRUE(Server::AddHotFolder(name, hook, error)) << error;
  }
};

// "<resources>/<relative>", the build's resource folder beside the programs.
std::string ResourcePath(const std::string& relative);

// The CPU time (utime + stime, in clock ticks) and resident memory (KiB) of one process, from
// /proc; false when the process is gone.
bool SampleProcess(pid_t pid, long long& ticks, long long& rssKiB);

// A one-page PDF without anything a profile complains about; the page width tells two apart.
std::string OnePagePdf(int width = 595);

// The central log below a server's root: "error.log" and its roll-overs, wherever the logger
// keeps them, one after another.
std::string CentralLog(const std::string& root);

// Each row the query selects from the logger's history database below the root, wherever the
// logger keeps it; nothing without one. The row's columns are read through the statement.
template <class Row>
void ForEachHistoryRow(const std::string& root, const char* select, Row row) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
    if (entry.path().filename() != "history.db") continue;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      sqlite3_stmt* query = nullptr;
      if (sqlite3_prepare_v2(db, select, -1, &query, nullptr) == SQLITE_OK)
        while (sqlite3_step(query) == SQLITE_ROW) row(query);
      sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return;
  }
}

// A text column as text, whatever its storage class; empty for NULL.
inline std::string TextColumn(sqlite3_stmt* query, int column) {
  const unsigned char* text = sqlite3_column_text(query, column);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// Rows of the logger's history database below the root, per input file name; empty without one.
std::map<std::string, int> HistoryRowsPerFile(const std::string& root);

}  // namespace qxroad
