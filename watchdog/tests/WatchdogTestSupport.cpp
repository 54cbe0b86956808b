/*
 * Gives watchdog tests an in-process watchdog and SOAP peers that record what it sends them. SetUp
 * points the folders at a temporary root and picks a port; Start then launches the application on
 * that port, and StartRunner runs its loop on a second thread. The test and that thread meet in
 * the running-services table, which is read and written here under the process critical section.
 * StartComponent waits for a child program to appear in that table, while RecordingPeers enters
 * its own servers there directly. TearDown undoes it in reverse, loop first, folders and library
 * last.
 */
#include "WatchdogTestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>

#include <unistd.h>

#include "GQXCSoapCleanerService.h"
#include "GQXCSoapEngineService.h"
#include "GQXCSoapFolderInputMonitorService.h"
#include "GQXCSoapLibProcessMgrService.h"
#include "GQXCSoapLibProcessorService.h"
#include "GQXCSoapLoggerService.h"
#include "GQXCSoapMonitorService.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/thread/GCriticalSectionLock.h"
#include "common/init/GQXCCommonLayer.h"
#include "server/GQXCMainLoop.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningService.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "watchdog/GQXWApplication.h"
#include "watchdog/GQXWRunner.h"

namespace {

std::string Text(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

}  // namespace

// The environment must be set before the folder paths are cleared and the server folders
// registered, so that registration works with this test's root and not with paths from an earlier
// test.
void WatchdogTest::SetUp() {
  ASSERT_TRUE(GLibraryStartup());
  mRoot = std::make_unique<TempFolder>();
  setenv("QX_ROOT", mRoot->Path().c_str(), 1);
  // Inter-process objects of its own, so that tests running side by side never meet there.
  setenv("QX_IPC_DIR", (mRoot->Path() + "/ipc").c_str(), 1);
  GClearSpecialFolderPaths();
  // The common layer registers the server folders only at its first start in the process.
  GQXCRegisterServerFolders(kQXCCreateServerFolders);
  mPort = FreePort();
}

// StopRunner and End return at once when there is nothing to stop, so this also suits tests that
// started neither or have already stopped them. The loop thread is joined before the application
// ends, and the temporary folder goes only when nothing running in this process needs it.
void WatchdogTest::TearDown() {
  StopRunner();
  End();
  GClearSpecialFolderPaths();
  unsetenv("QX_ROOT");
  unsetenv("QX_IPC_DIR");
  mRoot.reset();
  GLibraryShutdown();
}

bool WatchdogTest::Start(std::vector<std::string> arguments) {
  std::vector<std::string> all{"QuarrixServerWatchdog", "-w", std::to_string(mPort)};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<const char*> argv;
  // The pointers refer into the strings of "all", which must not change from here until the
  // application has started. With port 4711 and no extra arguments the count passed is 3.
  for (const std::string& each : all) argv.push_back(each.c_str());
  // Set before the call, so that End also cleans up after a start that returned false.
  mStarted = true;
  const bool started = StartWatchdogApplication(static_cast<int>(argv.size()), argv.data());
  GQXCRegisterServerFolders(kQXCCreateServerFolders);
  return started;
}

void WatchdogTest::End() {
  if (!mStarted) return;
  EndWatchdogApplication();
  mStarted = false;
}

// StopRunner must come before a second call: assigning to mLoop while it is still joinable would
// terminate the process. The assertion at the end leaves only this helper, not the test that
// called it.
void WatchdogTest::StartRunner() {
  mRunner = new GQXWRunner();
  GQXWRunner* runner = mRunner;
  // The thread gets its own share of the flag and a plain copy of the runner pointer, so it reads
  // no fixture member while the test thread may be changing them.
  auto ended = mLoopEnded = std::make_shared<std::atomic<bool>>(false);
  mLoop = std::thread([runner, ended] {
    runner->Run();
    *ended = true;
  });
  // The server reports its own place once it listens.
  ASSERT_EQ(mPort, WaitForService("WatchDog"));
}

// The order matters: the quit request lets Run return, the join waits for that, and only then may
// the runner be deleted, since the thread uses it through a raw pointer. mLoopEnded stays readable
// afterwards.
void WatchdogTest::StopRunner() {
  if (mRunner == nullptr) return;
  mRunner->RequestQuit();
  if (mLoop.joinable()) mLoop.join();
  delete mRunner;
  mRunner = nullptr;
}

// Service "LibProcessor" with instance "3" gets the key "LibProcessor PortRange 3"; without an
// instance the key ends after "PortRange". The value is two port numbers joined by a comma.
void WatchdogTest::UseFreePorts(const std::string& serviceName, const std::string& instanceID) {
  std::string key = serviceName + " PortRange";
  if (!instanceID.empty()) key += " " + instanceID;
  const std::string range = std::to_string(FreePort()) + "," + std::to_string(FreePort());
  GCriticalSectionLock hold(GetProcessCriticalSection());
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer("ServiceLocations"), GBuffer(key.c_str()),
                    GString(range.c_str()));
}

