// The two locators: the client that asks the watchdog over SOAP, and the one that answers from
// the settings and session preference stores.
#include <string>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "ServerTestSupport.h"
#include "base/encoding/GEncoding.h"
#include "base/holder/GRangeList.h"
#include "base/path/GPathName.h"
#include "base/prefs/GMemoryPrefsStore.h"
#include "base/prefs/GPrefsFile.h"
#include "soap/frame/GQXCPrefsServiceLocator.h"
#include "soap/frame/GQXCSoapServiceLocator.h"
#include "soap/frame/GQXCgSoapException.h"
#include "soap/frame/testing/GQXCFakeWatchdog.h"
#include "testing/FreePort.h"
#include "testing/TempFolder.h"

namespace {

std::string RangeText(const GRangeList& range) {
  GString text;
  range.Format(text);
  return Utf8(text);
}

GQXCSoapServiceLocator ClientFor(int watchdogPort) {
  return GQXCSoapServiceLocator(GBuffer("WatchDog"), GString("127.0.0.1"), watchdogPort);
}

// Follows one instance through its life: ask where to listen, report the port taken, announce
// start and stop, then ask where to connect.
TEST(SoapServiceLocator, AsksTheWatchdogOneCallPerOperation) {
  GQXCFakeWatchdog watchdog;
  ASSERT_GT(watchdog.GetPort(), 0);
  watchdog.SetLocation("LibProcessor", "p2", "127.0.0.1", 51105, "51100-51199");
  GQXCSoapServiceLocator locator = ClientFor(watchdog.GetPort());

  GString address;
  int port = 0;
  GRangeList range;
  locator.GetPossibleListenLocations(GBuffer("LibProcessor"), GBuffer("p2"), address, port, range);
  EXPECT_EQ("127.0.0.1", Utf8(address));
  EXPECT_EQ(51105, port);
  EXPECT_EQ("51100-51199", RangeText(range));

  // Reports 51107 rather than the configured 51105, so the connect answer further down shows which
  // of the two the watchdog hands out.
  locator.SetListenLocation(GBuffer("LibProcessor"), GBuffer("p2"), GString("127.0.0.1"), 51107, 4242);
  locator.ServiceStarted(GBuffer("LibProcessor"), GBuffer("p2"), 51107);
  locator.ServiceStopped(GBuffer("LibProcessor"), GBuffer("p2"));
  const std::vector<GQXCFakeWatchdog::Report> reports = watchdog.GetReports();
  // Must stop the test on a wrong count, since the lines below index the reports. The earlier
  // question about listening is not among the three.
  ASSERT_EQ(3u, reports.size());
  EXPECT_EQ("SetListenLocation", reports[0].operation);
  EXPECT_EQ("p2", reports[0].instanceID);
  EXPECT_EQ(51107, reports[0].port);
  EXPECT_EQ(4242, reports[0].processID);
  EXPECT_EQ("ServiceStarted", reports[1].operation);
  EXPECT_EQ(51107, reports[1].port);
  EXPECT_EQ("ServiceStopped", reports[2].operation);

  locator.GetConnectLocation(GBuffer("LibProcessor"), GBuffer("p2"), address, port);
  EXPECT_EQ("127.0.0.1", Utf8(address));
  // The reported port, not the 51105 set at the start.
  EXPECT_EQ(51107, port);
  EXPECT_EQ(1, watchdog.CountCalls("GetConnectLocation"));
}

// The locator already holds the address and port of the service named in its constructor, so it
// answers for that name itself, whatever the instance.
TEST(SoapServiceLocator, TheWatchdogsOwnPlaceIsAnsweredWithoutACall) {
  GQXCFakeWatchdog watchdog;
  GQXCSoapServiceLocator locator = ClientFor(watchdog.GetPort());
  for (const char* instance : {"", "p1", "anything"}) {
    GString address;
    int port = 0;
    locator.GetConnectLocation(GBuffer("WatchDog"), GBuffer(instance), address, port);
    EXPECT_EQ("127.0.0.1", Utf8(address));
    EXPECT_EQ(watchdog.GetPort(), port);
  }
  // The zero count is what proves this: the right address alone could also have come from a call.
  EXPECT_EQ(0, watchdog.CountCalls("GetConnectLocation"));
}

// Runs the same checks against two kinds of failure: a port where nobody listens, and a watchdog
// that is reached but set to fail. The two questions must swallow the error and answer nothing,
// while reporting a place or a start must raise.
TEST(SoapServiceLocator, FailuresAnswerNothingOrRaiseAsEachOperationSays) {
  DebugRecorder debug;
  GQXCFakeWatchdog failing;
  failing.SetFailing(true);
  const int unreachable = FreePort();
  for (int port : {unreachable, failing.GetPort()}) {
    GQXCSoapServiceLocator locator = ClientFor(port);
    // The address, port and range start with values other than the expected ones, so the checks
    // show that a failed call resets them and does not merely leave them alone.
    GString address("x");
    int answeredPort = 0;
    GRangeList range(GString("1-3"));
    locator.GetPossibleListenLocations(GBuffer("Engine"), GBuffer(), address, answeredPort, range);
    EXPECT_TRUE(address.IsEmpty());
    EXPECT_EQ(-1, answeredPort);
    EXPECT_EQ(0, range.RangeCount());

    address = GString("x");
    locator.GetConnectLocation(GBuffer("Engine"), GBuffer(), address, answeredPort);
    EXPECT_TRUE(address.IsEmpty());
    EXPECT_EQ(-1, answeredPort);

    EXPECT_THROW(locator.SetListenLocation(GBuffer("Engine"), GBuffer(), GString("127.0.0.1"), 50003, 1),
                 GQXCgSoapException);
    EXPECT_THROW(locator.ServiceStarted(GBuffer("Engine"), GBuffer(), 50003), GQXCgSoapException);
    // A failed stop notice is the one report that must not raise.
    EXPECT_NO_THROW(locator.ServiceStopped(GBuffer("Engine"), GBuffer()));
  }
  // The swallowed failures must still leave a trace. The recorder is created before the calls so
  // that it sees them, and the lines are searched as substrings, so text around them does not
  // matter.
  const std::string trace = debug.All();
  for (const char* line :
       {"GQXCSoapServiceLocator::GetPossibleListenLocations failed.", "GQXCSoapServiceLocator::GetConnectLocation failed",
        "GQXCSoapServiceLocator::SetListenLocation failed.", "GQXCSoapServiceLocator::ServiceStarted failed."})
    EXPECT_NE(std::string::npos, trace.find(line)) << line;
}

// Each test gets a new fixture, so nothing stored by one test is seen by the next.
class PrefsServiceLocatorTest : public ::testing::Test {
 protected:
  std::string Setting(const std::string& key) { return Utf8(settings.GetValue(group, GBuffer(key.c_str()))); }
  void Set(GPrefsStore& store, const std::string& key, const char* value) {
    store.SetValue(group, GBuffer(key.c_str()), GString(value));
  }

