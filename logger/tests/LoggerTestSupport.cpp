/*
 * Gives the logger tests a clock they can move, a SOAP service that poses as a monitor, and a
 * fixture that builds the process-wide state the logger works on. Requests reach the service on a
 * background thread, are converted from wire types and stored in a MonitorCalls record, which the
 * test thread shares through its mutex. A FakeMonitor enters itself in the running-services table
 * as it is constructed, so it has to be created after SetUp has installed that table. TearDown
 * undoes the steps of SetUp in reverse order.
 */
#include "LoggerTestSupport.h"

#include <unistd.h>

#include "GQXCSoapMonitorService.h"
#include "base/prefs/GPrefs.h"
#include "base/signal/GReceiver.h"
#include "base/signal/GSignal.h"
#include "base/string/GBuffer.h"
#include "base/thread/GCriticalSectionLock.h"
#include "logger/GQXLogSignals.h"
#include "server/GQXCMainLoop.h"
#include "soap/convert/GQXCDataStringConverters.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningService.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/wire/GQXCSoapWireTransport.h"

// Hands SetFields a second count that can pass 59: 10:00:00 advanced by 899 asks for second 899.
// Carrying the surplus into minutes and hours is left to SetFields.
void TestClock::Advance(int seconds) {
  std::lock_guard<std::mutex> hold(mLock);
  mNow.SetFields(mNow.GetDay(), mNow.GetMonth(), mNow.GetYear(), mNow.GetHour(), mNow.GetMinute(),
                 mNow.GetSecond() + seconds, true);
}

namespace {

class MonitorRecorder : public GQXCSoap::MonitorService {
 public:
  explicit MonitorRecorder(std::shared_ptr<MonitorCalls> calls) : mCalls(std::move(calls)) {}

  int AddLogs(std::vector<GQXCSoap::GQXCgSoapLogHistory> logs, int&) override {
    // Sized before the loop because the converter fills existing elements. The conversion runs
    // before the lock is taken, so the test thread waits only for the append.
    std::vector<GQXCLogHistory> entries(logs.size());
    for (size_t i = 0; i < logs.size(); ++i) SoapToLogHistory(logs[i], entries[i]);
    std::lock_guard<std::mutex> hold(mCalls->lock);
    mCalls->addLogs.push_back(entries);
    return SOAP_OK;
  }
  int RemoveLogs(std::vector<LONG64> ids, int&) override {
    std::lock_guard<std::mutex> hold(mCalls->lock);
    mCalls->removeLogs.emplace_back(ids.begin(), ids.end());
    return SOAP_OK;
  }
  int UpdateEvents(std::vector<GQXCSoap::GQXCgSoapLogMessage> events, int&) override {
    std::vector<GQXCLogMessage> converted(events.size());
    for (size_t i = 0; i < events.size(); ++i) SoapToLogMessage(events[i], converted[i]);
    std::lock_guard<std::mutex> hold(mCalls->lock);
    mCalls->updateEvents.push_back(converted);
    return SOAP_OK;
  }
  int NewEventsAvailable(int&) override {
    std::lock_guard<std::mutex> hold(mCalls->lock);
    ++mCalls->newEvents;
    return SOAP_OK;
  }
  int ReceiveLastSpecialEventsDate(const struct tm& date, int&) override {
    std::lock_guard<std::mutex> hold(mCalls->lock);
    mCalls->lastDates.push_back(SoapToDateTime(date));
    return SOAP_OK;
  }

 private:
  std::shared_ptr<MonitorCalls> mCalls;
};

class EventRecorder : public GReceiver<GQXCLogMessage> {
 public:
  // The subscription lasts as long as the object: made here, dropped in the destructor, so that
  // the signal does not reach a dead receiver.
  EventRecorder() { Subscribe(kGQXLogEventSignal); }
  ~EventRecorder() override { UnsubscribeAll(); }
  void Receive(int, GQXCLogMessage& event) override { mEvents.push_back(event); }
  std::vector<GQXCLogMessage> mEvents;
};

}  // namespace

struct FakeMonitor::Server {
  explicit Server(std::shared_ptr<MonitorCalls> calls) : service(std::move(calls)) {}
  MonitorRecorder service;
  std::atomic<bool> stop{false};
};

