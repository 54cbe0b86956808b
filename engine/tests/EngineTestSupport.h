#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCPreferences.h"
#include "engine/GQXEClock.h"
#include "engine/GQXEGlobals.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningService.h"
#include "soap/frame/GQXCRunningServices.h"
#include "testing/QXCServerRootTest.h"

namespace qxetest {

// A clock the test moves, to the millisecond: the wall clock in whole seconds from 2024-01-01
// 00:00:00 UTC, the monotonic one in seconds from 0.
class TestClock : public GQXEClock {
 public:
  GDateTime Now() override {
    const long long s = mMilliseconds / 1000;
    return GDateTime(1 + static_cast<int>(s / 86400), 1, 2024, static_cast<int>(s / 3600 % 24),
                     static_cast<int>(s / 60 % 60), static_cast<int>(s % 60), true);
  }
  double Seconds() override { return static_cast<double>(mMilliseconds) / 1000.0; }
  void Advance(long long seconds) { mMilliseconds += seconds * 1000; }
  void AdvanceMilliseconds(long long milliseconds) { mMilliseconds += milliseconds; }

 private:
  long long mMilliseconds = 0;
};

// A server root of its own, the test clock, default preferences and a proxy manager.
class EngineTest : public qxctest::ServerRootTest {
 protected:
  void SetUp() override {
    ServerRootTest::SetUp();
    GQXEClock::Set(&clock);
    GQXCPreferences* preferences = new GQXCPreferences;
    // No colour management: the generic profiles it needs are not installed in a test's root.
    preferences->SetColorManagementEnabled(false, 920151);
    preferences->SetColorManagementEnabled(false, 920152);
    SetPreferences(preferences);
    SetServiceLocator(nullptr);
    CreateProxyManager();
    ResetJobIDCounter();
  }
  void TearDown() override {
    DestroyProxyManager();
    SetPreferences(nullptr);
    GQXEClock::Set(nullptr);
    ServerRootTest::TearDown();
  }

  // A definition that passes the definition check: every folder exists below the root.
  GQXCDataExtended Definition(const std::string& name, int32_t priority) {
    GQXCDataExtended d;
    d.SetName(GString(name.c_str()));
    d.SetActive(true);
    d.SetPriority(priority);
    MakeFolder("in/" + name);
    MakeFolder("out/" + name);
    d.SetInputFolderPath(Path("in/" + name));
    WriteFile("profiles/check.kfp", "profile");
    d.SetPdfProfile(Path("profiles/check.kfp"));
    d.SetVouchedPDFSettings(GQXCDataBasic::kKeepDocumentStatusUnchanged);
    d.SetReportOutputFormat(GQXCDataBasic::kReportXML);
    for (int32_t type = 0; type <= 20; ++type)
      if (type != 15) d.SetFolderPath(type, Path("out/" + name));
    return d;
  }

  // A file of the given size in a hot folder's input folder.
  GPathName InputFile(const std::string& hotFolder, const std::string& leaf, size_t size = 10) {
    WriteFile("in/" + hotFolder + "/" + leaf, std::string(size, 'x'));
    return Path("in/" + hotFolder + "/" + leaf);
  }

  // A service that registers: the application's synchronizer queues at once the requests that
  // bring it up to date.
  static void Register(const char* service, const char* instance, int port) {
    GQXCRunningService entry;
    entry.mProcessID = 1;
    entry.mCurrentPort = port;
    entry.mIPAddress = GString("127.0.0.1");
    GetRunningServices()->Set(GBuffer(service), GBuffer(instance), entry);
  }

  // The watchdog's push of the table in which a registered service's process listens on another
  // port: a new port alone registers nothing anew, so nothing is synchronized again.
  static void Relocate(const char* service, const char* instance, int port) {
    GQXCRunningServicesMap services = GetRunningServices()->GetServices();
    const GQXCServiceKey key{GBuffer(service), GBuffer(instance)};
    GQXCRunningService entry;
    ASSERT_TRUE(services.Lookup(key, entry)) << service;
    entry.mCurrentPort = port;
    services.Insert(key, entry);
    GetRunningServices()->Apply(services);
  }

  TestClock clock;
};

}  // namespace qxetest
