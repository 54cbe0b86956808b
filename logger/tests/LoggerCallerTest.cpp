// An allowed caller of another user makes the logger use only folders that caller could use
// itself: the real logger program, called by a throwaway user of the administrators' group.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    if (::geteuid() != 0) GTEST_SKIP() << "making a throwaway user and calling as that user needs root";
    LoggerTest::SetUp();
    mName = "qxsec" + std::to_string(::getpid());
    ASSERT_EQ(0, std::system(("groupadd " + mName).c_str()));
    mMadeGroup = true;
    ASSERT_EQ(0, std::system(("useradd -M -N -g " + mName + " -s /usr/sbin/nologin " + mName).c_str()));
    mMadeUser = true;
    const passwd* entry = ::getpwnam(mName.c_str());
    ASSERT_NE(nullptr, entry);
    mUser = entry->pw_uid;
    mGroup = entry->pw_gid;

    char pattern[] = "/tmp/qx-logger-caller-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    mPlaces = pattern;
    ASSERT_EQ(0, ::chmod(mPlaces.c_str(), 0755));
    for (const char* name : {"mine", "private", "open"}) ASSERT_EQ(0, ::mkdir((mPlaces + "/" + name).c_str(), 0700));
    ASSERT_EQ(0, ::chown((mPlaces + "/mine").c_str(), mUser, mGroup));
    ASSERT_EQ(0, ::chmod((mPlaces + "/open").c_str(), 0755));
    ASSERT_EQ(0, ::symlink((mPlaces + "/private").c_str(), (mPlaces + "/mine/link").c_str()));
    ASSERT_EQ(0, ::lchown((mPlaces + "/mine/link").c_str(), mUser, mGroup));

    const std::string ipc = mRoot + "/ipc";
    ::mkdir(ipc.c_str(), 0700);
    setenv("QX_IPC_DIR", ipc.c_str(), 1);
    setenv("QX_ADMIN_GROUP", mName.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QX_ADMIN_GROUP");
    unsetenv("QX_IPC_DIR");
    if (!mPlaces.empty()) std::system(("rm -rf '" + mPlaces + "'").c_str());
    if (mMadeUser) std::system(("userdel " + mName + " >/dev/null 2>&1").c_str());
    if (mMadeGroup) std::system(("groupdel " + mName + " >/dev/null 2>&1").c_str());
    if (::geteuid() == 0) LoggerTest::TearDown();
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

  // Runs this program as the throwaway user for one call; true when the logger answered as
  // expected.
  bool CallAsOtherUser(const std::string& operation, const std::string& path, bool refused) {
    std::vector<std::string> strings = {"QX_TEST_CALL=" + operation, "QX_TEST_PATH=" + path,
                                        "QX_TEST_PORT=" + std::to_string(mPort),
                                        std::string("QX_TEST_EXPECT=") + (refused ? "refused" : "accepted"),
                                        "PATH=/usr/bin:/bin", "HOME=/"};
    std::vector<char*> environment;
    for (std::string& text : strings) environment.push_back(&text[0]);
    environment.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=LoggerCallerChild.Call";
    char* arguments[] = {&self[0], &filter[0], nullptr};
    const gid_t group = mGroup;
    const uid_t user = mUser;
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) ::_exit(120);
      ::execve(self.c_str(), arguments, environment.data());
      ::_exit(121);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::string mName;
  bool mMadeUser = false;
  bool mMadeGroup = false;
  uid_t mUser = 0;
  gid_t mGroup = 0;
  std::string mPlaces;
  int mPort = 0;
  ChildProcessGuard mChildren;
};

TEST_F(LoggerCallerTest, AnAllowedCallerMovesTheLogAndDumpsOnlyWhereItCouldWriteItself) {
  GQXCFakeWatchdog watchdog;
  std::unique_ptr<ChildProgram> logger = StartLogger(watchdog);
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
}

}  // namespace