// Polls about every 10 ms. The deadline is checked before each look, so a time-out of 0 returns -1
// without consulting the table.
int WatchdogTest::WaitForService(const std::string& serviceName, const std::string& instanceID, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    {
      // Held for one look only and released before the sleep; otherwise the runner's thread could
      // not get the lock to enter the service being waited for.
      GCriticalSectionLock hold(GetProcessCriticalSection());
      GQXCRunningService service;
      if (GetRunningServices() != nullptr &&
          GetRunningServices()->Find(GBuffer(serviceName.c_str()), GBuffer(instanceID.c_str()), service))
        return service.mCurrentPort;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

std::unique_ptr<ChildProgram> WatchdogTest::StartComponent(const std::string& serviceName,
                                                           const std::string& instanceID,
                                                           std::vector<std::string> extra) {
  // The ports have to be in the preferences before the program starts and asks for its location.
  UseFreePorts(serviceName, instanceID);
  std::vector<std::string> arguments{QX_FAKE_COMPONENT, "-n", serviceName, "-w", std::to_string(mPort)};
  if (!instanceID.empty()) {
    arguments.push_back("-i");
    arguments.push_back(instanceID);
  }
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  auto program = std::make_unique<ChildProgram>(arguments);
  std::string line;
  // Expectations rather than assertions, because gtest's fatal assertions cannot be used in a
  // function that returns a value. The caller therefore gets the program object even when it
  // failed to start or register.
  EXPECT_TRUE(program->WaitForLine("listening on", line)) << serviceName << " did not start";
  EXPECT_GT(WaitForService(serviceName, instanceID), 0) << serviceName << " did not register";
  return program;
}

std::string WatchdogTest::SystemPrefsPath() const {
  return Text(GGetSpecialFolderPath(33).GetInternalString()) + "/Quarrix Server/QuarrixServerWatchdog.sprefs";
}

std::string WatchdogTest::SystemValue(const std::string& group, const std::string& key) {
  return Text(GPrefs::GetValueAt(GPrefs::kSystemLevel, GBuffer(group.c_str()), GBuffer(key.c_str())));
}

// ---------------------------------------------------------------------------------------------

struct RecordingPeers::State {
  // Guards the calls and the last values, which the serving threads write and the test reads. The
  // threads and services lists are touched by the test's thread alone.
  std::mutex lock;
  std::vector<std::string> calls;
  std::vector<int> lastStatus;
  // -1 until a monitor peer is told a count, which keeps "never called" apart from a reported 0.
  int lastConcurrentFiles = -1;
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  std::vector<std::shared_ptr<soap>> services;

  // Takes the lock itself, so callers must have released it: std::mutex is not recursive.
  void Record(const std::string& call) {
    std::lock_guard<std::mutex> hold(lock);
    calls.push_back(call);
  }
};

namespace {

template <class Generated>
class Recorder : public Generated {
 public:
  Recorder(RecordingPeers::State* state, std::string name, bool fault)
      : mState(state), mName(std::move(name)), mFault(fault) {}

  int Quit(int&) override { return Answer("Quit"); }
  int UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry>, int&) override {
    return Answer("UpdateRunningServices");
  }

 protected:
  // Records before answering, so a peer that faults on purpose still shows up in the calls, for
  // example as "LibProcessor:3 Quit".
  int Answer(const char* operation) {
    mState->Record(mName + " " + operation);
    return mFault ? this->soap_receiverfault("The recording peer fails on purpose", nullptr) : SOAP_OK;
  }

  // A raw pointer because the state owns the services; a shared pointer back would be a cycle that
  // is never freed.
  RecordingPeers::State* mState;
  std::string mName;
  bool mFault;
};

class MonitorRecorder : public GQXCSoap::MonitorService {
 public:
  MonitorRecorder(RecordingPeers::State* state, std::string name, bool fault)
      : mState(state), mName(std::move(name)), mFault(fault) {}

  int UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry>, int&) override {
    return Answer("UpdateRunningServices");
  }
  int UpdateWatchdogStatus(GQXCSoap::GQXCWatchdogEnums_WatchdogStatus status,
                           GQXCSoap::GQXCWatchdogEnums_TypeProcesses type, std::vector<int> ids, int&) override {
    {
      std::lock_guard<std::mutex> hold(mState->lock);
      // Status 2, type 1 and ids 7 and 9 are kept as {2, 1, 7, 9}. Each call replaces the whole
      // list, so an empty list means that no status has arrived. The values are stored before the
      // call is recorded: a test that sees the call finds values at least that new.
      mState->lastStatus.assign({static_cast<int>(status), static_cast<int>(type)});
      mState->lastStatus.insert(mState->lastStatus.end(), ids.begin(), ids.end());
    }
    return Answer("UpdateWatchdogStatus");
  }
  int UpdateConcurrentFiles(int count, int&) override {
    {
      std::lock_guard<std::mutex> hold(mState->lock);
      mState->lastConcurrentFiles = count;
    }
    return Answer("UpdateConcurrentFiles");
  }

 private:
  int Answer(const char* operation) {
    mState->Record(mName + " " + operation);
    return mFault ? soap_receiverfault("The recording monitor fails on purpose", nullptr) : SOAP_OK;
  }

  RecordingPeers::State* mState;
  std::string mName;
  bool mFault;
};

// Handles one connection at a time. When accept times out it yields no valid socket, and the loop
// goes round to look at the stop flag again.
template <class Service>
void Serve(std::shared_ptr<RecordingPeers::State> state, std::shared_ptr<Service> service) {
  while (!state->stop) {
    if (!soap_valid_socket(service->accept())) continue;
    service->serve();
    service->destroy();
    soap_force_closesock(service.get());
  }
}

template <class Service>
int Launch(const std::shared_ptr<RecordingPeers::State>& state, std::shared_ptr<Service> service) {
  GQXCSoapWireTransport::PrepareServer(service.get());
  // gSOAP reads a negative time-out as microseconds, so accept gives up after 0.1 s. Without a
  // limit an idle peer would block there and the destructor's join would not return.
  service->accept_timeout = -100000;
  // Binding comes before the thread starts, so the port is known to the caller at once. If it
  // fails, nothing has been added to the state.
  const int port = GQXCSoapWireTransport::BindLoopback(service.get(), 0, 100);
  if (port <= 0) return -1;
  state->services.push_back(service);
  state->threads.emplace_back(Serve<Service>, state, service);
  return port;
}

}  // namespace