  // Both stores are declared before the locator, which is given their addresses: they are built
  // first and destroyed after it.
  GMemoryPrefsStore settings;
  GMemoryPrefsStore session;
  GQXCPrefsServiceLocator locator{&settings, &session};
  const GBuffer group{"ServiceLocations"};
};

// A key is the service, the part as given, and then, only when there is an instance, one more
// blank and the instance. So " PortNumberProxy " with "p1" gives two blanks before p1, and "
// IPAddressProxy " without an instance ends in a blank. Trimming either would look up a different
// key.
TEST_F(PrefsServiceLocatorTest, KeysKeepTheirBlanks) {
  const struct {
    const char* service;
    const char* part;
    const char* instance;
    const char* key;
  } cases[] = {
      {"Engine", " IPAddress", "", "Engine IPAddress"},
      {"Engine", " IPAddressProxy ", "", "Engine IPAddressProxy "},
      {"LibProcessor", " IPAddress", "p1", "LibProcessor IPAddress p1"},
      {"LibProcessor", " PortNumberProxy ", "p1", "LibProcessor PortNumberProxy  p1"},
  };
  for (const auto& each : cases) {
    const GBuffer key = GQXCPrefsServiceLocator::MakeKey(GBuffer(each.service), each.part, GBuffer(each.instance));
    // Built from the length, so a blank at the end takes part in the comparison.
    EXPECT_EQ(each.key, std::string(key.Data(), key.Length()));
  }
}

// Address and range are judged separately: the first call fills in the missing address but keeps
// the range 50150-50160, and the second finds both present and changes neither.
TEST_F(PrefsServiceLocatorTest, DefaultsNeverReplaceWhatIsThere) {
  Set(settings, "Monitor PortRange", "50150-50160");
  locator.AddPossibleListenLocation(GBuffer("Monitor"), GBuffer(), GString("127.0.0.1"), GRangeList(GString("50100-50200")));
  EXPECT_EQ("127.0.0.1", Setting("Monitor IPAddress"));
  EXPECT_EQ("50150-50160", Setting("Monitor PortRange"));
  locator.AddPossibleListenLocation(GBuffer("Monitor"), GBuffer(), GString("10.0.0.1"), GRangeList(GString("1-2")));
  EXPECT_EQ("127.0.0.1", Setting("Monitor IPAddress"));

  GString address;
  int port = -1;
  GRangeList range;
  locator.GetPossibleListenLocations(GBuffer("Monitor"), GBuffer(), address, port, range);
  EXPECT_EQ("127.0.0.1", Utf8(address));
  // No port number is stored, which gives 0 and not the -1 the variable started with.
  EXPECT_EQ(0, port);
  EXPECT_EQ("50150-50160", RangeText(range));
}

// The fallback works key by key: p2 has no address of its own and takes the service's, but its own
// range 51200-51299 wins over 51000-51100.
TEST_F(PrefsServiceLocatorTest, AnInstanceFallsBackToTheBareServiceName) {
  Set(settings, "LibProcessor IPAddress", "127.0.0.1");
  Set(settings, "LibProcessor PortRange", "51000-51100");
  Set(settings, "LibProcessor PortRange p2", "51200-51299");
  GString address;
  int port = -1;
  GRangeList range;
  locator.GetPossibleListenLocations(GBuffer("LibProcessor"), GBuffer("p2"), address, port, range);
  EXPECT_EQ("127.0.0.1", Utf8(address));
  EXPECT_EQ("51200-51299", RangeText(range));
}

TEST_F(PrefsServiceLocatorTest, TheReportedPlaceComesBackUnlessAProxyIsSetInFull) {
  locator.SetListenLocation(GBuffer("Engine"), GBuffer(), GString("127.0.0.1"), 50003, 99);
  // The report goes to the session store, as text, under the same group name as the settings.
  EXPECT_EQ("50003", Utf8(session.GetValue(group, GBuffer("Engine PortNumber"))));
  GString address;
  int port = -1;
  GRangeList range;
  locator.GetPossibleListenLocations(GBuffer("Engine"), GBuffer(), address, port, range);
  // The reported port becomes the start port of the next question about listening.
  EXPECT_EQ(50003, port);
  locator.GetConnectLocation(GBuffer("Engine"), GBuffer(), address, port);
  EXPECT_EQ("127.0.0.1", Utf8(address));
  EXPECT_EQ(50003, port);

  Set(settings, "Engine IPAddressProxy ", "10.1.1.1");
  locator.GetConnectLocation(GBuffer("Engine"), GBuffer(), address, port);
  EXPECT_EQ("127.0.0.1", Utf8(address));
  EXPECT_EQ(50003, port);
  // Now that both halves are set, the proxy replaces the reported address and port together.
  Set(settings, "Engine PortNumberProxy ", "60000");
  locator.GetConnectLocation(GBuffer("Engine"), GBuffer(), address, port);
  EXPECT_EQ("10.1.1.1", Utf8(address));
  EXPECT_EQ(60000, port);

  // A service without entries gives an empty address and port 0, overwriting the 60000 left from
  // the call before. The SOAP locator answers -1 when it fails.
  locator.GetConnectLocation(GBuffer("Logger"), GBuffer(), address, port);
  EXPECT_TRUE(address.IsEmpty());
  EXPECT_EQ(0, port);
}

// The inner block ends the locator and its session store before the file is opened again, so the
// value read back must have come from the file.
TEST(PrefsServiceLocatorFile, SetListenLocationSavesTheSessionFile) {
  TempFolder folder("qx-locator");
  const std::string file = folder.File("WatchdogSessionInfo.sprefs");
  {
    GMemoryPrefsStore settings;
    GPrefsFile session(GPathName(file.c_str()), GEncoding::GetUnicode());
    GQXCPrefsServiceLocator locator(&settings, &session);
    locator.SetListenLocation(GBuffer("Logger"), GBuffer(), GString("127.0.0.1"), 50401, 7);
  }
  GPrefsFile reread(GPathName(file.c_str()), GEncoding::GetUnicode());
  EXPECT_EQ("50401", Utf8(reread.GetValue(GBuffer("ServiceLocations"), GBuffer("Logger PortNumber"))));
}

}  // namespace
