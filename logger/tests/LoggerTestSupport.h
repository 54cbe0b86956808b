#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/time/GDateTime.h"
#include "common/job/GQXCLogHistory.h"
#include "common/job/GQXCLogMessage.h"
#include "logger/GQXLogClock.h"
#include "testing/QXCServerRootTest.h"

// A clock the test sets and moves.
class TestClock : public GQXLogClock {
 public:
  GDateTime Now() const override {
    std::lock_guard<std::mutex> hold(mLock);
    return mNow;
  }
  void Set(const GDateTime& now) {
    std::lock_guard<std::mutex> hold(mLock);
    mNow = now;
  }
  void Advance(int seconds);

 private:
  mutable std::mutex mLock;
  GDateTime mNow{1, 3, 2024, 10, 0, 0, true};
};

// What a monitor's callback service received, in arrival order.
struct MonitorCalls {
  std::mutex lock;
  std::vector<std::vector<GQXCLogHistory>> addLogs;
  std::vector<std::vector<int64_t>> removeLogs;
  std::vector<std::vector<GQXCLogMessage>> updateEvents;
  int newEvents = 0;
  std::vector<GDateTime> lastDates;
};

// A monitor's callback service served in the test's own process on a free loopback port, entered
// in the running-services table as "Monitor" with its instance id.
class FakeMonitor {
 public:
  explicit FakeMonitor(const std::string& instanceID);
  ~FakeMonitor();
  FakeMonitor(const FakeMonitor&) = delete;
  FakeMonitor& operator=(const FakeMonitor&) = delete;

  int Port() const { return mPort; }
  std::shared_ptr<MonitorCalls> Calls() const { return mCalls; }
  // The sizes of the AddLogs calls so far.
  std::vector<size_t> AddLogSizes();

  struct Server;

 private:
  std::shared_ptr<MonitorCalls> mCalls;
  std::shared_ptr<Server> mServer;
  std::thread mThread;
  int mPort = -1;
};

// A logger test: its own root folder, the logger's preference file there, the test's clock, a
// proxy manager and a running-services table, and a recorder of the special events the logger
// raises about itself (signal 19).
class LoggerTest : public qxctest::ServerRootTest {
 protected:
  LoggerTest();
  ~LoggerTest() override;
  void SetUp() override;
  void TearDown() override;

  // The events raised on signal 19 while no receiver runs.
  std::vector<GQXCLogMessage> RaisedEvents() const;
  std::string LogFolder() const { return mRoot + "/logs"; }

  static GQXCLogHistory Entry(const std::string& name, const GDateTime& end);

  TestClock mClock;
  struct Recorder;
  std::unique_ptr<Recorder> mRecorder;
};
