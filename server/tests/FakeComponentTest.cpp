// The fake component program that the process tests start: it registers with the watchdog's
// locator, answers Ping (or not, as told), dumps, takes the running services and quits.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/string/GBuffer.h"
#include "soap/frame/GQXJMProxy.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/frame/testing/GQXCFakeWatchdog.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"
#include "testing/TempFolder.h"
#include "testing/TextFiles.h"

// Starts the fake component as a real child process and talks to it over SOAP. The fixture's fake
// watchdog hands out the ports and collects the child's reports; Start launches the program, waits
// until it listens and has reported, and stores its port, so the call helpers work only after
// Start. The tests then judge by replies, dump files and exit codes: 0 after a quit, 3 when the
// program dies on demand or along with the program it is tied to, and 2 when it cannot start.
extern char** environ;

namespace {

// Three ports the system called free a moment ago, as a range text.
std::string FreeRange(int& first) {
  int ports[3];
  for (int& port : ports) port = FreePort();
  // The first port is handed back separately as the preferred one and also heads the range, so
  // 4001, 4002 and 4003 would give "4001,4002,4003".
  first = ports[0];
  return std::to_string(ports[0]) + "," + std::to_string(ports[1]) + "," + std::to_string(ports[2]);
}

// Polls for the file; false after ten seconds.
bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 1000; ++i) {
    // Only the existence of the file is checked; its content may still be on the way.
    if (::access(path.c_str(), F_OK) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Each test gets a new fixture object and with it its own watchdog. As a member, the watchdog
// outlives the ChildProgram that a test holds in a local variable, so it can still take the
// reports of a program that is ending.
class FakeComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(watchdog.GetPort(), 0);
    int first = 0;
    const std::string range = FreeRange(first);
    // Has to be done before Start, because the component gets its port from the watchdog while
    // starting.
    watchdog.SetLocation("Logger", "", "127.0.0.1", first, range);
  }

  std::unique_ptr<ChildProgram> Start(std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments{QX_FAKE_COMPONENT, "-n", "Logger", "-w", std::to_string(watchdog.GetPort())};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    auto program = std::make_unique<ChildProgram>(arguments);
    std::string line;
    // An ASSERT cannot be used here, as it returns without a value and this function returns the
    // program.
    EXPECT_TRUE(program->WaitForLine("listening on", line)) << "the fake component did not start";
    GQXCFakeWatchdog::Report report;
    EXPECT_TRUE(watchdog.WaitForReport("ServiceStarted", "Logger", "", report));
    // The reported port is used and not the preferred one, since the component may have taken
    // another from the range.
    port = report.port;
    return program;
  }

  // Gives 1 only if the call succeeded and the answer is Pong. The variable starts as NoAnswer, so
  // a reply that leaves it unset does not count.
  int Ping() {
    GQXLogProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
    GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
    return proxy.Ping(pong) == SOAP_OK && pong == GQXCSoap::eGQXCgSoapControl_Pong ? 1 : 0;
  }
  // SOAP_OK means that the request was taken, not that the program ends: with "-ignorequit" the
  // result is the same.
  int Quit() {
    GQXLogProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
    int unused = 0;
    return proxy.Quit(unused);
  }
  int Update(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> services) {
    GQXLogProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
    int unused = 0;
    return proxy.UpdateRunningServices(services, unused);
  }
  // The dump is queued in the component, so the files may not be there yet when this returns.
  int Dump(const std::string& folder) {
    GQXLogProxy proxy;
    proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
    int unused = 0;
    return proxy.DumpDebugInfo(folder, GQXCSoap::eGQXCTriState_Latent, unused);
  }

  GQXCFakeWatchdog watchdog;
  int port = -1;
};

