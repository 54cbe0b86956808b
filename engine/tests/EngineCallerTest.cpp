// An allowed caller of another user defines hot folders and changes preferences on the real
// engine program: every folder it names must be one it could use itself, or the engine refuses.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GQXCSoapH.h"
#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCPreferences.h"
#include "common/job/GQXCJobStatus.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXLPSProxy.h"
#include "soap/frame/testing/GQXCFakeWatchdog.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/ChildProgram.h"
#include "testing/FreePort.h"
#include "testing/QXCServerRootTest.h"
#include "testing/ThrowawayUser.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

GPathName PathOf(const std::string& native) { return GPathName(GString::FromUTF8(native.c_str())); }

// Rows of the table that set a resource rather than a folder type.
constexpr int kActionList = -2;
constexpr int kProfile = -3;

// The other user's side: this test program started again as that user, the call in its
// environment. Passes when the engine answers as expected.
TEST(EngineCallerChild, Call) {
  const std::string operation = Env("QX_TEST_CALL");
  if (operation.empty()) GTEST_SKIP() << "runs only as the other user's side of EngineCallerTest";
  GQXEProxy proxy;
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", std::atoi(Env("QX_TEST_PORT").c_str())));
  proxy.recv_timeout = 60;
  proxy.send_timeout = 60;
  int answer = 0;
  int result = SOAP_OK;
  GQXLPSProxy scheduler;
  soap* answered = &proxy;
  if (operation == "SetStatusUpdate") {
    // A processor's report naming a file of the server's for the engine to file, mail or delete.
    scheduler.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", std::atoi(Env("QX_TEST_PORT").c_str())));
    GQXCJobStatus status;
    status.mJobID = 1;
    status.mStatusInfo.mResultTemp = PathOf(Env("QX_TEST_PATH"));
    GQXCSoap::GQXCgSoapJobStatus wire;
    JobStatusToSoap(status, wire);
    result = scheduler.SetStatusUpdate(wire, answer);
    answered = &scheduler;
  } else if (operation == "ChangedPreferences") {
    GQXCPreferences preferences;
    preferences.SetQuarantineBaseFolder(PathOf(Env("QX_TEST_PATH")));
    GQXCSoap::GQXCgSoapPreferences wire;
    PreferencesToSoap(preferences, wire);
    result = proxy.ChangedPreferences(wire, answer);
  } else if (operation == "NotifyChangedFolders") {
    // The folder input monitor's report of a new file in a hot folder's input folder.
    GQXCSoap::GQXCgSoapFileUpdates update;
    update.mUID = Env("QX_TEST_ID");
    update.mNewFiles.push_back(Env("QX_TEST_PATH"));
    result = proxy.NotifyChangedFolders({update}, answer);
  } else {
    GQXCDataExtended definition;
    definition.SetInputFolderPath(PathOf(Env("QX_TEST_INPUT")));
    const int folder = std::atoi(Env("QX_TEST_FOLDER").c_str());
    if (folder >= 0) definition.SetFolderPath(folder, PathOf(Env("QX_TEST_PATH")));
    // A resource named as the monitor names the installed ones.
    if (folder == kActionList) {
      GTable<GPathName> lists;
      lists.Append(PathOf(Env("QX_TEST_PATH")));
      definition.SetActionLists(lists);
    }
    if (folder == kProfile) definition.SetPdfProfile(PathOf(Env("QX_TEST_PATH")));
    GQXCSoap::GQXCgSoapDataExtended wire;
    DataExtendedToSoap(definition, wire);
    if (operation == "AddHotFolders") {
      result = proxy.AddHotFolders({wire}, answer);
    } else {
      GQXCSoap::GQXCgSoapDataExtendedDictEntry entry;
      entry.mKey = "hot folder";
      entry.mValue = wire;
      result = proxy.EditHotFolders({entry}, answer);
    }
  }
  const GBuffer fault = GQXCSoapText::FaultText(answered).ToUTF8();
  const std::string text(fault.Length() == 0 ? "" : fault.CStr(), static_cast<size_t>(fault.Length()));
  if (Env("QX_TEST_EXPECT") == "refused") {
    EXPECT_NE(SOAP_OK, result);
    EXPECT_NE(std::string::npos, text.find("is refused")) << text;
  } else {
    EXPECT_EQ(SOAP_OK, result) << text;
  }
}

class EngineCallerTest : public qxctest::ServerRootTest {
 protected:
  void SetUp() override {
    if (!mUser.Made()) GTEST_SKIP() << "making a throwaway user and calling as that user needs root";
    ServerRootTest::SetUp();
    char pattern[] = "/tmp/qx-engine-caller-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    mPlaces = pattern;
    ASSERT_EQ(0, ::chmod(mPlaces.c_str(), 0755));
    for (const char* name : {"mine", "mine/in", "private", "shared"})
      ASSERT_EQ(0, ::mkdir((mPlaces + "/" + name).c_str(), 0700));
    for (const char* name : {"mine", "mine/in"})
      ASSERT_EQ(0, ::chown((mPlaces + "/" + name).c_str(), mUser.User(), mUser.Group()));
    ASSERT_EQ(0, ::chmod((mPlaces + "/shared").c_str(), 01777));
    for (const char* name : {"mine/link", "mine/in/door"}) {
      ASSERT_EQ(0, ::symlink((mPlaces + "/private").c_str(), (mPlaces + "/" + name).c_str()));
      ASSERT_EQ(0, ::lchown((mPlaces + "/" + name).c_str(), mUser.User(), mUser.Group()));
    }
    const std::string own = mPlaces + "/mine/in/own.pdf";
    ASSERT_EQ(0, ::close(::creat(own.c_str(), 0600)));
    ASSERT_EQ(0, ::chown(own.c_str(), mUser.User(), mUser.Group()));
    setenv("QX_ADMIN_GROUP", mUser.Name().c_str(), 1);
    for (const char* service : {"Engine", "LibProcessScheduler", "JobManager"}) {
      const int first = FreePort();
      const int second = FreePort();
      mWatchdog.SetLocation(service, "", "127.0.0.1", first, std::to_string(first) + "," + std::to_string(second));
    }
  }
  void TearDown() override {
    if (!mUser.Made()) return;
    unsetenv("QX_ADMIN_GROUP");
    if (!mPlaces.empty()) std::system(("rm -rf '" + mPlaces + "'").c_str());
    ServerRootTest::TearDown();
  }

