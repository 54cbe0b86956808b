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
    mStopping = false;
    mJobs[job] = job->GetSocket();
    mQueue.push_back(job);
    // A waiting thread takes it; each queued job beyond the waiting threads gets a new one.
    if (mIdleThreads >= static_cast<int>(mQueue.size())) {
      mQueued.notify_one();
      return;
    }
    ++mThreads;
  }
  try {
    GStartThread([](void* dispatcher) { static_cast<GQXCgSoapDispatcher*>(dispatcher)->Work(); }, this);
  } catch (const GException&) {
    {
      std::lock_guard<std::mutex> hold(mLock);
      --mThreads;
      for (auto queued = mQueue.begin(); queued != mQueue.end(); ++queued)
        if (*queued == job) {
          mQueue.erase(queued);
          break;
        }
    }
    Finish(job);
    throw;
  }
}

void GQXCgSoapDispatcher::Work() {
  std::unique_lock<std::mutex> hold(mLock);
  for (;;) {
    if (mQueue.empty() && !mStopping) {
      ++mIdleThreads;
      mQueued.wait_for(hold, std::chrono::seconds(kIdleThreadSeconds), [this] { return !mQueue.empty() || mStopping; });
      --mIdleThreads;
    }
    if (mQueue.empty()) break;
    GQXCgSoapConnection* job = mQueue.front();
    mQueue.pop_front();
    hold.unlock();
    Serve(job);
    hold.lock();
  }
  --mThreads;
  // Notified under the lock: the waiter may destroy the dispatcher as soon as it sees no thread
  // left, and this thread must not touch it after that.
  mFinished.notify_all();
}

void GQXCgSoapDispatcher::Serve(GQXCgSoapConnection* job) {
  bool kept = false;
  for (;;) {
    // Raises nothing: whatever serving the request raises ends the process there.
    GQXCgSoapWorker(*job);
    kept = job->TakeKept();
    if (!kept || !NextRequestCame(job)) break;
    job->ServeAgain();
  }
  if (kept && mKeeper) {
    {
      std::lock_guard<std::mutex> hold(mLock);
      mJobs.erase(job);
      mFinished.notify_all();
    }
    // The keeper owns the job from here; it deletes it itself when it cannot take it.
    if (mKeeper(job)) return;
    delete job;
    return;
  }
  Finish(job);
}

// The connection stays among the live jobs meanwhile, so that a shutdown ends the wait.
bool GQXCgSoapDispatcher::NextRequestCame(GQXCgSoapConnection* job) {
  {
    std::lock_guard<std::mutex> hold(mLock);
    // A request read ahead never makes the socket readable: it is served now, whatever the
    // load, or it would wait for an answer that the client has no reason to ask for again.
    if (job->HasReadAhead()) return mLingerAllowed;
    if (!mLingerAllowed || mLingerMilliseconds <= 0 || static_cast<int>(mJobs.size()) >= mLingerBelow) return false;
    mLingering.insert(job);
  }
  // Readable with nothing to read: the client closed it, and the keeper finds that out.
  bool came = GQXCServerSocket::WaitReadable(job->GetSocket(), mLingerMilliseconds) == 1 &&
              GQXCServerSocket::Available(job->GetSocket()) > 0;
  std::lock_guard<std::mutex> hold(mLock);
  mLingering.erase(job);
  return came && mLingerAllowed;
}

void GQXCgSoapDispatcher::AllowLinger(bool allowed) {
  std::lock_guard<std::mutex> hold(mLock);
  mLingerAllowed = allowed;
  // The job is not deleted while it is listed, so its socket is still its own.
  if (!allowed)
    for (GQXCgSoapConnection* job : mLingering) GQXCServerSocket::Shutdown(job->GetSocket());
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
  mFinished.notify_all();
}

void GQXCgSoapDispatcher::ShutdownAndWait() {
  std::unique_lock<std::mutex> hold(mLock);
  for (const auto& entry : mJobs)
    if (entry.second >= 0) GQXCServerSocket::Shutdown(entry.second);
  mFinished.wait(hold, [this] { return mJobs.empty(); });
  mStopping = true;
  mQueued.notify_all();
  mFinished.wait(hold, [this] { return mThreads == 0; });
}

int GQXCgSoapDispatcher::Count() const {
  std::lock_guard<std::mutex> hold(mLock);
  return static_cast<int>(mJobs.size());
}