TEST_F(FakeComponentTest, RegistersAnswersDumpsAndQuits) {
  auto program = Start();
  GQXCFakeWatchdog::Report listening;
  ASSERT_TRUE(watchdog.WaitForReport("SetListenLocation", "Logger", "", listening));
  EXPECT_EQ(port, listening.port);
  EXPECT_GT(listening.processID, 0);
  EXPECT_EQ(1, Ping());

  std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> services(2);
  const char* names[] = {"WatchDog", "Engine"};
  for (int i = 0; i < 2; ++i) {
    services[i].mFirst = names[i];
    services[i].mRunningService.mProcessID = i + 1;
    services[i].mRunningService.mCurrentPort = 50700 + i;
    services[i].mRunningService.mIPAddress = "127.0.0.1";
  }
  // Sent before the dumps, so both status blocks must list the two services, in the order given.
  ASSERT_EQ(SOAP_OK, Update(services));

  TempFolder folder;
  ASSERT_EQ(SOAP_OK, Dump(folder.Path()));
  ASSERT_EQ(SOAP_OK, Dump(folder.Path()));
  ASSERT_EQ(SOAP_OK, Quit());
  // Once the process has ended nothing is still being written, so the files can be read without
  // polling.
  EXPECT_EQ(0, program->WaitForExit());
  // The queued dumps ran before the queued quit.
  const std::string status = ReadFile(folder.File("FakeComponentStatusInfo.log"));
  EXPECT_EQ(2u, CountOf(status, "QXFakeComponentDumpDebugInfo - "));
  EXPECT_EQ(2u, CountOf(status, "Running services:\r\n\tWatchDog\r\n\tEngine\r\n"));
  EXPECT_EQ(1u, CountOf(ReadFile(folder.File("SupportInfo.log")), "SupportInfo - "));
  GQXCFakeWatchdog::Report stopped;
  EXPECT_TRUE(watchdog.WaitForReport("ServiceStopped", "Logger", "", stopped));
}

