/*
 * Starts one supervised program, or takes over one that already runs, and limits how often it may
 * be restarted. Both constructors end in Init, which reads the options and copies the restart
 * limits. Start counts the launches and refuses once the count is over the limit. IsRunning does
 * more than answer: it lowers that count when the period since the first restart has passed, so
 * the count falls back with time only if IsRunning is called. Failed Pings are counted apart from
 * this, and Start clears them.
 */
#include "watchdog/GQXWWatchedProcess.h"

#include <cmath>

#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningServices.h"
#include "watchdog/GQXWPreferences.h"

namespace {
constexpr int32_t kEventStartFailed = 40700010;
constexpr int32_t kEventPriorityFailed = 40700030;
constexpr int32_t kEventFileMissing = 40700032;

bool HasOption(const GTable<GString>& options, const char* word) {
  const GString wanted(word);
  for (const GString& option : options)
    if (option == wanted) return true;
  return false;
}

// Text for the log event only: arguments that contain spaces are not quoted. The launch itself
// gets the table.
GString JoinArguments(const GTable<GString>& args) {
  GString joined;
  for (int i = 0; i < args.Count(); ++i) {
    if (i > 0) joined += GString(" ");
    joined += args[i];
  }
  return joined;
}

// The file is there to be started: an empty or relative path counts as missing.
bool ExecutableExists(const GPathName& path) {
  if (path.IsEmpty() || path.IsRelative()) return false;
  return GSafeFileExists(path);
}

}  // namespace

GQXWWatchedProcess::GQXWWatchedProcess(const GBuffer& processName, int processNameStringID,
                                       const GBuffer& instanceID, const GPathName& executablePath,
                                       const GTable<GString>& args, const GTable<GString>& options)
    : mProcessName(processName),
      mProcessNameStringID(processNameStringID),
      mInstanceID(instanceID),
      mExecutablePath(executablePath),
      mProcessID(-1),
      mExternalProcess(new GExternalProcess) {
  Init(args, options);
}

// Takes over a process that already runs. Its launch is not counted, so the first Start made here
// is no restart yet.
GQXWWatchedProcess::GQXWWatchedProcess(const GBuffer& processName, int processNameStringID, const GBuffer& instanceID,
                                       const GPathName& executablePath, const GTable<GString>& args,
                                       const GTable<GString>& options, int processID, uint64_t startTime)
    : mProcessName(processName),
      mProcessNameStringID(processNameStringID),
      mInstanceID(instanceID),
      mExecutablePath(executablePath),
      mProcessID(processID),
      mExternalProcess(nullptr) {
  // The id was checked before; the check is made again once the process is held, so that an id
  // handed on in between is refused.
  mExternalProcess = new GExternalProcess(processID, executablePath, startTime);
  Init(args, options);
}

GQXWWatchedProcess::~GQXWWatchedProcess() { delete mExternalProcess; }

void GQXWWatchedProcess::Init(const GTable<GString>& args, const GTable<GString>& options) {
  mArgs.CopyFrom(args);
  mNumberOfStarts = 0;
  mFinished = false;
  mPriority = 0;
  mMaxNumberOfRestarts = ::GetMaxNumberOfRestarts();
  mResetRestartCountPeriod = ::GetResetRestartCountPeriod();
  mOptional = HasOption(options, "optional");
  mNeedsWatch = !HasOption(options, "notwatched");
  mPriority = PriorityFromOptions(options);
}

// The table's order decides when several words are given: LowPriority with HighPriority gives
// kLowPriority. With 0 Start does not touch the priority.
int GQXWWatchedProcess::PriorityFromOptions(const GTable<GString>& options) {
  static const struct {
    const char* word;
    int code;
  } kPriorities[] = {
      {"LowPriority", kLowPriority},   {"LowestPriority", kLowestPriority},
      {"AboveNormalPriority", kAboveNormalPriority}, {"HighPriority", kHighPriority},
      {"RealTimePriority", kRealTimePriority},       {"NormalPriority", kNormalPriority},
  };
  for (const auto& priority : kPriorities)
    if (HasOption(options, priority.word)) return priority.code;
  return 0;
}

void GQXWWatchedProcess::AddService(const GBuffer& serviceName) { mServices.Append(serviceName); }

