#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/signal/GObserver.h"
#include "base/string/GString.h"
#include "common/job/GQXCLogHistory.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "testing/TempFolder.h"

class GSubject;

// Collects the lines the frame's debug output writes.
class DebugLines : public GQXCDebugSink {
 public:
  void WriteDebugText(const GString& text) override;
  std::vector<std::string> Lines() const;
  bool Contains(const std::string& text) const;
  void Clear();

 private:
  mutable std::mutex mLock;
  std::vector<std::string> mLines;
};

// Records the events a subject notifies, as "<name> <event>".
class EventRecorder : public GObserver {
 public:
  EventRecorder(std::vector<std::string>* log, std::string name) : mLog(log), mName(std::move(name)) {}
  void Update(GSubject*, int event) override { mLog->push_back(mName + " " + std::to_string(event)); }

 private:
  std::vector<std::string>* mLog;
  std::string mName;
};

// A monitor-tools test: its own root folder, the tools started with a watchdog port of its own and
// the debug lines recorded. The test's thread is the monitor's main thread.
class MonitorToolsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Emits the tick until the condition holds; false after the time-out.
  bool Pump(const std::function<bool()>& condition, int timeoutMs = 20000);

  std::unique_ptr<TempFolder> mRoot;
  int mWatchdogPort = -1;
  DebugLines mLines;
};

std::string Utf8(const GString& text);

// A message whose text is the given text (a test string "%1" filled with it).
GQXCDataString TextMessage(const std::string& text);

// A history entry with the fields the filters and exports read.
GQXCLogHistory MakeEntry(int64_t id, const std::string& input, const std::string& output = "out.pdf",
                         const std::string& folder = "Folder");
