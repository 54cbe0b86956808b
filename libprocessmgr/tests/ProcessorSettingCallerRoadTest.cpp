// An allowed caller of another user names the library processors' temporary folder through the
// manager's and a processor's ChangeSetting. The processors make that folder and write there, so
// it must be one the caller could make and write itself: never one inside the server account's
// private folder. The whole real server runs; the caller is a user made for the test (root only).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "common/settings/GQXCSetting.h"
#include "soap/convert/GQXCProcessorConverters.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/GQXLPProxy.h"
#include "soap/frame/GQXWProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/TempFolder.h"
#include "testing/ThrowawayUser.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

template <class Proxy>
void Aim(Proxy& proxy, int port) {
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
  proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 30;
}

// The other user's side: this test program started again as that user. Passes when the server
// answers as expected.
TEST(ProcessorSettingCallerChild, Call) {
  const std::string operation = Env("QX_TEST_CALL");
  if (operation.empty()) GTEST_SKIP() << "runs only as the other user's side of ProcessorSettingCallerRoadTest";
  const GQXCSetting setting(GQXCSetting::kTempFolder, GPathName(GString::FromUTF8(Env("QX_TEST_PATH").c_str())));
  GQXCSoap::GQXCgSoapSetting wire;
  SettingToSoap(setting, wire);
  const int port = std::atoi(Env("QX_TEST_PORT").c_str());
  GQXLPMProxy manager;
  GQXLPProxy processor;
  int answer = 0;
  int result = SOAP_OK;
  soap* answered = nullptr;
  if (operation == "manager") {
    Aim(manager, port);
    result = manager.ChangeSetting(wire, answer);
    answered = &manager;
  } else {
    Aim(processor, port);
    result = processor.ChangeSetting(wire, answer);
    answered = &processor;
  }
  const GBuffer fault = GQXCSoapText::FaultText(answered).ToUTF8();
  const std::string text(fault.Length() == 0 ? "" : fault.CStr(), static_cast<size_t>(fault.Length()));
  if (Env("QX_TEST_EXPECT") == "refused") {
    EXPECT_NE(SOAP_OK, result);
    EXPECT_NE(std::string::npos, text.find("ChangeSetting: access to ")) << text;
    EXPECT_NE(std::string::npos, text.find(" is refused: ")) << text;
  } else {
    EXPECT_EQ(SOAP_OK, result) << text;
  }
}

TEST(ProcessorSettingCallerRoadTest, ATemporaryFolderMustBeOneTheCallerCouldMakeItself) {
  if (geteuid() != 0) GTEST_SKIP() << "making a throwaway user and calling as that user needs root";
  ThrowawayUser user;
  if (!user.Made()) GTEST_SKIP() << "the caller's user could not be made";
  TempFolder places("qx-setting-caller");
  ASSERT_FALSE(places.Path().empty());
  ASSERT_EQ(0, ::chmod(places.Path().c_str(), 0755));
  for (const char* name : {"private", "mine"}) ASSERT_EQ(0, ::mkdir(places.File(name).c_str(), 0700));
  ASSERT_EQ(0, ::chown(places.File("mine").c_str(), user.User(), user.Group()));

  // The server runs as root, this test's own account; the user is one of its administrators.
  ::setenv("QX_ADMIN_GROUP", user.Name().c_str(), 1);
  qxroad::Server server;
  ASSERT_TRUE(server.Open());
  ASSERT_TRUE(server.StartServer());
  ASSERT_TRUE(server.WaitUntilReady()) << server.ManagerDump();
  const std::vector<std::string> free = server.FreeProcessors();
  ASSERT_FALSE(free.empty());
  GQXWProxy watchdog;
  Aim(watchdog, server.mWatchdogPort);
  GQXCSoap::GQXWgSoapGetConnectLocation location;
  ASSERT_EQ(SOAP_OK, watchdog.GetConnectLocation("LibProcessor", free[0], location));

  const struct {
    const char* operation;
    const char* path;
    bool refused;
  } cases[] = {
      {"manager", "private/tmp", true},    // folders made as the server inside its private folder
      {"processor", "private/tmp", true},
      // Folders of its own; each its own, as the one the server makes is the server's.
      {"manager", "mine/tmp", false},
      {"processor", "mine/tmp2", false},
  };
  for (const auto& item : cases) {
    const int port = std::string(item.operation) == "manager" ? server.mManagerPort
                                                              : static_cast<int>(location.mPortNumber);
    EXPECT_TRUE(user.RunTestAsUser("ProcessorSettingCallerChild.Call",
                                   {std::string("QX_TEST_CALL=") + item.operation,
                                    "QX_TEST_PATH=" + places.File(item.path), "QX_TEST_PORT=" + std::to_string(port),
                                    std::string("QX_TEST_EXPECT=") + (item.refused ? "refused" : "accepted")}))
        << item.operation << " " << item.path;
  }
  // The accepted folder is made by the processors: by then the refused ones would have been too.
  EXPECT_TRUE(qxroad::Server::WaitFor([&] { return fs::exists(places.File("mine/tmp")); }, 60));
  server.Close();
  ::unsetenv("QX_ADMIN_GROUP");
  EXPECT_TRUE(fs::is_empty(places.File("private")));
}

}  // namespace