// Takes effect at the next Start; a process already running does not see it.
void GQXWWatchedProcess::AddArgument(const GString& argument) { mArgs.Append(argument); }

// False only when the restarts are used up; a missing file or a failed launch still gives true.
// With a limit of 3 the count passes the test at 0, 1, 2 and 3, so four launches are tried and the
// next call is refused.
bool GQXWWatchedProcess::Start() {
  // A new process starts with a clean record of Pings.
  PingAnswered();
  mGivenUp = mNumberOfStarts > mMaxNumberOfRestarts;
  if (mGivenUp) return false;
  if (!ExecutableExists(mExecutablePath)) {
    if (!mOptional) {
      GQXCDataString event(kEventFileMissing);
      event.AddString(mExecutablePath.GetNativePath());
      GQXCLogSupport::Log(event);
    }
    // The count is not yet raised here, so a missing file uses up no restart.
    mProcessID = -1;
    mFinished = true;
    return true;
  }
  ++mNumberOfStarts;
  // The second start is the first restart; later ones leave the clock alone, so the period is not
  // prolonged by them.
  if (mNumberOfStarts == 2) mTimeSinceFirstRestart.Restart();
  bool started = false;
  try {
    started = mExternalProcess->Start(mExecutablePath, mArgs);
  } catch (const GException&) {
    started = false;
  }
  if (!started) {
    GQXCDataString event(kEventStartFailed);
    event.AddPathName(mExecutablePath);
    event.AddString(JoinArguments(mArgs));
    GQXCLogSupport::Log(event);
  } else if (mPriority != 0 && !mExternalProcess->SetPriority(mPriority)) {
    GQXCDataString event(kEventPriorityFailed);
    event.AddPathName(mExecutablePath);
    GQXCLogSupport::Log(event);
  }
  // Reached after a failed launch too: an unwatched program gets one attempt.
  if (!mNeedsWatch) mFinished = true;
  mProcessID = mExternalProcess->GetProcessID();
  return true;
}

bool GQXWWatchedProcess::IsRunning() {
  // A period of 10 ends after 600 seconds. The count falls to 1, not 0, as if only the first
  // launch had happened: with a limit of 3, three restarts are left.
  if (mTimeSinceFirstRestart.GetSeconds() > mResetRestartCountPeriod * 60.0) {
    mNumberOfStarts = 1;
    mTimeSinceFirstRestart.Reset();
  }
  return mExternalProcess->IsRunning();
}

bool GQXWWatchedProcess::Terminate() {
  if (!mExternalProcess->Kill()) return false;
  mFinished = true;
  return true;
}

// Unlike Terminate, leaves mFinished as it was.
bool GQXWWatchedProcess::Kill() { return mExternalProcess->Kill(); }

int GQXWWatchedProcess::CountFailedPing() {
  // Only the first failure in a row starts the clock, so it shows how long the Pings have been
  // failing.
  if (mFailedPings++ == 0) mFirstFailedPing.Restart();
  return mFailedPings;
}

void GQXWWatchedProcess::PingAnswered() {
  mFailedPings = 0;
  mFirstFailedPing.Reset();
}

void GQXWWatchedProcess::ResetStartCount() {
  mNumberOfStarts = 0;
  mTimeSinceFirstRestart.Reset();
  mGivenUp = false;
}

int GQXWWatchedProcess::GetMinutesUntilStartAllowed() const {
  // The clock runs from the first restart; without one it never lets the count fall back.
  if (mNumberOfStarts < 2) return -1;
  // Rounded up: with a period of 10 and 90 seconds gone, 510 seconds are left, which gives 9. At 0
  // the count itself still waits for IsRunning to lower it.
  const double seconds = mResetRestartCountPeriod * 60.0 - mTimeSinceFirstRestart.GetSeconds();
  return seconds <= 0.0 ? 0 : static_cast<int>(std::ceil(seconds / 60.0));
}

// True at once for a process without services, even when there is no table.
bool GQXWWatchedProcess::AreServicesRegistered() const {
  GQXCRunningServices* table = GetRunningServices();
  for (const GBuffer& service : mServices)
    if (table == nullptr || !table->Contains(service, mInstanceID)) return false;
  return true;
}