// The port is bound before the thread starts and before the table entry is written, so whoever
// finds the entry can already connect.
FakeMonitor::FakeMonitor(const std::string& instanceID)
    : mCalls(std::make_shared<MonitorCalls>()), mServer(std::make_shared<Server>(mCalls)) {
  GQXCSoapWireTransport::PrepareServer(&mServer->service);
  // gSOAP reads a negative timeout as microseconds, so accept() gives up after 100 ms and the loop
  // looks at the stop flag again. Without a timeout the join in the destructor could wait forever.
  mServer->service.accept_timeout = -100000;
  mPort = GQXCSoapWireTransport::BindLoopback(&mServer->service, 0, 100);
  // The thread captures its own shared pointer and not the FakeMonitor, so the service outlives
  // the loop that uses it.
  std::shared_ptr<Server> server = mServer;
  mThread = std::thread([server] {
    while (!server->stop) {
      // An accept that timed out ends here too, and leads straight back to the stop flag.
      if (!soap_valid_socket(server->service.accept())) continue;
      server->service.serve();
      // Frees what the request allocated, then closes the connection, so that the next accept
      // starts afresh.
      server->service.destroy();
      soap_force_closesock(&server->service);
    }
  });
  GQXCRunningService entry;
  entry.mProcessID = static_cast<int>(getpid());
  entry.mCurrentPort = mPort;
  entry.mIPAddress = GString("127.0.0.1");
  GCriticalSectionLock hold(GetProcessCriticalSection());
  GetRunningServices()->Set(GBuffer("Monitor"), GBuffer(instanceID.c_str()), entry);
}

// The flag must be set before the join; the thread notices it once the current accept or request
// has ended.
FakeMonitor::~FakeMonitor() {
  mServer->stop = true;
  mThread.join();
}

// Yields one number per call, in arrival order: a call with 100 entries and then one with 20 give
// {100, 20}.
std::vector<size_t> FakeMonitor::AddLogSizes() {
  std::lock_guard<std::mutex> hold(mCalls->lock);
  std::vector<size_t> sizes;
  for (const auto& call : mCalls->addLogs) sizes.push_back(call.size());
  return sizes;
}

struct LoggerTest::Recorder {
  EventRecorder events;
};

LoggerTest::LoggerTest() = default;
LoggerTest::~LoggerTest() = default;

void LoggerTest::SetUp() {
  ServerRootTest::SetUp();
  GQXLogClock::Install(&mClock);
  GPrefs::Initialize(GString("Quarrix Server/QuarrixServerLogger8"), GPrefs::kSystemFlag);
  CreateProxyManager();
  SetRunningServices(new GQXCRunningServices);
  SetActivationQueue(new GQXCActivationQueue(20));
  mRecorder.reset(new Recorder);
}

// The recorder goes first because its destructor still unsubscribes from the signal; the clock is
// taken out only after the parts that were set up on top of it.
void LoggerTest::TearDown() {
  mRecorder.reset();
  SetActivationQueue(nullptr);
  SetRunningServices(nullptr);
  DestroyProxyManager();
  GPrefs::Shutdown();
  GQXLogClock::Install(nullptr);
  ServerRootTest::TearDown();
}

std::vector<GQXCLogMessage> LoggerTest::RaisedEvents() const { return mRecorder->events.mEvents; }

// Start, end and entry date are all the given time, and the duration is a fixed 3 seconds, not
// their difference. The name "a" gives the output name "a.out".
GQXCLogHistory LoggerTest::Entry(const std::string& name, const GDateTime& end) {
  GQXCLogHistory entry;
  entry.mDatetime = end;
  entry.mInputFileName = GString::FromUTF8(name.c_str());
  entry.mOutputFileName = GString::FromUTF8((name + ".out").c_str());
  entry.mHotFolderName = GString("Hot");
  entry.mStartProcessing = end;
  entry.mEndProcessing = end;
  entry.mSecondsProcessing = 3;
  entry.mPreflightStatus = GQXCDataString(40720600);
  entry.mNrPages = 2;
  entry.mTitle = GString("T");
  entry.mMajorPDFVersion = 1;
  entry.mMinorPDFVersion = 4;
  return entry;
}
