/*
 * Answers the watchdog's SOAP calls on a loopback port from a table the test fills, and keeps what
 * services report so that the test can wait for it. One thread accepts and serves a connection at
 * a time, while the test's thread reads and changes the same State under its lock. The service
 * operations that can be made to fail first pass through Call, which notes the call and decides on
 * failure; those that report something then go through Record, which wakes WaitForReport. The
 * destructor ends the loop through the stop flag and joins the thread.
 */
#include "soap/frame/testing/GQXCFakeWatchdog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "GQXCSoapWatchdogService.h"
#include "soap/wire/GQXCSoapWireTransport.h"

namespace {

struct Location {
  std::string address;
  int startPort = -1;
  std::string range;
};

using Key = std::pair<std::string, std::string>;

}  // namespace

// Shared by the test's thread and the serving thread; lock guards the maps, the vectors and
// failing, while stop is atomic because the loop reads it without the lock.
struct GQXCFakeWatchdog::State {
  mutable std::mutex lock;
  mutable std::condition_variable changed;
  std::map<Key, Location> locations;
  std::map<Key, std::pair<std::string, int>> listening;
  std::vector<Report> reports;
  std::vector<std::string> calls;
  bool failing = false;
  std::atomic<bool> stop{false};
  int port = -1;
  std::thread thread;

  // The call is noted before failing is looked at, so CountCalls also counts refused calls. It
  // takes the non-recursive lock itself, so handlers must call it before they lock.
  int Call(const char* operation) {
    std::lock_guard<std::mutex> hold(lock);
    calls.push_back(operation);
    return failing ? SOAP_FAULT : SOAP_OK;
  }
  void Record(Report report) {
    std::lock_guard<std::mutex> hold(lock);
    // The maps are filled before the report is moved from below. A later report for the same pair
    // replaces the earlier place, and ServiceStopped leaves it in.
    if (report.operation == "SetListenLocation")
      listening[Key(report.serviceName, report.instanceID)] = std::make_pair(report.address, report.port);
    reports.push_back(std::move(report));
    changed.notify_all();
  }
};

namespace {

class Service : public GQXCSoap::WatchdogService {
 public:
  explicit Service(GQXCFakeWatchdog::State* state) : mState(state) {}

  int GetPossibleListenLocations(const std::string& name, const std::string& id,
                                 GQXCSoap::GQXWgSoapGetPossibleListenLocations& out) override {
    if (mState->Call("GetPossibleListenLocations") != SOAP_OK) return Fail();
    std::lock_guard<std::mutex> hold(mState->lock);
    auto found = mState->locations.find(Key(name, id));
    // The exact pair wins; this second lookup no longer depends on the caller's id. If it finds
    // nothing too, the answer is a success with port -1, not a fault.
    if (found == mState->locations.end()) found = mState->locations.find(Key(name, ""));
    if (found == mState->locations.end()) {
      out.mIPAddress.clear();
      out.mPortNumber = -1;
      out.mPortNumberRange.clear();
      return SOAP_OK;
    }
    out.mIPAddress = found->second.address;
    out.mPortNumber = found->second.startPort;
    out.mPortNumberRange = found->second.range;
    return SOAP_OK;
  }
  int SetListenLocation(const std::string& name, const std::string& id, const std::string& address, int port,
                        int processID, int&) override {
    if (mState->Call("SetListenLocation") != SOAP_OK) return Fail();
    mState->Record({"SetListenLocation", name, id, address, port, processID});
    return SOAP_OK;
  }
  int GetConnectLocation(const std::string& name, const std::string& id,
                         GQXCSoap::GQXWgSoapGetConnectLocation& out) override {
    if (mState->Call("GetConnectLocation") != SOAP_OK) return Fail();
    std::lock_guard<std::mutex> hold(mState->lock);
    // Only the exact pair counts here, without the fallback of GetPossibleListenLocations: a place
    // set by the test is not returned until SetListenLocation has reported one.
    auto found = mState->listening.find(Key(name, id));
    out.mIPAddress = found == mState->listening.end() ? std::string() : found->second.first;
    out.mPortNumber = found == mState->listening.end() ? -1 : found->second.second;
    return SOAP_OK;
  }
  int ServiceStarted(const std::string& name, const std::string& id, int port, int&) override {
    if (mState->Call("ServiceStarted") != SOAP_OK) return Fail();
    mState->Record({"ServiceStarted", name, id, std::string(), port, 0});
    return SOAP_OK;
  }
  int ServiceStopped(const std::string& name, const std::string& id, int&) override {
    if (mState->Call("ServiceStopped") != SOAP_OK) return Fail();
    mState->Record({"ServiceStopped", name, id, std::string(), 0, 0});
    return SOAP_OK;
  }
  // Bypasses Call, so it succeeds even while failing is set and does not show up in CountCalls.
  int Ping(GQXCSoap::GQXCgSoapControlEnum& pong) override {
    pong = GQXCSoap::eGQXCgSoapControl_Pong;
    return SOAP_OK;
  }

