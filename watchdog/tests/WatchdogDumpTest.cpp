// The watchdog's debug dump: its status reports, the blocks of the process monitor and the
// running-services table, and the relay to the running services with a line per failed call.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

#include "WatchdogTestSupport.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/thread/GCriticalSectionLock.h"
#include "server/GQXCMainLoop.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningService.h"
#include "soap/frame/GQXCRunningServices.h"
#include "watchdog/GQXWDumpDebugInfo.h"

namespace {

GString Folder(const std::string& path) { return GString::FromUTF8(path.c_str()); }

class WatchdogDumpTest : public WatchdogTest {
 protected:
  // An entry whose port nothing listens on, so that a call to it fails at once.
  void AddUnreachable(const char* service, const char* instance = "") {
    GQXCRunningService entry;
    entry.mProcessID = 4242;
    entry.mCurrentPort = FreePort();
    entry.mIPAddress = GString("127.0.0.1");
    GCriticalSectionLock hold(GetProcessCriticalSection());
    GetRunningServices()->Set(GBuffer(service), GBuffer(instance), entry);
  }
  void Dump(const std::string& folder, int triState) {
    GCriticalSectionLock hold(GetProcessCriticalSection());
    GQXWDumpDebugInfo(Folder(folder), triState);
  }
};

TEST_F(WatchdogDumpTest, ReportsAppendAndEveryFailedRelayIsListedInOrder) {
  ASSERT_TRUE(Start());
  AddUnreachable("Cleaner");
  AddUnreachable("LibProcessor", "p2");
  AddUnreachable("Engine");
  TempFolder logs;
  Dump(logs.Path(), 1);
  Dump(logs.Path(), 7);  // an unknown switch counts as off

  const std::string status = ReadFile(logs.File("WatchdogStatusInfo.log"));
  EXPECT_EQ(2u, CountOf(status, "GQXWDumpDebugInfo - D:"));
  EXPECT_EQ(2u, CountOf(status, "Support Info"));
  // Without a runner there is no process monitor: its block ends after the address.
  EXPECT_NE(std::string::npos,
            status.find("\r\nGQXWProcessMonitor\r\n------------------\r\nAddress = 0000000000000000\r\n\r\n"
                        "GQXCRunningServices\r\n-------------------\r\nAddress = "));
  EXPECT_NE(std::string::npos, status.find("\r\n\tServiceName: LibProcessor - InstanceID: p2 - ProcessID: 4242 - Port: "));

  // Engine, then the processors, then the cleaner; services not in the table are not called.
  const std::string engineText = "error while sending DumpDebugInfo to engine: ";
  const size_t engine = status.find(engineText);
  const size_t processor = status.find("error while sending DumpDebugInfo to Librprocessor p2: ");
  const size_t cleaner = status.find("error while sending DumpDebugInfo to Cleaner: ");
  ASSERT_NE(std::string::npos, engine);
  ASSERT_NE(std::string::npos, processor);
  ASSERT_NE(std::string::npos, cleaner);
  EXPECT_LT(engine, processor);
  EXPECT_LT(processor, cleaner);
  EXPECT_EQ(2u, CountOf(status, "to engine: "));
  EXPECT_EQ(0u, CountOf(status, "JobManager: "));
  EXPECT_EQ(0u, CountOf(status, "Logger: "));
  // A failure line carries the client's fault description.
  EXPECT_NE("\r\n", status.substr(engine + engineText.size(), 2));
  // The watchdog writes no support report of its own.
  EXPECT_NE(0, access(logs.File("SupportInfo.log").c_str(), F_OK));
}

TEST_F(WatchdogDumpTest, TheProcessMonitorBlockListsTheWatchedProcesses) {
  ASSERT_TRUE(Start());
  StartRunner();
  TempFolder logs;
  Dump(logs.Path(), 1);
  const std::string status = ReadFile(logs.File("WatchdogStatusInfo.log"));
  EXPECT_NE(std::string::npos, status.find("\r\nGQXWProcessMonitor\r\n------------------\r\nAddress = "));
  EXPECT_EQ(std::string::npos, status.find("GQXWProcessMonitor\r\n------------------\r\nAddress = 0000000000000000"));
  for (const char* label : {"mStatus = ", "mProcessesNameStringIDsUI = ", "mTypeProcessesUI = ", "mWatchedProcesses = ",
                            "mStringIDsProcessesInError = ", "mPingInterval = 30\r\n", "mNumberOfLibProcessors = "}) {
    EXPECT_EQ(1u, CountOf(status, label)) << label;
  }
  EXPECT_NE(std::string::npos, status.find("\r\n\t\r\nGQXWWatchedProcess\r\n------------------\r\nAddress = "));
  EXPECT_NE(std::string::npos, status.find("mProcessName = QuarrixServerEngine\r\n"));
  EXPECT_EQ(CountOf(status, "GQXWWatchedProcess\r\n"), CountOf(status, "mPriority = "));
}

TEST_F(WatchdogDumpTest, AStatusFileThatCannotBeWrittenStillSwitchesTheDebugLog) {
  ASSERT_TRUE(Start());
  TempFolder logs;
  // A folder in the status file's place cannot be written, whoever runs the test.
  ASSERT_EQ(0, mkdir(logs.File("WatchdogStatusInfo.log").c_str(), 0755));
  const int sinks = GQXCDebugStream::Get().GetSinks();
  Dump(logs.Path(), 2);
  EXPECT_NE(0, GQXCDebugStream::Get().GetSinks() & GQXCDebugStream::kSinkFile);
  Dump(logs.Path(), 0);
  EXPECT_EQ(sinks & GQXCDebugStream::kSinkFile, GQXCDebugStream::Get().GetSinks() & GQXCDebugStream::kSinkFile);
}

}  // namespace
