// A process's SOAP server under its main loop: Ping is answered while the main thread holds the
// process lock in a long tick; an operation that needs the process's state waits for the lock.
// The long tick lasts until the client's second request has reached the server, so no timing
// decides the outcome.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "GQXCSoapLoggerService.h"
#include "base/holder/GRangeList.h"
#include "base/thread/GCriticalSectionLock.h"
#include "server/GQXCMainLoop.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCgSoapServer.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"
#include "testing/FreePort.h"

namespace {

std::atomic<bool> gTickHoldsLock{false};
// Set by the served operation just before it asks for the process lock.
std::atomic<bool> gSupportAsked{false};

// Polls until the flag is set; false after ten seconds.
bool WaitFor(const std::atomic<bool>& flag) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!flag) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class Logger : public GQXCSoap::LoggerService {
 public:
  // Constant answer: no lock.
  int Ping(GQXCSoap::GQXCgSoapControlEnum& pong) override {
    pong = GQXCSoap::eGQXCgSoapControl_Pong;
    return SOAP_OK;
  }
  // Read from the process's state at once, under the process lock.
  int GetSupportInfo(std::string& text) override {
    gSupportAsked = true;
    GCriticalSectionLock hold(GetProcessCriticalSection());
    text = gTickHoldsLock ? "inside the tick" : "between ticks";
    return SOAP_OK;
  }
};

class OneRangeLocator : public GQXCServiceLocator {
 public:
  void GetPossibleListenLocations(const GBuffer&, const GBuffer&, GString& address, int& port,
                                  GRangeList& range) override {
    port = FreePort();
    address = GString("127.0.0.1");
    range.Clear();
    range.AddValue(port);
  }
  void SetListenLocation(const GBuffer&, const GBuffer&, const GString&, int port, int) override { mPort = port; }
  void GetConnectLocation(const GBuffer&, const GBuffer&, GString& address, int& port) override {
    address = GString();
    port = -1;
  }
  std::atomic<int> mPort{-1};
};

class LongTickLoop : public GQXCMainLoop {
 public:
  LongTickLoop() { SetTickSleep(2); }
  void Tick() override {
    if (++mTicks != 2) return;
    gSupportAsked = false;
    gTickHoldsLock = true;
    WaitFor(gSupportAsked);
    gTickHoldsLock = false;
    RequestQuit();
  }
  int mTicks = 0;
};

GQXLogProxy* Proxy(int port) {
  auto* proxy = new GQXLogProxy;
  proxy->SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
  return proxy;
}

TEST(ServedDuringTick, PingIsAnsweredWhileTheMainThreadHoldsTheLock) {
  auto* locator = new OneRangeLocator;
  SetServiceLocator(locator);
  LongTickLoop loop;
  loop.AddServer(new GQXCgSoapServer<Logger>(GBuffer("Logger"), GBuffer()));

  bool pingedInsideTick = false;
  std::string support;
  std::thread client([&] {
    if (!WaitFor(gTickHoldsLock)) return;
    std::unique_ptr<GQXLogProxy> ping(Proxy(locator->mPort));
    GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
    pingedInsideTick = ping->Ping(pong) == SOAP_OK && pong == GQXCSoap::eGQXCgSoapControl_Pong && gTickHoldsLock;
    std::unique_ptr<GQXLogProxy> state(Proxy(locator->mPort));
    if (state->GetSupportInfo(support) != SOAP_OK) support = "failed";
  });
  loop.Run();
  client.join();
  SetServiceLocator(nullptr);

  EXPECT_TRUE(pingedInsideTick);
  EXPECT_EQ("between ticks", support);
}

}  // namespace
