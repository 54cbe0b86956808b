// A peer that takes the engine's calls and never answers (a monitor's program that hangs, one
// stopped by SIGSTOP) or a user who holds a service's port range at start holds up no job, no
// queued request of the engine's main loop and no stop of the server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapMonitorService.h"
#include "GQXCSoapH.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXJMProxy.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "soap/wire/testing/SoapLoopback.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kMonitorVariable = "QX_TEST_STALL_MONITOR";

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

template <class Proxy>
void Aim(Proxy& proxy, int port) {
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
  proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
}

// A monitor's callback service that takes the job manager's calls and says on its output when it
// is given the whole list of the jobs in progress.
class AnsweringMonitor : public GQXCSoap::MonitorService {
 public:
  int UpdateJobs(std::vector<GQXCSoap::GQXCgSoapJobDataDictEntry>, bool inAreOnlyJobs, int&) override {
    if (inAreOnlyJobs) std::cout << "whole job list" << std::endl;
    return SOAP_OK;
  }
  int UpdateJobStatus(std::vector<GQXCSoap::GQXCgSoapJobStatus>, int&) override { return SOAP_OK; }
  int RemoveJobs(std::vector<unsigned int>, int&) override { return SOAP_OK; }
  int JobsPaused(int&) override { return SOAP_OK; }
  int JobsResumed(int&) override { return SOAP_OK; }
};

// The monitor's side, as a process of its own: "<watchdog port> <job manager port> <instance id>
// <silent|answers>". It registers its callback service with the watchdog and its progress view
// with the job manager, then either takes every connection and never answers, or answers every
// call (and is stopped by the test).
TEST(PeerStallRoadChild, Monitor) {
  const char* spec = std::getenv(kMonitorVariable);
  if (spec == nullptr) GTEST_SKIP() << "runs only as a monitor of PeerStallRoadTest";
  std::istringstream in(spec);
  int watchdogPort = -1;
  int jobManagerPort = -1;
  std::string instance;
  std::string mode;
  in >> watchdogPort >> jobManagerPort >> instance >> mode;
  // Continued, it answers calls whose callers have given up: a closed connection must not end it.
  signal(SIGPIPE, SIG_IGN);
  std::unique_ptr<AnsweringMonitor> service;
  std::unique_ptr<SoapLoopbackServer<AnsweringMonitor>> answering;
  int port = -1;
  int listener = -1;
  if (mode == "answers") {
    service.reset(new AnsweringMonitor);
    answering.reset(new SoapLoopbackServer<AnsweringMonitor>(*service));
    port = answering->Port();
  } else {
    for (int tries = 0; tries < 20 && listener < 0; ++tries) listener = ListenOnLoopback(port = FreePort(), 64);
  }
  ASSERT_GT(port, 0);
  if (listener >= 0) {
    // Every connection is taken and held open unread: the caller waits for an answer. The
    // process ends by a signal.
    std::thread([listener] {
      std::vector<int> held;
      for (;;) {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection >= 0) held.push_back(connection);
      }
    }).detach();
  }
  GQXWProxy watchdog;
  Aim(watchdog, watchdogPort);
  int ignored = 0;
  ASSERT_EQ(SOAP_OK, watchdog.SetListenLocation("Monitor", instance, "127.0.0.1", port, getpid(), ignored));
  ASSERT_EQ(SOAP_OK, watchdog.ServiceStarted("Monitor", instance, port, ignored));
  if (jobManagerPort > 0) {
    GQXJMProxy jobs;
    Aim(jobs, jobManagerPort);
    ASSERT_EQ(SOAP_OK, jobs.RegisterJobProgressView(100, 1, instance, ignored));
  }
  std::cout << "registered " << port << std::endl;
  for (;;) pause();
}

struct Case {
  const char* name;
  // Monitors that take calls and never answer, and monitors that answer until they are stopped.
  int silent;
  int stopped;
  // The job manager's range is held by another program from before the start to the end.
  bool rangeHeld;
  // The silent monitor's progress view is dropped once it has taken no call for a minute.
  bool viewDropped;
  // The stopped monitor, continued once calls to it have failed, is sent the whole picture.
  bool viewResent;
};

const Case kCases[] = {
    {"SilentMonitor", 1, 0, false, true, false},
    {"StoppedMonitor", 0, 1, false, false, true},
    {"FourSilentMonitors", 4, 0, false, false, false},
    {"JobManagerRangeHeld", 0, 0, true, false, false},
};

