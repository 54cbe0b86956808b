#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testing/ChildProcessGuard.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"
#include "testing/TempFolder.h"
#include "testing/TextFiles.h"

class GQXWRunner;

// A watchdog test: its own root folder for every machine-wide and per-user folder, the base
// library started, and helpers that start the watchdog's application, run its runner on a thread
// of its own (standing in for the main thread) and end it all again.
class WatchdogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The program path first; "-w" with the test's port is added.
  bool Start(std::vector<std::string> arguments = {});
  void End();
  void StartRunner();
  void StopRunner();

  // Sets the range a service gets from the locator to ports that are free now.
  void UseFreePorts(const std::string& serviceName, const std::string& instanceID = "");
  // Waits until the running-services table holds the service; its port, or -1 after the time-out.
  int WaitForService(const std::string& serviceName, const std::string& instanceID = "", int timeoutMs = 20000);
  // Starts the stand-in server program for the service, talking to this watchdog, and waits
  // until the watchdog has it in its running-services table.
  std::unique_ptr<ChildProgram> StartComponent(const std::string& serviceName, const std::string& instanceID = "",
                                               std::vector<std::string> extra = {});

  // The preference file of the watchdog and a value of level -4.
  std::string SystemPrefsPath() const;
  static std::string SystemValue(const std::string& group, const std::string& key);

  // First, so that it ends whatever the test started after everything else is torn down.
  ChildProcessGuard mChildren;
  std::unique_ptr<TempFolder> mRoot;
  int mPort = -1;
  bool mStarted = false;
  GQXWRunner* mRunner = nullptr;
  std::thread mLoop;
  // Set once the runner's loop has returned by itself or by StopRunner.
  std::shared_ptr<std::atomic<bool>> mLoopEnded;
};

// A peer served in the test's own process that records every Quit, UpdateRunningServices,
// UpdateWatchdogStatus and UpdateConcurrentFiles call, in arrival order across all peers, as
// "<name> <operation>".
class RecordingPeers {
 public:
  RecordingPeers();
  ~RecordingPeers();
  // Serves the service's namespace on a free port and enters it in the running-services table
  // (the test's own process id); "fault" makes every call answer a fault. Returns the port.
  int Add(const std::string& serviceName, const std::string& instanceID = "", bool fault = false);
  std::vector<std::string> Calls() const;
  // The calls whose text contains the part.
  std::vector<std::string> CallsWith(const std::string& part) const;
  // The last status call's values: status, list kind and ids.
  std::vector<int> LastStatus() const;
  int LastConcurrentFiles() const;

  struct State;

 private:
  std::shared_ptr<State> mState;
};
