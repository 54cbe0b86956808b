// The SOAP server on real loopback sockets: the port walk through the service's range, the
// reports to the locator, one thread per connection, the peer check, the parked exceptions of
// the server's threads and the crash path of a served operation.
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <chrono>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "ServerTestSupport.h"
#include "base/signal/GLibrarySignals.h"
#include "soap/frame/GQXCCentralLog.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCPeerCheck.h"
#include "soap/frame/GQXCSoapException.h"
#include "soap/frame/GQXCSoapServiceLocator.h"
#include "soap/frame/GQXCgSoapException.h"
#include "soap/frame/GQXCgSoapServer.h"
#include "soap/frame/testing/GQXCFakeWatchdog.h"
#include "soap/wire/testing/SoapLoopback.h"
#include "testing/FreePort.h"

namespace {

using CleanerServer = GQXCgSoapServer<TestCleanerService>;

const GBuffer kCleaner("Cleaner");
const GBuffer kNoInstance;

class SoapServerTest : public ::testing::Test {
 protected:
  ~SoapServerTest() override { SetServiceLocator(nullptr); }

  // A locator with a range of three ports that were free a moment ago.
  RecordingLocator* InstallLocatorWithFreePorts() {
    int ports[3];
    for (int& port : ports) port = FreePort();
    char range[64];
    std::snprintf(range, sizeof range, "%d,%d,%d", ports[0], ports[1], ports[2]);
    auto* locator = new RecordingLocator("127.0.0.1", ports[0], range);
    SetServiceLocator(locator);
    return locator;
  }
};

TEST_F(SoapServerTest, WalksTheRangeFromTheStartPortAndWrapsOnce) {
  // Ten consecutive ports below the ephemeral range, all held by this test at first: the system
  // never lends them to an outgoing connection, so only this test decides which are taken. (A
  // range among the ephemeral ports made the test fail whenever another program's connection
  // used one of them for a moment.)
  int base = -1;
  std::vector<PortHolder> low, held;
  for (int attempt = 0; attempt < 50 && base < 0; ++attempt) {
    const int candidate = FreePort();
    if (candidate < 0 || candidate + 9 > 65535) continue;
    std::vector<PortHolder> block;
    for (int port = candidate; port <= candidate + 9; ++port) {
      PortHolder holder(port);
      if (holder.Port() != port) break;
      block.push_back(std::move(holder));
    }
    if (block.size() == 10) {
      base = candidate;
      for (size_t i = 0; i < block.size(); ++i) (i < 5 ? low : held).push_back(std::move(block[i]));
    }
  }
  ASSERT_GT(base, 0);
  const std::string range = std::to_string(base) + "-" + std::to_string(base + 9);

  GQXCFakeWatchdog watchdog;
  ASSERT_GT(watchdog.GetPort(), 0);
  watchdog.SetLocation("Cleaner", "", "127.0.0.1", base + 5, range.c_str());
  SetServiceLocator(new GQXCSoapServiceLocator(GBuffer("WatchDog"), GString("127.0.0.1"), watchdog.GetPort()));

  // From the start port to the range's end every port is taken; the first five are let go.
  low.clear();
  CleanerServer first(kCleaner, kNoInstance);
  first.Start();
  EXPECT_EQ(base, first.GetPort());
  GQXCFakeWatchdog::Report report;
  ASSERT_TRUE(watchdog.WaitForReport("SetListenLocation", "Cleaner", "", report));
  EXPECT_EQ(base, report.port);
  EXPECT_EQ("127.0.0.1", report.address);
  EXPECT_EQ(static_cast<int>(::getpid()), report.processID);
  // Announcing the service is the process's own step, not the server's.
  EXPECT_EQ(0, watchdog.CountCalls("ServiceStarted"));
  EXPECT_TRUE(PingCleaner(base));

  for (int port = base + 1; port <= base + 4; ++port) held.emplace_back(port);
  CleanerServer second(kCleaner, kNoInstance);
  // The failure says which port was taken last and by whom: this process holds them all.
  std::string message;
  try {
    second.Start();
  } catch (const GQXCSoapException& exception) {
    message = Utf8(exception.GetMessage());
  }
  EXPECT_NE(message.find("The port " + std::to_string(base + 4) + " of 127.0.0.1 is taken by process " +
                         std::to_string(::getpid())),
            std::string::npos)
      << message;
  EXPECT_EQ(-1, second.GetPort());
  EXPECT_TRUE(second.HasParkedException());
  EXPECT_EQ(1, watchdog.CountCalls("SetListenLocation"));
}

// What reaches the central log, as text.
class RecordingCentralLog : public GQXCCentralLogSink {
 public:
  void LogException(const GException& exception, const GString& location) override {
    GString text;
    exception.GetDescription(text);
    std::lock_guard<std::mutex> hold(mLock);
    mText += Utf8(text) + " @ " + Utf8(location) + "\n";
  }
  void LogIllegalValue(const GString&, const GString&, int) override {}
  void LogInformation(int32_t messageID, const std::vector<GString>& arguments) override {
    std::string text = "information " + std::to_string(messageID);
    for (const GString& argument : arguments) text += " " + Utf8(argument);
    std::lock_guard<std::mutex> hold(mLock);
    mText += text + "\n";
  }
  std::string Text() {
    std::lock_guard<std::mutex> hold(mLock);
    return mText;
  }