class PeerStallRoadTest : public qxroad::ServerRoadTest, public ::testing::WithParamInterface<Case> {
 protected:
  // Files are taken a second after they stand still, so that a job's own time is small beside
  // what a stall costs.
  void WriteEnginePreferences() {
    const GBuffer folder = GGetSpecialFolderPath(33).GetInternalString().ToUTF8();
    const std::string file = std::string(folder.CStr(), static_cast<size_t>(folder.Length())) +
                             "/Quarrix Server/QuarrixServerEngine8.sprefs";
    GPrefsFile prefs(GPathName(GString::FromUTF8(file.c_str())), GEncoding::GetUnicode());
    prefs.SetValue(GBuffer("General"), GBuffer("ProcessingDelay"), GString("1"));
    prefs.SetValue(GBuffer("General"), GBuffer("FoldersTimeCheck"), GString("1"));
    prefs.Save();
  }

  // Seconds from the drop until the file's original is filed; -1 when it is not within the wait.
  double FileJob(const std::string& leaf, int width) {
    const auto start = Clock::now();
    DropFile("HF", leaf, qxroad::OnePagePdf(width));
    const bool filed = WaitFor(
        [&] {
          for (const std::string& file : Outcomes("HF"))
            if (file.find("original/" + leaf) != std::string::npos) return true;
          return false;
        },
        240);
    return filed ? Seconds(Clock::now() - start) : -1.0;
  }

  // Seconds until the engine's main loop ran a queued request (a status dump asked for now).
  double QueuedRequestAnswered() {
    const std::string folder = mRoot + "/stalldump-" + std::to_string(++mDumps);
    fs::create_directories(folder);
    const auto start = Clock::now();
    GQXEProxy engine;
    Aim(engine, mEnginePort);
    int ignored = 0;
    if (engine.DumpDebugInfo(folder, GQXCSoap::eGQXCTriState_Off, ignored) != SOAP_OK) {
      const GBuffer fault = GQXCSoapText::FaultText(&engine).ToUTF8();
      std::cout << "DumpDebugInfo: " << fault.CStr() << std::endl;
      return -1.0;
    }
    if (!WaitFor([&] { return fs::exists(folder + "/EngineStatusInfo.log"); }, 240)) return -1.0;
    return Seconds(Clock::now() - start);
  }

  // The line of the progress views in the job manager's status dump.
  std::string RegisteredViews() {
    const std::string folder = mRoot + "/viewsdump-" + std::to_string(++mDumps);
    fs::create_directories(folder);
    GQXJMProxy jobs;
    Aim(jobs, mJobManagerPort);
    int ignored = 0;
    if (jobs.DumpDebugInfo(folder, GQXCSoap::eGQXCTriState_Off, ignored) != SOAP_OK) return "no dump";
    const std::string file = folder + "/JobManagerStatusInfo.log";
    std::string line;
    WaitFor(
        [&] {
          std::ifstream in(file);
          while (std::getline(in, line))
            if (line.rfind("mRegisteredUIs = ", 0) == 0) return true;
          line = "no dump";
          return false;
        },
        60);
    return line;
  }

  // A monitor of its own process, registered; false when it did not get there.
  bool StartMonitor(const std::string& mode, int number) {
    const std::string instance = "stall-" + std::to_string(number) + "-" + std::to_string(getpid());
    const std::string spec =
        std::to_string(mWatchdogPort) + " " + std::to_string(mJobManagerPort) + " " + instance + " " + mode;
    setenv(kMonitorVariable, spec.c_str(), 1);
    mMonitors.emplace_back(new ChildProgram({"/proc/self/exe", "--gtest_filter=PeerStallRoadChild.Monitor"}));
    unsetenv(kMonitorVariable);
    std::string line;
    return mMonitors.back()->WaitForLine("registered", line, 60000);
  }

  void TearDown() override {
    for (auto& monitor : mMonitors) {
      kill(monitor->GetPid(), SIGCONT);
      monitor->Kill();
    }
    mMonitors.clear();
    if (mSquatter >= 0) close(mSquatter);
    qxroad::ServerRoadTest::TearDown();
  }

  std::vector<std::unique_ptr<ChildProgram>> mMonitors;
  int mSquatter = -1;
  int mDumps = 0;
};

