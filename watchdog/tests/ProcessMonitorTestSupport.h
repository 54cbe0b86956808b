#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "soap/frame/testing/GQXCFakeWatchdog.h"
#include "testing/ChildProcessGuard.h"
#include "testing/TempFolder.h"

class GQXWProcessMonitor;

// A watchdog without its SOAP server: the base library started as in the watchdog program, the
// common layer's English texts and its server folders (where log messages wait for the logger)
// in its own root folder, the system preference file and the session file as stores in memory, the running-services table, the proxy manager, and a fake
// locator that the started fake components register with. What they report is copied into the
// running-services table before every check pass, as the watchdog's locator would. Every process
// the test or the watchdog code started is killed when the test ends, whatever its outcome.
class ProcessMonitorFixture : public ::testing::Test {
 protected:
  ProcessMonitorFixture();
  ~ProcessMonitorFixture() override;

  // "StartupPreferences" and "ProcessMonitoring" at level -4; the session group.
  static void SetStartup(const std::string& key, const std::string& value);
  static void SetMonitoring(const std::string& key, const std::string& value);
  static std::string GetStartup(const std::string& key);
  static void SetSession(const std::string& key, const std::string& value);
  static std::string GetSession(const std::string& key);

  // Switches every process row off except those named ("QuarrixServerLogger",
  // "QuarrixServerLibProcessor p1", ...); sets one library processor.
  static void OnlyRows(const std::vector<std::string>& rows);
  // The row runs the fake component serving the service, registered with the fake locator.
  void RunFake(const std::string& row, const std::string& service, const std::string& more = "");

  GQXWProcessMonitor& Monitor();
  // Check passes every 20 ms until the condition holds; false after the time-out.
  bool PassUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 20000);
  void Sync();
  int RowPID(const std::string& processName, const std::string& instance = "") const;

  // First, so that it ends the processes last, after the monitor has had its chance.
  ChildProcessGuard mChildren;
  TempFolder mRootFolder;
  std::string mRoot;
  GQXCFakeWatchdog mLocator;
  std::unique_ptr<GQXWProcessMonitor> mMonitor;
};

void WriteTextFile(const std::string& path, const std::string& text, bool executable = false);
std::string ReadTextFile(const std::string& path);
