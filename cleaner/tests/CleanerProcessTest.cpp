// The cleaner program on loopback: it registers with the watchdog's locator in the range it was
// given, answers Ping, takes work and quits; a damaged clean-data file ends its start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CleanerTestSupport.h"
#include "base/container/GTable.h"
#include "cleaner/GQXCLCleanData.h"
#include "cleaner/GQXCLCleanDataDict.h"
#include "common/log/GQXCLogBackupFiles.h"
#include "common/message/GQXCDataString.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/testing/GQXCFakeWatchdog.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"

namespace {

// The cleaner runs as a separate process here, so a test can judge it only by its reports to the
// fake watchdog, its answers to SOAP calls, its exit code and the files it leaves.
class CleanerProcessTest : public CleanerTest {
 protected:
  void SetUp() override {
    CleanerTest::SetUp();
    ASSERT_GT(watchdog.GetPort(), 0);
    for (int& port : ports) port = FreePort();
    // The location carries one port and then the range as comma-separated text. The first port may
    // be taken by the time the child starts, so tests accept any of the three.
    watchdog.SetLocation("Cleaner", "", "127.0.0.1", ports[0],
                         std::to_string(ports[0]) + "," + std::to_string(ports[1]) + "," + std::to_string(ports[2]));
  }

  std::unique_ptr<ChildProgram> Start() {
    return std::make_unique<ChildProgram>(
        std::vector<std::string>{QX_CLEANER_PROGRAM, "-w", std::to_string(watchdog.GetPort())});
  }

  std::unique_ptr<GQXCLProxy> Proxy(int port) {
    auto proxy = std::make_unique<GQXCLProxy>();
    proxy->SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
    return proxy;
  }

  // The ids of the messages waiting in the central log's back-up files.
  static std::vector<int> BackupIds() {
    std::vector<int> ids;
    GTable<GPathName> files;
    GQXCLogBackupFiles::List(files);
    for (const GPathName& file : files) {
      GQXCDataString message;
      // A file that cannot be read as a message is skipped, so the list can be shorter than the
      // number of files.
      if (GQXCLogBackupFiles::Read(file, message)) ids.push_back(message.GetStringID());
    }
    return ids;
  }

  GQXCFakeWatchdog watchdog;
  int ports[3] = {0, 0, 0};
};

TEST_F(CleanerProcessTest, RegistersInItsRangeAnswersPingRecordsAFileAndQuits) {
  auto program = Start();
  GQXCFakeWatchdog::Report started;
  ASSERT_TRUE(watchdog.WaitForReport("ServiceStarted", "Cleaner", "", started));
  EXPECT_TRUE(started.port == ports[0] || started.port == ports[1] || started.port == ports[2]) << started.port;

  // Starts as NoAnswer, so a call that succeeds without filling in the answer still fails the
  // test.
  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  ASSERT_EQ(SOAP_OK, Proxy(started.port)->Ping(pong));
  EXPECT_EQ(GQXCSoap::eGQXCgSoapControl_Pong, pong);

  // A job's file reaches the cleaner's records on its main thread.
  WriteFile("out/job.pdf", "pdf");
  GQXCSoap::GQXCgSoapCleanHotFolderData data;
  data.mProcessedPdfFolderParent = Native("out");
  data.mProcessedPdfFileRelative = "job.pdf";
  int unused = 0;
  ASSERT_EQ(SOAP_OK, Proxy(started.port)->AddCleanHotFolderData(data, unused));
  const std::string dictionary = Utf8(GQXCLCleanDataDict::GetDictionaryPath(4).GetInternalString());
  // The SOAP call can return before the record is written, so this polls for up to 500 times 10
  // ms, about 5 seconds. Running out of time is caught by the next check, as a missing file
  // decodes to empty text.
  for (int i = 0; i < 500 && !std::filesystem::exists(dictionary); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(std::string::npos, DecodeCleanDataFile(dictionary).find(Native("out")));

  ASSERT_EQ(SOAP_OK, Proxy(started.port)->Quit(unused));
  EXPECT_EQ(0, program->WaitForExit());
  GQXCFakeWatchdog::Report stopped;
  EXPECT_TRUE(watchdog.WaitForReport("ServiceStopped", "Cleaner", "", stopped, 1000));
  // The test sends no clean-up rules, so recording the file and quitting must leave it in place.
  EXPECT_TRUE(Exists("out/job.pdf"));
}

TEST_F(CleanerProcessTest, ADamagedDictionaryLogs40800000AndEndsTheStart) {
  // The helper writes a proper byte-order mark and UTF-16LE, so the start fails over the text
  // itself and not over its encoding.
  WriteCleanDataFile(Utf8(GQXCLCleanDataDict::GetDictionaryPath(1).GetInternalString()), "not a dictionary\r\n");
  auto program = Start();
  EXPECT_EQ(1, program->WaitForExit());
  // The records must be read before the program registers: a failed start may not announce itself
  // to the watchdog first.
  EXPECT_EQ(0, watchdog.CountCalls("ServiceStarted"));
  EXPECT_EQ((std::vector<int>{GQXCLCleanData::kMsgNoBeginVersion}), BackupIds());
}

}  // namespace
