#include "watchdog/PQXWPosixMain.h"

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "base/process/GProcess.h"
#include "base/startup/GLibraryStartup.h"
#include "server/GQXCPrivateFiles.h"
#include "server/GQXCWatchdogService.h"
#include "soap/frame/GQXCCentralLog.h"
#include "soap/frame/GQXCSoapException.h"
#include "watchdog/GQXWApplication.h"
#include "watchdog/GQXWGlobals.h"
#include "watchdog/GQXWProcessMonitor.h"
#include "watchdog/GQXWRunner.h"
#include "watchdog/PQXWPosixDesktopApp.h"

namespace {

PQXWPosixMain::Status gStatus;
int gCheckPoint = 1;
// The stop event: set by the stop control, which arrives as a signal, and never reset.
std::atomic<bool> gStopRequested{false};

void OnStopSignal(int) { PQXWPosixMain::SvcCtrlHandler(SIGTERM); }

// Holds the base library for the duration of a command word or of the service.
class LibraryScope {
 public:
  LibraryScope() : mStarted(GLibraryStartup()) {}
  ~LibraryScope() { GLibraryShutdown(); }
  LibraryScope(const LibraryScope&) = delete;
  LibraryScope& operator=(const LibraryScope&) = delete;
  bool IsStarted() const { return mStarted; }

 private:
  bool mStarted;
};

// The trace line keeps its established text, which support searches for, whatever the class is
// called here.
// Why a command word failed, in words: the service manager's numbers have no system text here.
std::string CommandFailureText(const GException& exception) {
  if (exception.GetCode() == PWin32SystemException::kCode) {
    switch (static_cast<const PWin32SystemException&>(exception).GetWin32Error()) {
      case 1073:
        return "the service is installed already";
      case 1060:
        return "the service is not installed";
      case 5:
        return "this account may not change the service (run it as root or with sudo)";
      case 123:
        return "the program's path cannot be named in a service unit";
      case 1057:
        return "the installing user's account cannot be told";
      case 1053:
        return "systemctl reported a failure";
      default:
        break;
    }
  }
  GString why;
  exception.GetDescription(why);
  if (why.IsEmpty()) return "error " + std::to_string(exception.GetCode());
  return reinterpret_cast<const char*>(why.ToUTF8().CStr());
}

// A command word is typed by an administrator, who sees no debug stream: what failed, on which
// unit, and why goes to standard error as well.
void TraceCommandFailure(const char* method, const char* word, const GException& exception) {
  GQXCDebugStream::Get() << "catch( GException& inException ) in PQXWWin32Main::" << method << "\n\t" << exception
                         << "\n";
  const GPathName unit = GQXCGetWatchdogUnitPath();
  std::string why = CommandFailureText(exception);
  const GPathName folder = unit.GetParent();
  // Where systemd is not installed (a root of its own without "etc/systemd/system"), the unit
  // has no folder to go to; installing makes none, as systemd would never read it there.
  if (!GFolderExists(folder))
    why = "the folder " + std::string(reinterpret_cast<const char*>(folder.GetNativePath().ToUTF8().CStr())) +
          " does not exist (" + why + ")";
  std::fprintf(stderr, "Watchdog error: \"%s\" failed for the service unit %s: %s\n", word,
               reinterpret_cast<const char*>(unit.GetNativePath().ToUTF8().CStr()), why.c_str());
  std::fflush(stderr);
}

// The service's runner: the watchdog's loop with the service's finished test.
class ServiceRunner : public GQXWRunner {
 public:
  bool IsFinished() override { return IsWatchdogServiceFinished(); }
};

void ReportSvcError(const GException& exception) {
  try {
    const int code = exception.GetCode();
    const int win32 = code == PWin32SystemException::kCode
                          ? static_cast<const PWin32SystemException&>(exception).GetWin32Error()
                          : PQXWPosixMain::kErrorServiceSpecific;
    gStatus.mServiceSpecificExitCode = code;
    PQXWPosixMain::ReportSvcStatus(PQXWPosixMain::kStopped, win32, 0);
  } catch (const GException&) {
  }
}

const char* StateName(int state) {
  switch (state) {
    case PQXWPosixMain::kStopped:
      return "stopped";
    case PQXWPosixMain::kStartPending:
      return "start pending";
    case PQXWPosixMain::kStopPending:
      return "stop pending";
    case PQXWPosixMain::kRunning:
      return "running";
    default:
      return "unknown";
  }
}

}  // namespace

bool PQXWPosixMain::SvcInstall() {
  LibraryScope library;
  if (!library.IsStarted()) return false;
  try {
    GPathName program;
    GGetApplicationPath(program);
    InstallWatchdogService(program);
    return true;
  } catch (const GException& e) {
    TraceCommandFailure("SvcInstall", "install", e);
  }
  return false;
}

bool PQXWPosixMain::SvcUninstall() {
  LibraryScope library;
  if (!library.IsStarted()) return false;
  try {
    UninstallWatchdogService();
    return true;
  } catch (const GException& e) {
    TraceCommandFailure("SvcUninstall", "uninstall", e);
  }
  return false;
}

bool PQXWPosixMain::SvcStartService(int argumentCount, const char* const* arguments) {
  LibraryScope library;
  if (!library.IsStarted()) return false;
  try {
    StartWatchdogService(argumentCount, arguments);
    return true;
  } catch (const GException& e) {
    TraceCommandFailure("SvcStartService", "startservice", e);
  }
  return false;
}

