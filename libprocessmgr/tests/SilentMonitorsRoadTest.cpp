// Monitors that accept calls and never answer them (a program of an allowed caller, or the real
// monitor while it hangs or is stopped), on the whole real server: the watchdog still answers
// where its services are at once, and a stop still ends every process in its time.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "GQXCSoapMonitorService.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ChildProgram.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::unique_ptr<GQXWProxy> WatchdogAt(int port) {
  auto proxy = std::make_unique<GQXWProxy>();
  proxy->SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
  // Long enough to see a stall whole.
  proxy->recv_timeout = proxy->send_timeout = 120;
  return proxy;
}

// A monitor that answers every call at once, as the real one does before it is stopped.
class AnsweringMonitor : public GQXCSoap::MonitorService {
 public:
  int UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry>, int&) override {
    return SOAP_OK;
  }
  int UpdateWatchdogStatus(GQXCSoap::GQXCWatchdogEnums_WatchdogStatus, GQXCSoap::GQXCWatchdogEnums_TypeProcesses,
                           std::vector<int>, int&) override {
    return SOAP_OK;
  }
  int UpdateConcurrentFiles(int, int&) override { return SOAP_OK; }
};

// The state letter of /proc/<pid>/stat ('T' stopped), or 0 when the process is gone.
char StateOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

bool IsGone(pid_t pid) {
  const char state = StateOf(pid);
  return state == 0 || state == 'Z' || state == 'X';
}

// The monitor's side, in a process of its own: this test program started again. "silent" listens
// and never takes a connection, so every call is accepted by the system and waits for good;
// "stopped" answers every call until it has been greeted, then stops itself with SIGSTOP.
TEST(SilentMonitorChild, Serve) {
  const std::string mode = Env("QX_TEST_MONITOR");
  if (mode.empty()) GTEST_SKIP() << "runs only as a monitor of SilentMonitorsRoadTest";
  AnsweringMonitor service;
  GQXCSoapWireTransport::PrepareServer(&service);
  const int port = GQXCSoapWireTransport::BindLoopback(&service, 0, 100);
  ASSERT_GT(port, 0);
  std::atomic<int> served{0};
  if (mode == "stopped") {
    std::thread([&] {
      for (;;) {
        if (!soap_valid_socket(service.accept())) continue;
        service.serve();
        service.destroy();
        soap_force_closesock(&service);
        ++served;
      }
    }).detach();
  }
  int unused = 0;
  auto watchdog = WatchdogAt(std::atoi(Env("QX_TEST_WATCHDOG_PORT").c_str()));
  ASSERT_EQ(SOAP_OK, watchdog->SetListenLocation("Monitor", Env("QX_TEST_INSTANCE"), "127.0.0.1", port,
                                                 static_cast<int>(getpid()), unused));
  std::printf("registered\n");
  std::fflush(stdout);
  if (mode == "stopped") {
    // The table, the status and the number of concurrent files.
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (served < 3 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    raise(SIGSTOP);
  }
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// Each case is a bad day for the watchdog's calls to the monitors: on every registration and
// table change it pushes the table, the status and the number of concurrent files to every
// monitor. Until those calls went off its main thread, each call to such a monitor held the
// process lock for its 5 s time-out, so the locator's answers waited 15 s per monitor, and a stop
// took the 5 s of every status call on top of its 15 s grace.
TEST(SilentMonitorsRoadTest, TheWatchdogAnswersAtOnceAndAStopEndsEveryProcessInTime) {
  const struct {
    const char* name;
    int silent;
    int stopped;
  } cases[] = {{"a silent monitor", 1, 0}, {"a stopped monitor", 0, 1}, {"four silent monitors", 4, 0}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.name);
    qxroad::Server server;
    ASSERT_TRUE(server.Open());
    ASSERT_TRUE(server.StartServer());
    ASSERT_TRUE(server.WaitUntilReady());
    const std::vector<pid_t> processes = server.ProgramPids("");

    // Asks where the engine is, again and again, and keeps the longest wait for an answer.
    std::atomic<bool> measuring{true};
    std::atomic<double> longest{0.0};
    std::atomic<int> failed{0};
    std::thread asker;
    struct Join {
      std::atomic<bool>& measuring;
      std::thread& thread;
      ~Join() {
        measuring = false;
        if (thread.joinable()) thread.join();
      }
    } join{measuring, asker};
    asker = std::thread([&] {
      while (measuring) {
        GQXCSoap::GQXWgSoapGetConnectLocation place;
        const auto began = Clock::now();
        if (WatchdogAt(server.mWatchdogPort)->GetConnectLocation("Engine", "", place) != SOAP_OK ||
            place.mPortNumber != server.mEnginePort)
          ++failed;
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        if (seconds > longest) longest = seconds;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });

    std::vector<std::unique_ptr<ChildProgram>> monitors;
    setenv("QX_TEST_WATCHDOG_PORT", std::to_string(server.mWatchdogPort).c_str(), 1);
    for (int i = 0; i < item.silent + item.stopped; ++i) {
      setenv("QX_TEST_MONITOR", i < item.silent ? "silent" : "stopped", 1);
      setenv("QX_TEST_INSTANCE", ("m" + std::to_string(i)).c_str(), 1);
      monitors.push_back(std::make_unique<ChildProgram>(std::vector<std::string>{
          std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=SilentMonitorChild.Serve"}));
      std::string line;
      ASSERT_TRUE(monitors.back()->WaitForLine("registered", line, 60000));
    }
    for (const char* name : {"QX_TEST_WATCHDOG_PORT", "QX_TEST_MONITOR", "QX_TEST_INSTANCE"}) unsetenv(name);
    for (int i = item.silent; i < static_cast<int>(monitors.size()); ++i)
      ASSERT_TRUE(qxroad::Server::WaitFor([&] { return StateOf(monitors[i]->GetPid()) == 'T'; }, 30));
    // More changes of the table, each pushed to every monitor.
    for (int round = 0; round < 3; ++round) {
      int unused = 0;
      ASSERT_EQ(SOAP_OK, WatchdogAt(server.mWatchdogPort)->ServiceStarted("Monitor", "m0", 1, unused));
      std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    std::this_thread::sleep_for(std::chrono::seconds(4));
    measuring = false;
    if (asker.joinable()) asker.join();
    std::printf("%s: the longest GetConnectLocation took %.2f s\n", item.name, longest.load());
    EXPECT_EQ(0, failed.load());
    // Below the 5 s a single call to such a monitor waits.
    EXPECT_LT(longest.load(), 4.0);

    const auto stop = Clock::now();
    ASSERT_EQ(0, kill(server.mWatchdog->GetPid(), SIGTERM));
    bool allGone = false;
    while (!allGone && Clock::now() - stop < std::chrono::seconds(60)) {
      allGone = std::all_of(processes.begin(), processes.end(), IsGone);
      if (!allGone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - stop).count();
    std::printf("%s: %zu processes ended %.1f s after SIGTERM\n", item.name, processes.size(), seconds);
    EXPECT_TRUE(allGone);
    // The stop's 15 s grace and the 10 s it gives SIGKILL.
    EXPECT_LT(seconds, 25.0);
    server.mWatchdog->WaitForExit(5000);
    server.mWatchdog.reset();
    monitors.clear();
    server.Close();
  }
}

}  // namespace