RecordingPeers::RecordingPeers() : mState(std::make_shared<State>()) {}

// The flag must be set before the first join, as the loops end on nothing else. The joins also
// make sure that no thread still uses a service when the state is released.
RecordingPeers::~RecordingPeers() {
  mState->stop = true;
  for (std::thread& thread : mState->threads) thread.join();
}

int RecordingPeers::Add(const std::string& serviceName, const std::string& instanceID, bool fault) {
  const std::string name = instanceID.empty() ? serviceName : serviceName + ":" + instanceID;
  State* state = mState.get();
  int port = -1;
  if (serviceName == "Engine")
    port = Launch(mState, std::make_shared<Recorder<GQXCSoap::EngineService>>(state, name, fault));
  else if (serviceName == "Logger")
    port = Launch(mState, std::make_shared<Recorder<GQXCSoap::LoggerService>>(state, name, fault));
  else if (serviceName == "FolderInputMonitor")
    port = Launch(mState, std::make_shared<Recorder<GQXCSoap::FolderInputMonitorService>>(state, name, fault));
  else if (serviceName == "Cleaner")
    port = Launch(mState, std::make_shared<Recorder<GQXCSoap::CleanerService>>(state, name, fault));
  else if (serviceName == "LibProcessManager")
    port = Launch(mState, std::make_shared<Recorder<GQXCSoap::LibProcessMgrService>>(state, name, fault));
  else if (serviceName == "LibProcessor")
    port = Launch(mState, std::make_shared<Recorder<GQXCSoap::LibProcessorService>>(state, name, fault));
  else if (serviceName == "Monitor")
    port = Launch(mState, std::make_shared<MonitorRecorder>(state, name, fault));
  // Covers both a failed bind and a service name that matches no branch; neither leaves a table
  // entry.
  if (port <= 0) return -1;
  GQXCRunningService entry;
  entry.mProcessID = static_cast<int>(getpid());
  entry.mCurrentPort = port;
  entry.mIPAddress = GString("127.0.0.1");
  // The peer is already serving here, so whoever finds the entry can connect. The table itself
  // must exist by now, as it is used without a null check.
  GCriticalSectionLock hold(GetProcessCriticalSection());
  GetRunningServices()->Set(GBuffer(serviceName.c_str()), GBuffer(instanceID.c_str()), entry);
  return port;
}

std::vector<std::string> RecordingPeers::Calls() const {
  std::lock_guard<std::mutex> hold(mState->lock);
  return mState->calls;
}

// Searches a copy, so the lock is not held meanwhile. The match is by substring: "LibProcess"
// finds the calls of both LibProcessManager and LibProcessor.
std::vector<std::string> RecordingPeers::CallsWith(const std::string& part) const {
  std::vector<std::string> found;
  for (const std::string& call : Calls())
    if (call.find(part) != std::string::npos) found.push_back(call);
  return found;
}

std::vector<int> RecordingPeers::LastStatus() const {
  std::lock_guard<std::mutex> hold(mState->lock);
  return mState->lastStatus;
}

int RecordingPeers::LastConcurrentFiles() const {
  std::lock_guard<std::mutex> hold(mState->lock);
  return mState->lastConcurrentFiles;
}
