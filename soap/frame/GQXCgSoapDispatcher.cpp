#include "soap/frame/GQXCgSoapDispatcher.h"

#include <stdsoap2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "base/error/GException.h"
#include "base/string/GString.h"
#include "base/thread/GStartThread.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCProductName.h"
#include "soap/frame/GQXCServerSocket.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXCgSoapConnection.h"

namespace {

[[noreturn]] void CrashProcess(const GString& text) {
  // Level 0: the line is written whenever the debug stream has a sink at all.
  GQXCDebugOutput::WriteAt(0, text);
  std::fflush(nullptr);
  // Other threads still run: no static destructors, the watchdog starts the process afresh.
  std::_Exit(1);
}

}  // namespace

void GQXCgSoapWorker(GQXCgSoapConnection& job) {
  if (job.GetSocket() < 0) {
    GString line("GQXCgSoapServer::GQXCgSoapWorker: ");
    line += GString(job.GetSocket());
    line += GString(" is not a valid socket. \n");
    GQXCDebugOutput::Write(line);
    return;
  }
  int result = SOAP_OK;
  try {
    result = job.Serve();
  } catch (const GException& exception) {
    GString line(GQXCProductFullName());
    line += GString(" Thread crashing! ");
    GString description;
    exception.GetDescription(description);
    line += description;
    line += GString("\n");
    CrashProcess(line);
  } catch (const std::exception& exception) {
    GString line(GQXCProductFullName());
    line += GString(" Thread crashing! ");
    line += GString::FromUTF8(exception.what());
    line += GString("\n");
    CrashProcess(line);
  } catch (...) {
    GString line(GQXCProductFullName());
    line += GString("Thread crashing!\n");
    CrashProcess(line);
  }
  if (result != SOAP_OK) {
    GString line("GQXCgSoapServer::GQXCgSoapWorker (");
    line += GString(job.GetSocket());
    line += GString("):");
    line += GQXCSoapText::FaultText(job.GetContext());
    line += GString("\n");
    GQXCDebugOutput::Write(line);
  }
}

GQXCgSoapDispatcher::~GQXCgSoapDispatcher() { ShutdownAndWait(); }

void GQXCgSoapDispatcher::Dispatch(GQXCgSoapConnection* job) {
  {
    std::lock_guard<std::mutex> hold(mLock);
    mJobs[job] = job->GetSocket();
    // A waiting thread takes it; one waits for each connection handed over and not yet taken.
    if (mIdle > static_cast<int>(mHanded.size())) {
      mHanded.push_back(job);
      mHandedChanged.notify_one();
      return;
    }
    ++mThreads;
  }
  struct Start {
    GQXCgSoapDispatcher* dispatcher;
    GQXCgSoapConnection* job;
  };
  auto* start = new Start{this, job};
  try {
    GStartThread(
        [](void* argument) {
          const Start started = *static_cast<Start*>(argument);
          delete static_cast<Start*>(argument);
          started.dispatcher->Run(started.job);
        },
        start);
  } catch (const GException&) {
    delete start;
    {
      std::lock_guard<std::mutex> hold(mLock);
      --mThreads;
    }
    Finish(job);
    throw;
  }
}

void GQXCgSoapDispatcher::Run(GQXCgSoapConnection* job) {
  for (;;) {
    Serve(job);
    std::unique_lock<std::mutex> hold(mLock);
    ++mIdle;
    const bool handed = mHandedChanged.wait_for(hold, std::chrono::milliseconds(kIdleThreadMilliseconds),
                                                [this] { return !mHanded.empty() || mEnding; });
    --mIdle;
    if (!handed || mHanded.empty()) {
      --mThreads;
      // Notified under the lock, as in Finish: the waiter may destroy the dispatcher at once.
      mFinished.notify_all();
      return;
    }
    job = mHanded.front();
    mHanded.pop_front();
  }
}

void GQXCgSoapDispatcher::Serve(GQXCgSoapConnection* job) {
  try {
    GQXCgSoapWorker(*job);
  } catch (const GException&) {
  }
  // Handed back while it is still counted here, so that ShutdownAndWait cannot miss it.
  if (job->WantsToBeKept() && mKeeper && mKeeper(job)) {
    std::lock_guard<std::mutex> hold(mLock);
    mJobs.erase(job);
    mFinished.notify_all();
    return;
  }
  Finish(job);
}

void GQXCgSoapDispatcher::Finish(GQXCgSoapConnection* job) {
  {
    // Once the job closes its socket the number may belong to another file at once.
    std::lock_guard<std::mutex> hold(mLock);
    mJobs[job] = -1;
  }
  delete job;
  std::lock_guard<std::mutex> hold(mLock);
  mJobs.erase(job);
  // Notified under the lock: the waiter may destroy the dispatcher as soon as it sees the set
  // empty, and this thread must not touch it after that.
  mFinished.notify_all();
}

void GQXCgSoapDispatcher::ShutdownAndWait() {
  std::unique_lock<std::mutex> hold(mLock);
  for (const auto& entry : mJobs)
    if (entry.second >= 0) GQXCServerSocket::Shutdown(entry.second);
  mFinished.wait(hold, [this] { return mJobs.empty(); });
  // The waiting threads end too: none may outlive the dispatcher.
  mEnding = true;
  mHandedChanged.notify_all();
  mFinished.wait(hold, [this] { return mThreads == 0; });
  mEnding = false;
}

int GQXCgSoapDispatcher::Count() const {
  std::lock_guard<std::mutex> hold(mLock);
  return static_cast<int>(mJobs.size());
}

int GQXCgSoapDispatcher::IdleCount() const {
  std::lock_guard<std::mutex> hold(mLock);
  return mIdle;
}
