// The callback service's life on the SOAP tool: its start once the watchdog answers, its stop, and
// the tick that lends the process lock out, runs one queued callback and delivers the parked
// notifications.
#include <algorithm>
#include <chrono>
#include <system_error>

#include "base/error/GException.h"
#include "base/signal/GLibrarySignals.h"
#include "base/thread/GCriticalSection.h"
#include "monitor/tools/GQXMTMonitorService.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTSoapListener.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCScheduler.h"
#include "soap/frame/GQXCgSoapServer.h"

namespace {

constexpr int kTickWindowMs = 10;
// What one tick spends on queued callbacks at most, so that the window repaints and takes input
// while a backlog (the pushes of a minute the monitor was stopped) is worked off.
constexpr int kTickBudgetMs = 100;
constexpr int kStartRetryMs = 10;
constexpr int kNoThreads = 40253;

void Line(GString text) {
  text += GString("\n");
  GQXCDebugOutput::Write(text);
}

void Describe(const GException& exception) {
  GString text;
  exception.GetDescription(text);
  Line(text);
}

}  // namespace

void GQXMTSOAPTool::StartServer() {
  if (mServerStarted || mStartupBits != 1) return;
  Line(GString("<< StartServer >>"));
  // Each question may wait for a hung watchdog; all of them together wait at most the limit, so
  // that the monitor's start never freezes for long.
  const int64_t deadline = Now() + kStartServerLimitMs;
  bool answered = false;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kStartRetryMs));
    const int64_t left = deadline - Now();
    if (left <= 0) break;
    const int seconds = static_cast<int>(std::max<int64_t>(1, left / 1000));
    bool loginItem = false;
    GString user;
    if (AskIsRunningAsLoginItem(std::min(seconds, 10), std::min(seconds, 20), loginItem, user)) {
      answered = true;
      break;
    }
  }
  if (!answered) {
    Line(GString("<< StartServer: don't start the server: watchdog isn't running>>"));
    return;
  }
  JoinThreads();
  if (mServerUsed) {
    const GBuffer id = GetInstanceID();
    mServer.reset();
    mServer.reset(new Server(GBuffer("Monitor"), id));
  }
  if (GQXMTSoapListener* listener = dynamic_cast<GQXMTSoapListener*>(GetServiceLocator())) listener->Prepare();
  mServerUsed = true;
  mServerStarted = true;
  if (!mTicking) {
    Subscribe(kRepeaterSignal);
    mTicking = true;
  }
  try {
    mStartThread = std::thread(&GQXMTSOAPTool::RunStart, this);
  } catch (const std::system_error&) {
    mServerStarted = false;
    throw GSimpleException(kNoThreads);
  }
}

void GQXMTSOAPTool::RunStart() {
  try {
    mServer->Start();
  } catch (const GException& exception) {
    mServerStarted = false;
    Line(GString("<< failed to start server (GQXMTSOAPTool) >>"));
    Describe(exception);
  }
}

bool GQXMTSOAPTool::StopServer() {
  if (!mServerStarted) return false;
  Line(GString("<< Stop server (GQXMTSOAPTool) >>"));
  // The start must be over before the stop begins: both work on the one server object.
  if (mStartThread.joinable()) mStartThread.join();
  if (mStopThread.joinable()) mStopThread.join();
  try {
    mStopThread = std::thread([this] {
      try {
        mServer->Stop();
      } catch (const GException& exception) {
        Line(GString("<< failed to stop server (GQXMTSOAPTool) >>"));
        Describe(exception);
      }
      mServerStarted = false;
    });
  } catch (const std::system_error&) {
    throw GSimpleException(kNoThreads);
  }
  if (mTicking) {
    Unsubscribe(kRepeaterSignal);
    mTicking = false;
  }
  return true;
}

void GQXMTSOAPTool::JoinThreads() {
  if (mStartThread.joinable()) mStartThread.join();
  if (mStopThread.joinable()) mStopThread.join();
}

void GQXMTSOAPTool::Receive(int number, GEmptyMessage&) {
  if (number != kRepeaterSignal) return;
  GCriticalSection& lock = GetGQXCGlobals().GetProcessLock();
  mNotifyAtOnce = false;
  lock.Leave();
  std::this_thread::sleep_for(std::chrono::milliseconds(kTickWindowMs));
  lock.Enter();
  mNotifyAtOnce = true;
  // Every callback that waits is applied now: one per tick left the views of a monitor that was
  // held up a minute behind the server for longer than that. Those queued meanwhile wait for the
  // next tick, so that a caller that never stops cannot keep the tick from ending.
  if (GQXCActivationQueue* queue = GetActivationQueue()) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTickBudgetMs);
    for (std::size_t waiting = queue->Count(); waiting > 0 && std::chrono::steady_clock::now() < end; --waiting)
      GQXCScheduler::HandlePendingRequest();
  }
  while (mParked.Count() > 0) {
    const std::pair<int, GQXMTToolBase*> parked = mParked.Last();
    mParked.RemoveAt(mParked.Count() - 1);
    parked.second->Notify(parked.first);
  }
}

void GQXMTSOAPTool::ParkNotification(int event, GQXMTToolBase* tool) { mParked.Append(std::make_pair(event, tool)); }

void GQXMTSOAPTool::ForgetNotifications(GQXMTToolBase* tool) {
  for (int i = mParked.Count() - 1; i >= 0; --i)
    if (mParked[i].second == tool) mParked.RemoveAt(i);
}
