// An allowed caller of another user makes the logger use only folders that caller could use
// itself: the real logger program, called by a throwaway user of the administrators' group.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "LoggerTestSupport.h"
#include "base/string/GBuffer.h"
#include "base/thread/GCriticalSectionLock.h"
#include "server/GQXCMainLoop.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningService.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/frame/testing/GQXCFakeWatchdog.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ChildProcessGuard.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"
#include "testing/ThrowawayUser.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The other user's side: this test program started again as that user, with the call to make in
// its environment. It passes when the logger answers as expected.
TEST(LoggerCallerChild, Call) {
  const std::string operation = Env("QX_TEST_CALL");
  if (operation.empty()) GTEST_SKIP() << "runs only as the other user's side of LoggerCallerTest";
  GQXLogProxy proxy;
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", std::atoi(Env("QX_TEST_PORT").c_str())));
  int answer = 0;
  const int result = operation == "ChangeFolder"
                         ? proxy.ChangeFolder(Env("QX_TEST_PATH"), answer)
                         : proxy.DumpDebugInfo(Env("QX_TEST_PATH"), GQXCSoap::eGQXCTriState_Latent, answer);
  const GBuffer fault = GQXCSoapText::FaultText(&proxy).ToUTF8();
  const std::string text(fault.Length() == 0 ? "" : fault.CStr(), static_cast<size_t>(fault.Length()));
  if (Env("QX_TEST_EXPECT") == "refused") {
    EXPECT_NE(SOAP_OK, result);
    EXPECT_NE(std::string::npos, text.find("is refused")) << text;
  } else {
    EXPECT_EQ(SOAP_OK, result) << text;
  }
}

class LoggerCallerTest : public LoggerTest {
 protected:
  void SetUp() override {
    if (!mUser.Made()) GTEST_SKIP() << "making a throwaway user and calling as that user needs root";
    LoggerTest::SetUp();
    char pattern[] = "/tmp/qx-logger-caller-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    mPlaces = pattern;
    ASSERT_EQ(0, ::chmod(mPlaces.c_str(), 0755));
    for (const char* name : {"mine", "private", "open"}) ASSERT_EQ(0, ::mkdir((mPlaces + "/" + name).c_str(), 0700));
    ASSERT_EQ(0, ::chown((mPlaces + "/mine").c_str(), mUser.User(), mUser.Group()));
    ASSERT_EQ(0, ::chmod((mPlaces + "/open").c_str(), 0755));
    ASSERT_EQ(0, ::symlink((mPlaces + "/private").c_str(), (mPlaces + "/mine/link").c_str()));
    ASSERT_EQ(0, ::lchown((mPlaces + "/mine/link").c_str(), mUser.User(), mUser.Group()));

    const std::string ipc = mRoot + "/ipc";
    ::mkdir(ipc.c_str(), 0700);
    setenv("QX_IPC_DIR", ipc.c_str(), 1);
    setenv("QX_ADMIN_GROUP", mUser.Name().c_str(), 1);
  }
  void TearDown() override {
    if (!mUser.Made()) return;
    unsetenv("QX_ADMIN_GROUP");
    unsetenv("QX_IPC_DIR");
    if (!mPlaces.empty()) std::system(("rm -rf '" + mPlaces + "'").c_str());
    LoggerTest::TearDown();
  }

  std::unique_ptr<ChildProgram> StartLogger(GQXCFakeWatchdog& watchdog) {
    const int port = FreePort();
    watchdog.SetLocation("Logger", "", "127.0.0.1", port, std::to_string(port) + "-" + std::to_string(port + 1));
    std::unique_ptr<ChildProgram> logger(
        new ChildProgram({QX_LOGGER_PROGRAM, "-w", std::to_string(watchdog.GetPort())}));
    GQXCFakeWatchdog::Report report;
    if (!watchdog.WaitForReport("ServiceStarted", "Logger", "", report)) return nullptr;
    mPort = report.port;
    GQXCRunningService entry;
    entry.mProcessID = 1;
    entry.mCurrentPort = report.port;
    entry.mIPAddress = GString("127.0.0.1");
    GCriticalSectionLock hold(GetProcessCriticalSection());
    GetRunningServices()->Set(GBuffer("Logger"), GBuffer(), entry);
    return logger;
  }

  // One call as the throwaway user; true when the logger answered as expected.
  bool CallAsOtherUser(const std::string& operation, const std::string& path, bool refused) {
    return mUser.RunTestAsUser("LoggerCallerChild.Call",
                               {"QX_TEST_CALL=" + operation, "QX_TEST_PATH=" + path,
                                "QX_TEST_PORT=" + std::to_string(mPort),
                                std::string("QX_TEST_EXPECT=") + (refused ? "refused" : "accepted")});
  }

  ThrowawayUser mUser;
  std::string mPlaces;
  int mPort = 0;
  ChildProcessGuard mChildren;
};

TEST_F(LoggerCallerTest, AnAllowedCallerMovesTheLogAndDumpsOnlyWhereItCouldWriteItself) {
  GQXCFakeWatchdog watchdog;
  const mode_t previous = ::umask(022);  // the logger starts with a wide umask
  std::unique_ptr<ChildProgram> logger = StartLogger(watchdog);
  ::umask(previous);
  ASSERT_TRUE(logger);

  const struct {
    const char* operation;
    const char* place;
    bool refused;
  } cases[] = {
      {"ChangeFolder", "private/logs", true},   // the server's private folder
      {"ChangeFolder", "open", true},           // readable, but not the caller's to write
      {"ChangeFolder", "mine/link", true},      // a link of the caller's to a private folder
      {"ChangeFolder", "mine/link/logs", true},
      {"DumpDebugInfo", "private", true},
      {"DumpDebugInfo", "open", true},
      {"DumpDebugInfo", "mine", false},
      {"ChangeFolder", "mine/logs", false},
  };
  for (const auto& item : cases)
    EXPECT_TRUE(CallAsOtherUser(item.operation, mPlaces + "/" + item.place, item.refused))
        << item.operation << " " << item.place;

  int answer = 0;
  GQXLogProxy proxy;
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", mPort));
  ASSERT_EQ(SOAP_OK, proxy.Quit(answer));
  EXPECT_EQ(0, logger->WaitForExit());
  // Nothing reached the folders the caller could not write.
  EXPECT_TRUE(std::filesystem::is_empty(mPlaces + "/private"));
  EXPECT_TRUE(std::filesystem::is_empty(mPlaces + "/open"));
  EXPECT_TRUE(std::filesystem::exists(mPlaces + "/mine/logs/history.db"));
  // What the logger made there is its own alone, whatever the umask it was started with.
  const auto mode = [&](const std::string& relative) {
    struct stat status {};
    return ::stat((mPlaces + "/" + relative).c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
  };
  EXPECT_EQ(0700, mode("mine/logs"));
  EXPECT_EQ(0600, mode("mine/logs/history.db"));
}

}  // namespace
