// Callers of the watchdog's locator that try to take it over: registrations under names, instances
// and process ids that are not theirs, a flood of registrations, and entries left behind by
// processes that have ended. Every caller is a real process on loopback.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "GQXCSoapH.h"
#include "WatchdogTestSupport.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/thread/GCriticalSectionLock.h"
#include "server/GQXCMainLoop.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCPeerCheck.h"
#include "soap/frame/GQXCRunningService.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ThrowawayUser.h"
#include "watchdog/GQXWGlobals.h"
#include "watchdog/GQXWServiceLocator.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::unique_ptr<GQXWProxy> WatchdogAt(int port) {
  auto proxy = std::make_unique<GQXWProxy>();
  proxy->SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
  proxy->recv_timeout = proxy->send_timeout = 60;
  return proxy;
}

std::string FaultOf(GQXWProxy& proxy) {
  const GBuffer bytes = GQXCSoapText::FaultText(&proxy).ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

template <class Condition>
bool Eventually(Condition condition, int timeoutMs = 20000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    {
      GCriticalSectionLock hold(GetProcessCriticalSection());
      if (condition()) return true;
    }
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool IsRegistered(const char* service, const std::string& instance) {
  return GetRunningServices()->Contains(GBuffer(service), GBuffer(instance.c_str()));
}

// The entries of the service that the user registered.
int EntriesOf(const char* service, long user) {
  int count = 0;
  GHashTableIterator<GQXCServiceKey, GQXCRunningService> it(GetRunningServices()->GetServices());
  while (it.Next())
    if (GBufferEqual(it.Key().GetServiceName(), GBuffer(service)) && it.Value().mUserID == user) ++count;
  return count;
}

// The caller's side, in a process of its own: this test program started again (as another user or
// as the same one). "flood" registers QX_TEST_COUNT monitors under instance ids of its own with its
// own process id, says so with the file "flooded" in QX_TEST_HANDSHAKE and ends once the file
// "release" is there; "register" registers the monitor QX_TEST_INSTANCE, says so on standard
// output and waits to be killed.
TEST(HostileLocatorChild, Call) {
  const std::string operation = Env("QX_TEST_CALL");
  if (operation.empty()) GTEST_SKIP() << "runs only as the caller's side of HostileLocatorCallersTest";
  const int port = std::atoi(Env("QX_TEST_PORT").c_str());
  int unused = 0;
  if (operation == "register") {
    auto proxy = WatchdogAt(port);
    ASSERT_EQ(SOAP_OK, proxy->SetListenLocation("Monitor", Env("QX_TEST_INSTANCE"), "127.0.0.1", 50150,
                                                static_cast<int>(getpid()), unused))
        << FaultOf(*proxy);
    std::printf("registered\n");
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  const int count = std::atoi(Env("QX_TEST_COUNT").c_str());
  const std::string handshake = Env("QX_TEST_HANDSHAKE");
  // Four callers side by side, as an attacker would.
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&, t] {
      for (int i = t; i < count; i += 4) {
        int answer = 0;
        WatchdogAt(port)->SetListenLocation("Monitor", "flood" + std::to_string(i), "127.0.0.1", 50150,
                                            static_cast<int>(getpid()), answer);
      }
    });
  for (std::thread& caller : callers) caller.join();
  std::ofstream(handshake + "/flooded") << "done\n";
  for (int i = 0; i < 1200 && access((handshake + "/release").c_str(), F_OK) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

class HostileLocatorCallersTest : public WatchdogTest {
 protected:
  void SetUp() override {
    WatchdogTest::SetUp();
    ASSERT_TRUE(Start());
    StartRunner();
  }
};

// Registrations that would make an entry no process of this system stands behind, or one that a
// process of the caller's does not: each is refused with its own reason and leaves no entry.
TEST_F(HostileLocatorCallersTest, RegistrationsForOthersOrForNothingAreRefusedWithTheirReason) {
  ChildProgram other({"/bin/sleep", "60"});
  ASSERT_TRUE(other.IsStarted());
  ChildProgram gone({"/bin/true"});
  const int gonePid = gone.GetPid();
  ASSERT_EQ(0, gone.WaitForExit());
  const int self = static_cast<int>(getpid());
  const struct {
    const char* service;
    const char* instance;
    int pid;
    const char* fault;
  } cases[] = {
      {"NoSuchService", "", self, "unknown service name \"NoSuchService\""},
      {"Engine", "x1", self, "no place is configured for the service \"Engine\" with the instance id \"x1\""},
      {"LibProcessor", "p77", self, "no place is configured"},
      {"Monitor", "pid0", 0, "the process 0 is not the calling process"},
      {"Monitor", "pid1", 1, "the process 1 is not the calling process"},
      {"Monitor", "other", other.GetPid(), "is not the calling process"},
      {"Monitor", "gone", gonePid, "is not the calling process"},
  };
  for (const auto& item : cases) {
    auto proxy = WatchdogAt(mPort);
    int unused = 0;
    EXPECT_NE(SOAP_OK, proxy->SetListenLocation(item.service, item.instance, "127.0.0.1", 50150, item.pid, unused))
        << item.service << " " << item.instance;
    EXPECT_NE(std::string::npos, FaultOf(*proxy).find(item.fault)) << FaultOf(*proxy);
  }
  // An unknown name is refused as such by every operation that names an entry.
  auto proxy = WatchdogAt(mPort);
  int unused = 0;
  EXPECT_NE(SOAP_OK, proxy->ServiceStopped("NoSuchService", "", unused));
  EXPECT_NE(std::string::npos, FaultOf(*proxy).find("ServiceStopped: unknown service name \"NoSuchService\""))
      << FaultOf(*proxy);
  // The caller's own process is taken, and is the only entry made.
  ASSERT_EQ(SOAP_OK, WatchdogAt(mPort)->SetListenLocation("Monitor", "self", "127.0.0.1", 50150, self, unused));
  EXPECT_TRUE(Eventually([] { return IsRegistered("Monitor", "self"); }));
  GCriticalSectionLock hold(GetProcessCriticalSection());
  for (const auto& item : cases) EXPECT_FALSE(IsRegistered(item.service, item.instance)) << item.instance;
}

// A monitor whose process ended leaves the table at once, and with it every component's copy: its
// port may be another program's by now, so no one is sent there any more.
TEST_F(HostileLocatorCallersTest, AnEntryGoesAsSoonAsItsProcessEnds) {
  RecordingPeers peers;
  peers.Add("Engine");
  setenv("QX_TEST_CALL", "register", 1);
  setenv("QX_TEST_PORT", std::to_string(mPort).c_str(), 1);
  setenv("QX_TEST_INSTANCE", "ended", 1);
  ChildProgram caller(
      {std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=HostileLocatorChild.Call"});
  unsetenv("QX_TEST_CALL");
  std::string line;
  ASSERT_TRUE(caller.WaitForLine("registered", line));
  ASSERT_TRUE(Eventually([] { return IsRegistered("Monitor", "ended"); }));
  const size_t pushesBefore = peers.CallsWith("Engine UpdateRunningServices").size();

  caller.Kill();
  ASSERT_TRUE(Eventually([] { return !IsRegistered("Monitor", "ended"); }, 5000));
  GQXCSoap::GQXWgSoapGetConnectLocation place;
  ASSERT_EQ(SOAP_OK, WatchdogAt(mPort)->GetConnectLocation("Monitor", "ended", place));
  EXPECT_EQ(0, place.mPortNumber);
  EXPECT_TRUE(Eventually([&] { return peers.CallsWith("Engine UpdateRunningServices").size() > pushesBefore; }))
      << pushesBefore << " " << peers.Calls().size();
}

// One caller (another user of the administrators' group) registers 10,000 monitors: it keeps a
// handful, and a monitor of another user still registers while it runs. Its entries go with it.
TEST_F(HostileLocatorCallersTest, AFloodOfRegistrationsLeavesRoomForOtherUsers) {
  ThrowawayUser attacker;
  if (!attacker.Made()) GTEST_SKIP() << "needs root to make a second user";
  char folder[] = "/tmp/qx-flood-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(folder));
  const std::string handshake = folder;
  ASSERT_EQ(0, chmod(folder, 0777));
  GQXCPeerCheck::SetAdministratorsGroup(attacker.Name());
  bool passed = false;
  std::thread flood([&] {
    passed = attacker.RunTestAsUser("HostileLocatorChild.Call",
                                    {"QX_TEST_CALL=flood", "QX_TEST_PORT=" + std::to_string(mPort),
                                     "QX_TEST_COUNT=10000", "QX_TEST_HANDSHAKE=" + handshake});
  });
  const long user = static_cast<long>(attacker.User());
  const auto started = std::chrono::steady_clock::now();
  bool flooded = false;
  // The sanitized watchdog takes several times as long for the flood (150 s on a busy machine).
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kLooks = 8000;
#else
  constexpr int kLooks = 2400;
#endif
  for (int i = 0; i < kLooks && !flooded; ++i) {
    flooded = access((handshake + "/flooded").c_str(), F_OK) == 0;
    if (!flooded) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  int kept = -1;
  int total = -1;
  {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    kept = EntriesOf("Monitor", user);
    total = GetRunningServices()->GetServices().Count();
  }
  int unused = 0;
  auto proxy = WatchdogAt(mPort);
  const int answer =
      proxy->SetListenLocation("Monitor", "real", "127.0.0.1", 50151, static_cast<int>(getpid()), unused);
  const bool registered = Eventually([] { return IsRegistered("Monitor", "real"); }, 5000);
  std::ofstream(handshake + "/release") << "go\n";
  flood.join();
  std::filesystem::remove_all(handshake);
  GQXCPeerCheck::SetAdministratorsGroup("");

  EXPECT_TRUE(flooded);
  EXPECT_TRUE(passed);
  std::printf("10000 registrations in %.1f s left %d entries of that user, %d in all\n", seconds, kept, total);
  EXPECT_LE(kept, GQXWServiceLocator::kMaxMonitorsPerUser);
  EXPECT_EQ(SOAP_OK, answer) << FaultOf(*proxy);
  EXPECT_TRUE(registered);
  EXPECT_TRUE(Eventually([&] { return EntriesOf("Monitor", user) == 0; }, 5000));
}

}  // namespace
