// A user who holds a component's whole port range when it restarts, on the whole real
// server: the component says so in the central log and keeps trying; once the port is let go it
// takes it, registers that port, and peers are sent there, never to a port it does not hold.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/FreePort.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

namespace fs = std::filesystem;
using qxroad::ServerRoadTest;

// Everything in the central log's event files below the root.
std::string CentralLog(const std::string& root) {
  std::string text;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
    if (entry.path().filename().string().rfind("error.log", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    text += out.str();
  }
  return text;
}

// A socket listening on 127.0.0.1:port, as a squatter's would; -1 when the port is not free.
int Squat(int port) { return ListenOnLoopback(port, 4); }

// The messages a process kept in back-up files because the logger could not be reached.
std::string LogsInProgress(const std::string& root) {
  std::string text;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
    if (entry.path().parent_path().filename() != "Logs In Progress") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    text += entry.path().filename().string() + ": " + out.str() + "\n";
  }
  return text;
}

using PortSquattingRoadTest = ServerRoadTest;

// The squatter takes the port the moment the cleaner ends, before the watchdog restarts it, so
// the restart finds its whole range (one port here) taken, and the session file still names that
// port.
TEST_F(PortSquattingRoadTest, AComponentWhoseRangeIsTakenWaitsSaysSoAndComesUpOnItsPortOnceItIsFree) {
  const int port = mCleanerPort;
  StartServer();
  ASSERT_TRUE(WaitUntilReady());
  auto connectPort = [&] {
    GQXWProxy watchdog;
    watchdog.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mWatchdogPort));
    GQXCSoap::GQXWgSoapGetConnectLocation connect;
    return watchdog.GetConnectLocation("Cleaner", "", connect) == SOAP_OK ? connect.mPortNumber : -1;
  };
  ASSERT_TRUE(WaitFor([&] { return connectPort() == port; }, 60));
  const std::vector<pid_t> before = ProgramPids("QuarrixServerCleaner");
  ASSERT_EQ(1u, before.size());
  // The watchdog is held still until the squatter has the port: otherwise a quick restart can
  // take it first.
  const std::vector<pid_t> watchdog = ProgramPids("QuarrixServerWatchdog");
  ASSERT_EQ(1u, watchdog.size());
  ASSERT_EQ(0, kill(watchdog[0], SIGSTOP));
  struct Resume {
    pid_t pid;
    ~Resume() { kill(pid, SIGCONT); }
  } resume{watchdog[0]};
  ASSERT_EQ(0, kill(before[0], SIGKILL));
  int squatter = -1;
  ASSERT_TRUE(WaitFor([&] { return (squatter = Squat(port)) >= 0; }, 30));
  kill(watchdog[0], SIGCONT);

  // What the central log function said: written by the logger, or kept in a back-up file when the
  // logger could not be reached at that moment (the watchdog, held still above, may still be
  // catching up when the new cleaner asks it where the logger is).
  const auto said = [&] { return CentralLog(mRoot) + LogsInProgress(mRoot); };
  EXPECT_TRUE(WaitFor([&] {
    const std::string log = said();
    return log.find("The port " + std::to_string(port) + " of 127.0.0.1 is taken") != std::string::npos &&
           log.find("Cleaner tries again every few seconds") != std::string::npos;
  }, 120)) << said() << "cleaners: " << ProgramPids("QuarrixServerCleaner").size();
  // A new cleaner waits for its port, and no peer is sent to the squatter's.
  const std::vector<pid_t> waiting = ProgramPids("QuarrixServerCleaner");
  ASSERT_EQ(1u, waiting.size());
  EXPECT_NE(before[0], waiting[0]);
  EXPECT_EQ(0, connectPort());

  close(squatter);
  EXPECT_TRUE(WaitFor([&] { return connectPort() == port; }, 60)) << CentralLog(mRoot);
  EXPECT_TRUE(WaitFor([&] { return said().find("now listens on port " + std::to_string(port)) != std::string::npos; },
                      60))
      << said();
  EXPECT_EQ(waiting, ProgramPids("QuarrixServerCleaner"));
}

}  // namespace