int PQXWPosixMain::SvcMain(int argumentCount, const char* const* arguments) {
  gStatus = Status();
  gCheckPoint = 1;
  gStopRequested = false;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGTERM, &action, nullptr) != 0) {
    gStatus.mServiceSpecificExitCode = 0;
    ReportSvcStatus(kStopped, GWin32ErrorFromErrno(errno), 0);
    return 1;
  }
  if (ReportSvcStatus(kStartPending, 0, 3000)) SvcRun(argumentCount, arguments);
  if (gStatus.mWin32ExitCode == 0) return 0;
  return gStatus.mServiceSpecificExitCode == GQXCSoapException::kCode ? kExitCannotServe : 1;
}

void PQXWPosixMain::SvcRun(int argumentCount, const char* const* arguments) {
  const bool started = GLibraryStartup();
  if (started) {
    try {
      ReportSvcStatus(kRunning, 0, 0);
      if (StartWatchdogApplication(argumentCount, arguments)) {
        try {
          SetWatchdogRunner(new ServiceRunner());
          GetWatchdogRunner()->Run();
        } catch (const GException& e) {
          // The central log keeps why the service ended (a taken port names its holder), as the
          // desktop form's does; it is reached only until the application ends.
          GQXCCentralLog::LogException(e, GString("PQXWPosixMain::SvcRun"));
          SetWatchdogRunner(nullptr);
          EndWatchdogApplication();
          throw;
        } catch (...) {
          // The runner's end tells the monitors the watchdog quit, whatever stopped it.
          SetWatchdogRunner(nullptr);
          EndWatchdogApplication();
          throw;
        }
        SetWatchdogRunner(nullptr);
        EndWatchdogApplication();
      }
      gStatus.mServiceSpecificExitCode = 0;
      ReportSvcStatus(kStopped, 0, 0);
    } catch (const GException& e) {
      ReportStartFailure(e);
      ReportSvcError(e);
    } catch (const std::exception& e) {
      GQXCDebugStream::Get() << "PQXWPosixMain::SvcRun: " << e.what() << "\n";
    }
  }
  GLibraryShutdown();
  if (gStatus.mCurrentState != kStopped) {
    gStatus.mServiceSpecificExitCode = 0;
    ReportSvcStatus(kStopped, kErrorServiceSpecific, 0);
  }
}

void PQXWPosixMain::SvcCtrlHandler(int control) {
  // Only the stop control exists here; the main thread's finished test reports the stop pending
  // state, because a signal handler may do no more than set a flag.
  if (control == SIGTERM) gStopRequested = true;
}

bool PQXWPosixMain::ReportSvcStatus(int state, int win32ExitCode, int waitHint) {
  gStatus.mCurrentState = state;
  gStatus.mWin32ExitCode = win32ExitCode;
  gStatus.mWaitHint = waitHint;
  gStatus.mControlsAccepted = state == kStartPending ? 0 : 1;
  if (state == kRunning || state == kStopped) {
    gStatus.mCheckPoint = 0;
  } else {
    gStatus.mCheckPoint = gCheckPoint++;
  }
  GQXCDebugStream::Get() << "Watchdog service " << StateName(state) << " (exit code " << win32ExitCode
                         << ", service code " << gStatus.mServiceSpecificExitCode << ")\n";
  // The journal keeps the standard error of a service: a stop with an error is seen there.
  if (state == kStopped && win32ExitCode != 0) {
    std::fprintf(stderr, "%s stopped with error %d (code %d)\n", kGQXCWatchdogServiceName, win32ExitCode,
                 gStatus.mServiceSpecificExitCode);
  }
  return true;
}

const PQXWPosixMain::Status& PQXWPosixMain::GetStatus() { return gStatus; }

bool PQXWPosixMain::IsStopRequested() { return gStopRequested; }

bool IsWatchdogServiceFinished() {
  GQXWProcessMonitor* monitor = GetProcessMonitor();
  if (monitor == nullptr) return true;
  if (monitor->IsFinished()) return true;
  if (monitor->IsQuitting()) return false;
  if (gStopRequested) {
    if (PQXWPosixMain::GetStatus().mCurrentState == PQXWPosixMain::kRunning) {
      PQXWPosixMain::ReportSvcStatus(PQXWPosixMain::kStopPending, 0, 0);
    }
    monitor->Quit();
  }
  return false;
}

int WatchdogMain(int argumentCount, const char* const* arguments) {
  GQXCKeepServerFilesPrivate();
  if (argumentCount == 2) {
    const char* word = arguments[1];
    if (std::strcmp(word, "install") == 0) return PQXWPosixMain::SvcInstall() ? 0 : 1;
    if (std::strcmp(word, "uninstall") == 0) return PQXWPosixMain::SvcUninstall() ? 0 : 1;
    if (std::strcmp(word, "startservice") == 0) {
      return PQXWPosixMain::SvcStartService(argumentCount, arguments) ? 0 : 1;
    }
  }
  // systemd names each run of a service it starts; any other start is the desktop form.
  const char* invocation = std::getenv("INVOCATION_ID");
  if (invocation != nullptr && invocation[0] != '\0') return PQXWPosixMain::SvcMain(argumentCount, arguments);
  return RunDesktopApp(argumentCount, arguments);
}