 private:
  std::mutex mLock;
  std::string mText;
};

TEST_F(SoapServerTest, AServerProgramWaitsForItsTakenRangeSaysSoAndTakesTheFirstPortThatFrees) {
  std::vector<PortHolder> held(3);
  for (const PortHolder& each : held) ASSERT_GT(each.Port(), 0);
  const std::string range = std::to_string(held[0].Port()) + "," + std::to_string(held[1].Port()) + "," +
                            std::to_string(held[2].Port());
  auto* locator = new RecordingLocator("127.0.0.1", held[0].Port(), range.c_str());
  SetServiceLocator(locator);
  RecordingCentralLog log;
  GQXCCentralLog::SetSink(&log);
  GQXCgSoapServerBase::SetKeepTryingTakenRange(true);
  CleanerServer server(kCleaner, kNoInstance);
  std::atomic<bool> failed{false};
  std::thread starting([&] {
    try {
      server.Start();
    } catch (const GException&) {
      failed = true;
    }
  });
  auto waitFor = [](const std::function<bool()>& condition) {
    for (int i = 0; i < 3000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
  };
  const bool said = waitFor([&] { return log.Text().find("Cleaner tries again every few seconds") != std::string::npos; });
  EXPECT_TRUE(said) << log.Text();
  EXPECT_NE(std::string::npos, log.Text().find("None of the 3 ports of Cleaner is free")) << log.Text();
  EXPECT_FALSE(server.IsRunning());
  EXPECT_FALSE(failed);
  // The squatter lets the last port go: the server takes it, and registers that port only.
  const int freed = held[2].Port();
  held.pop_back();
  starting.join();
  EXPECT_FALSE(failed);
  EXPECT_EQ(freed, server.GetPort());
  EXPECT_EQ(std::vector<int>{freed}, locator->mReportedPorts);
  // Said as the news it is, not as a fault.
  EXPECT_NE(std::string::npos, log.Text().find("information 40700067 Cleaner " + std::to_string(freed) + " 127.0.0.1"))
      << log.Text();
  EXPECT_EQ(std::string::npos, log.Text().find("now listens")) << log.Text();
  EXPECT_TRUE(PingCleaner(freed));
  server.Stop();
  GQXCgSoapServerBase::SetKeepTryingTakenRange(false);
  GQXCCentralLog::SetSink(nullptr);
}

TEST_F(SoapServerTest, RaisesWithoutAPlaceToListen) {
  const struct {
    const char* address;
    int startPort;
    const char* range;
  } cases[] = {{"", 50100, "50100-50200"}, {"127.0.0.1", -1, "50100-50200"}, {"127.0.0.1", 50100, ""}};
  for (const auto& each : cases) {
    auto* locator = new RecordingLocator(each.address, each.startPort, each.range);
    SetServiceLocator(locator);
    CleanerServer server(kCleaner, kNoInstance);
    EXPECT_THROW(server.Start(), GQXCSoapException) << each.address << " " << each.startPort << " " << each.range;
    EXPECT_TRUE(locator->mReportedPorts.empty());
  }
}

TEST_F(SoapServerTest, AFailedReportEndsAcceptingAndPassesOn) {
  RecordingLocator* locator = InstallLocatorWithFreePorts();
  locator->mFailSet = true;
  CleanerServer server(kCleaner, kNoInstance);
  EXPECT_THROW(server.Start(), GSimpleException);
  EXPECT_FALSE(server.IsRunning());
  EXPECT_FALSE(PingCleaner(server.GetPort()));
}

TEST_F(SoapServerTest, ASilentClientDoesNotHoldUpAnother) {
  RecordingLocator* locator = InstallLocatorWithFreePorts();
  auto server = std::make_unique<CleanerServer>(kCleaner, kNoInstance);
  server->Start();
  ASSERT_EQ(1u, locator->mReportedPorts.size());
  EXPECT_EQ(server->GetPort(), locator->mReportedPorts[0]);
  EXPECT_EQ(static_cast<int>(::getpid()), locator->mReportedProcesses[0]);

  SilentClient silent(server->GetPort());
  ASSERT_TRUE(silent.IsConnected());
  EXPECT_TRUE(PingCleaner(server->GetPort()));
  EXPECT_TRUE(PingCleaner(server->GetPort()));

  // The server waits for the silent connection's thread before it goes, without hanging on it.
  const auto start = std::chrono::steady_clock::now();
  server.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_F(SoapServerTest, StopEndsAcceptingAtOnce) {
  InstallLocatorWithFreePorts();
  CleanerServer server(kCleaner, kNoInstance);
  server.Start();
  const int port = server.GetPort();
  ASSERT_TRUE(PingCleaner(port));
  const auto start = std::chrono::steady_clock::now();
  server.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(-1, server.GetPort());
  EXPECT_FALSE(server.IsRunning());
  EXPECT_FALSE(PingCleaner(port));
}

// The peer check, seen from a child process that drops to another user id before it calls.
class PeerCheckTest : public SoapServerTest {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "changing the user id needs root";
    if (::getpwuid(kNobody) == nullptr) GTEST_SKIP() << "no user " << kNobody;
    GQXCPeerCheck::SetAdministratorsGroup("");
  }
  void TearDown() override { GQXCPeerCheck::SetAdministratorsGroup(""); }

  // Exit code of a child that becomes the user and sends a Ping: 0 refused (the connection was
  // closed without an answer), 1 served, 2 and up when the child could not make the call.
  static int CallAsOtherUser(int port) {
    const std::string request = SoapEnvelope("<GQXCL:Ping></GQXCL:Ping>");
    const pid_t child = ::fork();
    if (child == 0) {
      // Only system calls from here on: the parent's other threads may hold the allocator.
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<uint16_t>(port));
      if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(3);
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
      char reply[256];
      const ssize_t got = ::recv(fd, reply, sizeof reply, 0);
      ::_exit(got > 0 ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  }

  static constexpr uid_t kNobody = 65534;
};

TEST_F(PeerCheckTest, RefusesOtherUsersAndServesTheOwnUserAndTheAdministrators) {
  InstallLocatorWithFreePorts();
  CleanerServer server(kCleaner, kNoInstance);
  server.Start();
  DebugRecorder debug;

  EXPECT_EQ(0, CallAsOtherUser(server.GetPort()));
  EXPECT_NE(std::string::npos, debug.All().find("refused a connection of user 65534"));
  EXPECT_TRUE(PingCleaner(server.GetPort()));

  const group* nobodysGroup = ::getgrgid(::getpwuid(kNobody)->pw_gid);
  ASSERT_NE(nullptr, nobodysGroup);
  GQXCPeerCheck::SetAdministratorsGroup(nobodysGroup->gr_name);
  EXPECT_EQ(1, CallAsOtherUser(server.GetPort()));
}

TEST(PeerCheckUsers, RootAndTheOwnUserAreAllowedUnknownIsNot) {
  GQXCPeerCheck::SetAdministratorsGroup("");
  EXPECT_FALSE(GQXCPeerCheck::IsUserAllowed(GQXCPeerCheck::kUnknownUser));
  EXPECT_FALSE(GQXCPeerCheck::IsUserAllowed(4242424));
  GQXCPeerCheck::SetAdministratorsGroup("no-such-group-here");
  EXPECT_FALSE(GQXCPeerCheck::IsUserAllowed(4242424));
  GQXCPeerCheck::SetAdministratorsGroup("");
}

TEST_F(SoapServerTest, ParkedExceptionsReachTheMainThreadOneAtATime) {
  InstallLocatorWithFreePorts();
  CleanerServer server(kCleaner, GBuffer("p1"));
  server.Start();
  DebugRecorder debug;

  server.ThrowInMainThread(new GQXCSoapException("first"), false);
  std::thread second([&server] { server.ThrowInMainThread(new GQXCSoapException("second"), true); });
  // The second thread announces its exception before it waits for the first one's place.
  for (int i = 0; i < 500 && debug.All().find("main thread: second") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(std::string::npos, debug.All().find("GQXCgSoapServer: Cleaner (p1) : Going to throw an exception in main "
                                                "thread: first"));

  std::vector<std::string> raised;
  for (int tick = 0; tick < 50 && raised.size() < 2; ++tick) {
    try {
      GSendRepeaterSignal();
    } catch (const GQXCSoapException& exception) {
      raised.push_back(Utf8(exception.GetMessage()));
      EXPECT_EQ(GQXCSoapException::kCode, exception.GetCode());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  second.join();
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), raised);
  EXPECT_NE(std::string::npos, debug.All().find("GQXCgSoapServer: throwing exception \"first\" coming from another "
                                                "thread."));
  EXPECT_NO_THROW(GSendRepeaterSignal());

  // A stopped server no longer listens to the tick.
  server.Stop();
  server.ThrowInMainThread(new GQXCSoapException("late"), false);
  EXPECT_NO_THROW(GSendRepeaterSignal());
}

class StderrSink : public GQXCDebugSink {
 public:
  void WriteDebugText(const GString& text) override { std::fputs(Utf8(text).c_str(), stderr); }
};

TEST_F(SoapServerTest, AnExceptionOutOfAServedOperationEndsTheProcess) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        StderrSink sink;
        GQXCDebugOutput::SetSink(&sink);
        InstallLocatorWithFreePorts();
        CleanerServer server(kCleaner, kNoInstance);
        server.GetService().mThrow = true;
        server.Start();
        GQXCLProxy proxy;
        proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", server.GetPort()));
        std::string text;
        proxy.GetSupportInfo(text);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(1), "Thread crashing!");
}

}  // namespace
