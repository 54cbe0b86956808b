// The central log reaches a logger served on loopback, and keeps its messages while it cannot.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "GQXCSoapLoggerService.h"
#include "base/error/GException.h"
#include "common/log/GQXCLogSupport.h"
#include "soap/convert/GQXCLoggerLogTransport.h"
#include "soap/frame/GQXCCentralLog.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/wire/testing/SoapLoopback.h"
#include "testing/QXCServerRootTest.h"

namespace {

// "id|type:int:text|..." of a wire message.
std::string Describe(const GQXCSoap::GQXCgSoapDataString& w) {
  // A message without data gives the ID alone. Each element prints both its number and its text,
  // whichever it uses, so an integer of -2 reads "1:-2:" and a text reads "2:0:" followed by the
  // text.
  std::string out = std::to_string(w.mStringID);
  for (const GQXCSoap::GQXCgSoapDataWrapper& e : w.mData)
    out += "|" + std::to_string(e.mType) + ":" + std::to_string(e.mInt) + ":" + e.mString;
  return out;
}

// Keeps every message that arrives.
class FakeLogger : public GQXCSoap::LoggerService {
 public:
  // Returning SOAP_OK tells the sender that the message was delivered. The lock is shared with
  // Received, so the list can be read while a call comes in.
  int LogMessage(const GQXCSoap::GQXCgSoapDataString& inMessage, int&) override {
    std::lock_guard<std::mutex> hold(mLock);
    mReceived.push_back(Describe(inMessage));
    return SOAP_OK;
  }
  // Returns a copy made under the lock, so the caller can compare it without holding anything.
  std::vector<std::string> Received() {
    std::lock_guard<std::mutex> hold(mLock);
    return mReceived;
  }

 private:
  std::mutex mLock;
  std::vector<std::string> mReceived;
};

// Sets up the chain a message takes: the running-services table gives the logger's address, the
// proxy manager makes the connection and the installed transport sends. Tests choose the address
// with LoggerAt.
class LoggerLogTransportTest : public qxctest::ServerRootTest {
 protected:
  void SetUp() override {
    ServerRootTest::SetUp();
    services = new GQXCRunningServices;
    SetRunningServices(services);
    SetServiceLocator(nullptr);
    CreateProxyManager();
    GQXCLoggerLogTransport::Install();
  }
  void TearDown() override {
    // The transport goes first because it sends through the proxy manager, which is destroyed
    // next.
    GQXCLoggerLogTransport::Remove();
    DestroyProxyManager();
    SetRunningServices(nullptr);
    ServerRootTest::TearDown();
  }
  // Can be called again to move the logger: the backup test first points it at a dead port and
  // later at a live server.
  void LoggerAt(int port) {
    GQXCRunningService service;
    service.mProcessID = 1;
    service.mCurrentPort = port;
    service.mIPAddress = GString("127.0.0.1");
    services->Set(GBuffer("Logger"), GBuffer(), service);
  }
  // A loopback port on which nothing listens any more.
  static int ClosedPort() {
    // The port number is read before the server is destroyed at the end of the function, so the
    // caller gets a port that was just given up.
    FakeLogger idle;
    SoapLoopbackServer<FakeLogger> server(idle);
    return server.Port();
  }

  GQXCRunningServices* services = nullptr;
};

TEST_F(LoggerLogTransportTest, MessagesAndFrameReportsReachTheLogger) {
  FakeLogger logger;
  SoapLoopbackServer<FakeLogger> server(logger);
  ASSERT_GT(server.Port(), 0);
  LoggerAt(server.Port());

  // In the expected text this nested message shows as the closing "1:0:", without its 7.
  GQXCDataString nested(7);
  GQXCDataString message(40700001);
  message.AddStringID(40063);
  message.AddInt32(-2);
  message.AddString(GString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e"));
  message.AddPathName(GPathName("/srv/hot/./in"));
  message.AddDataString(nested);
  GQXCLogSupport::Log(message);
  GQXCCentralLog::LogException(GSimpleException(40063), GString("GQXCScheduler::HandlePendingRequest"));
  GQXCCentralLog::LogIllegalValue(GString("GQXCActivationQueue::Enqueue"), GString("mLevel"), 9);
  // The server is stopped before the list is compared, so no message can still be added to it.
  server.Stop();

  // The exception arrives inside message 40700035, its own ID first and the place second. The
  // illegal value arrives as 40700018 with place, name and number. The "/./" of the path is gone.
  EXPECT_EQ(logger.Received(),
            (std::vector<std::string>{
                "40700001|0:40063:|1:-2:|2:0:Gr\xC3\xBC\xC3\x9F" "e|3:0:/srv/hot/in|1:0:",
                "40700035|0:40063:|2:0:GQXCScheduler::HandlePendingRequest",
                "40700018|2:0:GQXCActivationQueue::Enqueue|2:0:mLevel|1:9:",
            }));
  // Messages that were delivered must not leave a backup file as well.
  EXPECT_TRUE(BackupFolderEntries().empty());
}

TEST_F(LoggerLogTransportTest, AnUnreachableLoggerLeavesABackupFileThatIsSentLater) {
  LoggerAt(ClosedPort());
  GQXCLoggerLogTransport transport;
  GQXCDataString message(40700000);
  message.AddPathName(GPathName("/srv/hot"));
  // Called directly, the transport only reports the failure. The backup file is written by Log,
  // which is why exactly one file is expected after both calls.
  EXPECT_NE(transport.LogMessage(message), 0);

  GQXCLogSupport::Log(message);  // returns quietly
  ASSERT_EQ(BackupFolderEntries().size(), 1u);

  FakeLogger logger;
  SoapLoopbackServer<FakeLogger> server(logger);
  LoggerAt(server.Port());
  // Sends the stored message to the server that now listens. Afterwards the file must be gone, or
  // the message would be sent again next time.
  EXPECT_TRUE(GQXCLogSupport::LogBackupEvents());
  server.Stop();
  EXPECT_EQ(logger.Received(), (std::vector<std::string>{"40700000|3:0:/srv/hot"}));
  EXPECT_TRUE(BackupFolderEntries().empty());
}

TEST_F(LoggerLogTransportTest, WithoutAProxyManagerNothingIsSent) {
  DestroyProxyManager();
  GQXCLoggerLogTransport transport;
  // Without a proxy manager the transport returns its own code instead of failing on the absent
  // object.
  EXPECT_EQ(transport.LogMessage(GQXCDataString(1)), GQXCLoggerLogTransport::kNotSent);
  // Restores what SetUp made, because TearDown destroys the proxy manager once more.
  CreateProxyManager();
}

}  // namespace
