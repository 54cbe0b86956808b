#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "GQXCSoapEngineService.h"
#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GString.h"
#include "folderinputmonitor/GQXFIMClock.h"
#include "folderinputmonitor/GQXFIMWatchedFolderImp.h"
#include "server/GQXCLoopClock.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCgSoapServer.h"
#include "base/holder/GRangeList.h"
#include "testing/FreePort.h"
#include "testing/TempFolder.h"
#include "testing/Utf8Text.h"

namespace fimtest {

// A clock the test moves itself.
class FakeClock : public GQXCLoopClock {
 public:
  double Now() override { return mNow; }
  void Sleep(int milliseconds) override { mNow += milliseconds / 1000.0; }
  void Advance(double seconds) { mNow += seconds; }

 private:
  double mNow = 1000.0;
};

// The base library for each test, the watchers on the test's clock and the default time check.
class FIMTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GLibraryStartup());
    GQXFIMClock::Set(&clock);
    GQXFIMWatchedFolderImp::SetFoldersTimeCheck(0);
    ASSERT_FALSE(folder.Path().empty());
  }
  void TearDown() override {
    GQXFIMWatchedFolderImp::SetFoldersTimeCheck(GQXFIMWatchedFolderImp::kDefaultFoldersTimeCheck);
    GQXFIMClock::Set(nullptr);
    GLibraryShutdown();
  }

  GPathName Path(const std::string& relative = "") const {
    return GPathName(GString::FromUTF8((folder.Path() + (relative.empty() ? "" : "/" + relative)).c_str()));
  }
  void Touch(const std::string& relative) const { std::ofstream(folder.File(relative)) << "x"; }
  void MakeFolder(const std::string& relative) const { ::mkdir(folder.File(relative).c_str(), 0700); }

  FakeClock clock;
  TempFolder folder{"qx-fim"};
};

// The leaf names of the paths, sorted.
inline std::vector<std::string> Leaves(const GTable<GPathName>& paths) {
  std::vector<std::string> names;
  for (int i = 0; i < paths.Count(); ++i) names.push_back(Utf8(paths[i].GetLeafName()));
  std::sort(names.begin(), names.end());
  return names;
}

// Paths relative to the folder, sorted.
inline std::vector<std::string> Relative(const std::vector<std::string>& paths, const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& path : paths) names.push_back(path.rfind(folder + "/", 0) == 0 ? path.substr(folder.size() + 1) : path);
  std::sort(names.begin(), names.end());
  return names;
}

// What the fake engine was sent, shared by every copy of its service object.
struct EngineLog {
  std::mutex lock;
  std::vector<std::vector<GQXCSoap::GQXCgSoapFileUpdates>> calls;
  int refuse = 0;
  int refused = 0;
};

inline EngineLog& Engine() {
  static EngineLog log;
  return log;
}

inline void ResetEngine() {
  std::lock_guard<std::mutex> hold(Engine().lock);
  Engine().calls.clear();
  Engine().refuse = 0;
  Engine().refused = 0;
}

inline std::vector<std::vector<GQXCSoap::GQXCgSoapFileUpdates>> EngineCalls() {
  std::lock_guard<std::mutex> hold(Engine().lock);
  return Engine().calls;
}

// The engine's service as far as the folder input monitor calls it: NotifyChangedFolders is
// recorded, or refused with a fault while the log says so.
class FakeEngineService : public GQXCSoap::EngineService {
 public:
  int NotifyChangedFolders(std::vector<GQXCSoap::GQXCgSoapFileUpdates> inFileUpdates, int&) override {
    std::lock_guard<std::mutex> hold(Engine().lock);
    if (Engine().refuse > 0) {
      --Engine().refuse;
      ++Engine().refused;
      return soap_receiverfault("The fake engine refuses this call", nullptr);
    }
    Engine().calls.push_back(inFileUpdates);
    return SOAP_OK;
  }
  int Ping(GQXCSoap::GQXCgSoapControlEnum& pong) override {
    pong = GQXCSoap::eGQXCgSoapControl_Pong;
    return SOAP_OK;
  }
};

// Lets an in-test server listen on one free port.
class OnePortLocator : public GQXCServiceLocator {
 public:
  void GetPossibleListenLocations(const GBuffer&, const GBuffer&, GString& address, int& port,
                                  GRangeList& range) override {
    port = FreePort();
    address = GString("127.0.0.1");
    range.Clear();
    range.AddValue(port);
  }
  void SetListenLocation(const GBuffer&, const GBuffer&, const GString&, int, int) override {}
  void GetConnectLocation(const GBuffer&, const GBuffer&, GString& address, int& port) override {
    address = GString();
    port = -1;
  }
};

using FakeEngineServer = GQXCgSoapServer<FakeEngineService>;

}  // namespace fimtest