  ThrowawayUser mUser;
  GQXCFakeWatchdog mWatchdog;
  std::string mPlaces;
};

TEST_F(EngineCallerTest, EveryFolderACallerNamesMustBeOneItCouldUseItself) {
  ChildProgram engine({QX_ENGINE_PROGRAM, "-w", std::to_string(mWatchdog.GetPort())});
  GQXCFakeWatchdog::Report started;
  ASSERT_TRUE(mWatchdog.WaitForReport("ServiceStarted", "Engine", "", started));
  GQXCFakeWatchdog::Report scheduler;
  ASSERT_TRUE(mWatchdog.WaitForReport("ServiceStarted", "LibProcessScheduler", "", scheduler));
  ASSERT_EQ(0, ::close(::creat((mPlaces + "/private/secret").c_str(), 0600)));

  const struct {
    const char* operation;
    const char* input;
    int folder;  // the folder type set to the path, -1 for none
    const char* path;
    bool refused;
  } cases[] = {
      {"AddHotFolders", "private", -1, "", true},                  // emptying the server's folder
      {"AddHotFolders", "shared", -1, "", true},                   // taking others' files from /tmp-like
      {"AddHotFolders", "mine/in", 0, "private/out", true},        // outputs where it may not write
      {"AddHotFolders", "mine/in", 17, "private", true},           // planting a non-PDF original
      {"AddHotFolders", "mine/in", 1, "mine/link/reports", true},  // through a link of its own
      {"EditHotFolders", "mine/in", 4, "private", true},
      {"ChangedPreferences", "", -1, "private/quarantine", true},
      {"SetStatusUpdate", "", -1, "private/secret", true},
      // Resources named from the resource folder may not climb out of it.
      {"AddHotFolders", "mine/in", kActionList, "%CorvaneResourceFolder%/../../../../../..<places>/private/secret", true},
      {"AddHotFolders", "mine/in", kProfile, "%CorvaneResourceFolder%/Profiles/../../../etc/passwd", true},
      {"AddHotFolders", "mine/in", kActionList, "%CorvaneResourceFolder%/Action Lists/Fix/../Check.qal", false},
      {"AddHotFolders", "mine/in", 0, "mine/out", false},
      {"AddHotFolders", "mine/in", 0, "shared/out", false},        // anyone may add to a shared folder
      // New files reported for that hot folder: only its own input folder's, and ones the caller
      // could take out itself (the engine would move them where the caller reads them).
      {"NotifyChangedFolders", "", -1, "private/secret", true},
      {"NotifyChangedFolders", "", -1, "mine/in/../../private/secret", true},
      {"NotifyChangedFolders", "", -1, "mine/in/door/secret", true},
      {"NotifyChangedFolders", "", -1, "mine/in/own.pdf", false},
  };
  std::string id;
  for (const auto& item : cases) {
    const std::string input = item.input[0] == '\0' ? "" : mPlaces + "/" + item.input;
    std::string path = item.path;
    const size_t places = path.find("<places>");
    if (places != std::string::npos) path.replace(places, 8, mPlaces);
    if (path.rfind("%", 0) != 0) path = mPlaces + "/" + path;
    if (std::string(item.operation) == "NotifyChangedFolders" && id.empty()) {
      // The hot folder the accepted rows above made, named by its definition file.
      for (const auto& entry : std::filesystem::recursive_directory_iterator(mRoot))
        if (entry.path().extension() == ".cvnhf") id = entry.path().filename().string();
      ASSERT_FALSE(id.empty());
    }
    EXPECT_TRUE(mUser.RunTestAsUser("EngineCallerChild.Call",
                                    {std::string("QX_TEST_CALL=") + item.operation, "QX_TEST_INPUT=" + input,
                                     "QX_TEST_FOLDER=" + std::to_string(item.folder), "QX_TEST_ID=" + id,
                                     "QX_TEST_PATH=" + path,
                                     "QX_TEST_PORT=" + std::to_string(std::string(item.operation) == "SetStatusUpdate"
                                                                          ? scheduler.port
                                                                          : started.port),
                                     std::string("QX_TEST_EXPECT=") + (item.refused ? "refused" : "accepted")}))
        << item.operation << " " << item.input << " " << item.folder << " " << item.path;
  }

  GQXEProxy proxy;
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", started.port));
  proxy.recv_timeout = 60;
  proxy.send_timeout = 60;
  int answer = 0;
  ASSERT_EQ(SOAP_OK, proxy.Quit(answer));
  EXPECT_EQ(0, engine.WaitForExit());
  // Nothing was made in, moved out of or deleted from the server's private folder.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(mPlaces + "/private"))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(std::vector<std::string>{"secret"}, left);
}

}  // namespace