TEST_F(FakeComponentTest, CanBeToldToStopAnsweringToIgnoreQuitAndToDie) {
  TempFolder folder;
  const std::string control = folder.File("control");
  auto program = Start({"-ping", "fault", "-ignorequit", "-control", control});
  EXPECT_EQ(0, Ping());
  ASSERT_EQ(SOAP_OK, Quit());
  // The main thread runs queued requests in order: once the dump asked for after the quit has
  // landed, a quit taken would have ended the loop before it.
  ASSERT_EQ(SOAP_OK, Dump(folder.Path()));
  EXPECT_TRUE(WaitForFile(folder.File("FakeComponentStatusInfo.log")));
  EXPECT_TRUE(program->IsRunning());

  WriteFile(control, "ping-answer\n");
  bool answered = false;
  // The component picks up the control file in its own time, so the ping is repeated up to 50
  // times with 100 ms between tries, about five seconds.
  for (int i = 0; i < 50 && !answered; ++i) {
    answered = Ping() == 1;
    if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(answered);
  WriteFile(control, "die\n");
  EXPECT_EQ(3, program->WaitForExit());
}

TEST_F(FakeComponentTest, DiesOnItsOwnWhenAsked) {
  // Start expects the listening line and the report, so the program must live long enough to
  // register before it ends by itself.
  auto program = Start({"-dieafter", "200"});
  EXPECT_EQ(3, program->WaitForExit());
}

// A component tied to a program other than its parent ends with that program, and does not start
// when it is gone already.
TEST_F(FakeComponentTest, EndsWithTheTestProgramItIsTiedTo) {
  // The arguments are arrays and not literals because posix_spawn takes pointers to non-const
  // characters.
  char sleepProgram[] = "/bin/sleep";
  char seconds[] = "30";
  char* sleepArguments[] = {sleepProgram, seconds, nullptr};
  pid_t tiedTo = -1;
  ASSERT_EQ(0, posix_spawn(&tiedTo, sleepProgram, nullptr, nullptr, sleepArguments, environ));
  std::vector<std::string> arguments{QX_FAKE_COMPONENT, "-n", "Logger", "-w", std::to_string(watchdog.GetPort())};
  const char* previous = getenv("QX_DIE_WITH_TEST");
  // Copied because setenv may change or free the text that getenv points to; afterwards the old
  // pointer is only compared with null.
  const std::string saved = previous != nullptr ? previous : "";
  // A child takes over the environment when it starts, so this must be set before either component
  // is created.
  setenv("QX_DIE_WITH_TEST", std::to_string(tiedTo).c_str(), 1);
  ChildProgram component(arguments);
  std::string line;
  EXPECT_TRUE(component.WaitForLine("listening on", line));
  kill(tiedTo, SIGKILL);
  // A killed child keeps its process ID until it is waited for; only after this is the process
  // really gone, as the late component below needs.
  waitpid(tiedTo, nullptr, 0);
  EXPECT_EQ(3, component.WaitForExit());
  ChildProgram late(arguments);
  // Exit code 2 tells a refused start from the 3 of a component that was running when its program
  // ended.
  EXPECT_EQ(2, late.WaitForExit());
  if (previous != nullptr) {
    setenv("QX_DIE_WITH_TEST", saved.c_str(), 1);
  } else {
    // A variable that was not set before is removed again, since an empty value is not the same as
    // none.
    unsetenv("QX_DIE_WITH_TEST");
  }
}

// The engine's stand-in serves its job manager and scheduler too, and the processor's stand-in
// takes the processor's switches; each dump block names its component.
TEST_F(FakeComponentTest, ServesFurtherServicesAndTakesTheProcessorsSwitches) {
  const int first = FreePort();
  // The range holds a single port, so the service has no other choice and the reported port can be
  // compared exactly.
  watchdog.SetLocation("JobManager", "", "127.0.0.1", first, std::to_string(first));
  const int second = FreePort();
  watchdog.SetLocation("LibProcessor", "VC", "127.0.0.1", second, std::to_string(second));
  auto program = Start({"-also", "JobManager"});
  GQXCFakeWatchdog::Report inner;
  ASSERT_TRUE(watchdog.WaitForReport("SetListenLocation", "JobManager", "", inner));
  EXPECT_EQ(first, inner.port);
  GQXJMProxy proxy;
  // The fixture's helpers call the port of the Logger, so the second service needs a proxy of its
  // own.
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", inner.port));
  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  EXPECT_EQ(SOAP_OK, proxy.Ping(pong));
  EXPECT_EQ(GQXCSoap::eGQXCgSoapControl_Pong, pong);
  TempFolder folder;
  ASSERT_EQ(SOAP_OK, Dump(folder.Path()));
  // Sent to the Logger's port, this ends the whole program, including the job manager it serves.
  ASSERT_EQ(SOAP_OK, Quit());
  EXPECT_EQ(0, program->WaitForExit());
  EXPECT_EQ(1u, CountOf(ReadFile(folder.File("FakeComponentStatusInfo.log")), "Component: Logger \r\nQuit calls: "));

  // Started directly because Start passes "-n Logger" and waits for the Logger's report.
  ChildProgram processor(
      {QX_FAKE_COMPONENT, "-n", "LibProcessor", "-s", "-v", "-w", std::to_string(watchdog.GetPort())});
  std::string line;
  ASSERT_TRUE(processor.WaitForLine("listening on", line));
  EXPECT_NE(std::string::npos, line.find("LibProcessor VC listening on " + std::to_string(second))) << line;
}

TEST(FakeComponent, RefusesAnUnknownServiceAndAnUnreachableWatchdog) {
  ChildProgram unknown({QX_FAKE_COMPONENT, "-n", "Nothing"});
  EXPECT_EQ(2, unknown.WaitForExit());
  // Nothing is expected to listen on a port that was just found free, so the component cannot
  // reach a watchdog and gives up with 2.
  ChildProgram lonely({QX_FAKE_COMPONENT, "-n", "Logger", "-w", std::to_string(FreePort())});
  EXPECT_EQ(2, lonely.WaitForExit());
}

}  // namespace