TEST_P(PeerStallRoadTest, AJobTheMainLoopAndTheStopTakeNoLongerThanWithoutTheFaultyPeer) {
  const Case& c = GetParam();
  WriteEnginePreferences();
  if (c.rangeHeld) {
    mSquatter = ListenOnLoopback(mJobManagerPort, 4);
    ASSERT_GE(mSquatter, 0);
  }
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  AddHotFolder("HF");
  const std::vector<pid_t> started = ProgramPids("QuarrixServerEngine");
  // The same job without a faulty peer; with the range held from the start there is none, and a
  // job alone takes a few seconds.
  double baseline = 5.0;
  if (!c.rangeHeld) {
    baseline = FileJob("before.pdf", 500);
    ASSERT_GT(baseline, 0.0) << Listing(Outcomes("HF"));
  }
  int number = 0;
  for (int i = 0; i < c.silent; ++i) ASSERT_TRUE(StartMonitor("silent", ++number));
  for (int i = 0; i < c.stopped; ++i) {
    ASSERT_TRUE(StartMonitor("answers", ++number));
    // The registration's own list has arrived before the monitor stops.
    std::string line;
    ASSERT_TRUE(mMonitors.back()->WaitForLine("whole job list", line, 60000));
    ASSERT_EQ(0, kill(mMonitors.back()->GetPid(), SIGSTOP));
  }

  // Queued requests are asked one after the other from now until the job is filed: while the
  // registrations are answered and while the job's statuses go to the monitors.
  std::atomic<bool> filing{true};
  double answered = 0.0;
  std::thread asker([&] {
    while (filing) {
      const double seconds = QueuedRequestAnswered();
      answered = seconds < 0.0 ? 1e9 : std::max(answered, seconds);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  });
  const double job = FileJob("job.pdf", 600);
  filing = false;
  asker.join();

  if (c.rangeHeld) {
    // Let go, the range is taken by the job manager's service, which the monitors reach then.
    close(mSquatter);
    mSquatter = -1;
    EXPECT_TRUE(WaitFor(
        [&] {
          GQXJMProxy jobs;
          Aim(jobs, mJobManagerPort);
          GQXCSoap::GQXCgSoapControlEnum pong{};
          return jobs.Ping(pong) == SOAP_OK;
        },
        60));
  }
  if (c.viewResent) {
    // The first call to it waits out its time-out (30 s), which sets the monitor aside.
    std::this_thread::sleep_for(std::chrono::seconds(35));
    ASSERT_EQ(0, kill(mMonitors.back()->GetPid(), SIGCONT));
    std::string line;
    EXPECT_TRUE(mMonitors.back()->WaitForLine("whole job list", line, 60000));
  }
  if (c.viewDropped) {
    EXPECT_NE(std::string::npos, RegisteredViews().find("stall-"));
    std::string views;
    // The first call waits for its time-out (30 s), then the minute of silence runs.
    EXPECT_TRUE(WaitFor(
        [&] {
          views = RegisteredViews();
          std::this_thread::sleep_for(std::chrono::seconds(2));
          return views.find("stall-") == std::string::npos && views != "no dump";
        },
        180))
        << views;
  }

  // The engine's stop, asked for as the watchdog asks, ends it whatever the monitors do.
  const std::vector<pid_t> engines = ProgramPids("QuarrixServerEngine");
  ASSERT_EQ(1u, engines.size());
  const auto quit = Clock::now();
  {
    GQXEProxy engine;
    Aim(engine, mEnginePort);
    int ignored = 0;
    ASSERT_EQ(SOAP_OK, engine.Quit(ignored));
  }
  const bool engineEnded = WaitFor(
      [&] {
        const std::vector<pid_t> now = ProgramPids("QuarrixServerEngine");
        return std::find(now.begin(), now.end(), engines[0]) == now.end();
      },
      60);
  const double engineStop = Seconds(Clock::now() - quit);

  // The whole server's stop, for the record: the other programs' calls to the monitors are theirs.
  const auto stop = Clock::now();
  ASSERT_EQ(0, kill(mWatchdog->GetPid(), SIGTERM));
  WaitFor(
      [&] {
        std::vector<pid_t> left = ProgramPids("");
        for (const auto& monitor : mMonitors)
          left.erase(std::remove(left.begin(), left.end(), monitor->GetPid()), left.end());
        return left.empty();
      },
      60);
  std::cout << c.name << ": job " << job << " s (without the faulty peer " << baseline << " s), queued requests "
            << answered << " s at most, the engine's stop " << engineStop << " s, the server's "
            << Seconds(Clock::now() - stop) << " s" << std::endl;

  // Generous bounds: only a stall breaks them.
  EXPECT_GT(job, 0.0) << Listing(Outcomes("HF"));
  EXPECT_LT(job, baseline + 15.0);
  EXPECT_GT(answered, 0.0);
  EXPECT_LT(answered, 10.0);
  // The engine ran through, never ended and started again by the watchdog.
  EXPECT_EQ(started, engines);
  EXPECT_TRUE(engineEnded);
  EXPECT_LT(engineStop, 15.0);
}

INSTANTIATE_TEST_SUITE_P(Peers, PeerStallRoadTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