 private:
  int Fail() { return soap_receiverfault("The fake watchdog fails on purpose", nullptr); }

  GQXCFakeWatchdog::State* mState;
};

// The shared pointers keep both objects alive while the thread runs, which matters because Service
// holds only a raw pointer to the state.
void Serve(std::shared_ptr<GQXCFakeWatchdog::State> state, std::shared_ptr<Service> service) {
  while (!state->stop) {
    // A timed-out accept gives no valid socket, and going round again is what gets stop checked.
    if (!soap_valid_socket(service->accept())) continue;
    service->serve();
    service->destroy();
    soap_force_closesock(service.get());
  }
}

}  // namespace

GQXCFakeWatchdog::GQXCFakeWatchdog(int port) : mState(std::make_shared<State>()) {
  auto service = std::make_shared<Service>(mState.get());
  GQXCSoapWireTransport::PrepareServer(service.get());
  service->accept_timeout = -100000;  // 100 ms: the loop notices the end of the test soon
  mState->port = GQXCSoapWireTransport::BindLoopback(service.get(), port, 100);
  // Without a bound port no thread starts, and GetPort returns the value BindLoopback gave.
  if (mState->port > 0) mState->thread = std::thread(Serve, mState, service);
}

GQXCFakeWatchdog::~GQXCFakeWatchdog() {
  mState->stop = true;
  // Destroying a joinable std::thread would terminate the process; a request being served is
  // finished first.
  if (mState->thread.joinable()) mState->thread.join();
}

int GQXCFakeWatchdog::GetPort() const { return mState->port; }

void GQXCFakeWatchdog::SetLocation(const std::string& serviceName, const std::string& instanceID,
                                   const std::string& address, int startPort, const std::string& range) {
  std::lock_guard<std::mutex> hold(mState->lock);
  mState->locations[Key(serviceName, instanceID)] = Location{address, startPort, range};
}

void GQXCFakeWatchdog::SetFailing(bool failing) {
  std::lock_guard<std::mutex> hold(mState->lock);
  mState->failing = failing;
}

std::vector<GQXCFakeWatchdog::Report> GQXCFakeWatchdog::GetReports() const {
  std::lock_guard<std::mutex> hold(mState->lock);
  return mState->reports;
}

// Reports that arrived before the call count too, so it may return at once. The earliest match is
// copied out, again on a repeated call; on a timeout report stays untouched.
bool GQXCFakeWatchdog::WaitForReport(const std::string& operation, const std::string& serviceName,
                                     const std::string& instanceID, Report& report, int timeoutMilliseconds) const {
  std::unique_lock<std::mutex> hold(mState->lock);
  auto find = [&] {
    for (const Report& each : mState->reports)
      if (each.operation == operation && each.serviceName == serviceName && each.instanceID == instanceID) {
        report = each;
        return true;
      }
    return false;
  };
  return mState->changed.wait_for(hold, std::chrono::milliseconds(timeoutMilliseconds), find);
}

int GQXCFakeWatchdog::CountCalls(const std::string& operation) const {
  std::lock_guard<std::mutex> hold(mState->lock);
  int count = 0;
  for (const std::string& call : mState->calls)
    if (call == operation) ++count;
  return count;
}
