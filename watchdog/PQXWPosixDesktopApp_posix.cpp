#include "watchdog/PQXWPosixDesktopApp.h"

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "base/error/GException.h"
#include "base/locale/GBuiltInString.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/process/GProcess.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/thread/GCriticalSection.h"
#include "base/thread/GCriticalSectionLock.h"
#include "base/string/GBuffer.h"
#include "soap/frame/GQXCCentralLog.h"
#include "soap/frame/GQXCSoapException.h"
#include "watchdog/GQXWApplication.h"
#include "watchdog/GQXWGlobals.h"
#include "watchdog/GQXWPreferences.h"
#include "watchdog/GQXWProcessMonitor.h"
#include "watchdog/PQXWTrayLink.h"

namespace {

const GBuiltInString kTrayTexts[] = {
    {40900000, "Open Corvane Quarrix Server"},
    {40900001, "Quit Quarrix Server processing engine"},
    {40900010, "Sending the new number of concurrent files to one or more UIs"},
};

const char kMonitorProgram[] = "QuarrixServer";
const char kTrayProgram[] = "QuarrixServerTray";
const char kTrayTip[] = "Quarrix Server";

// What the signals ask for, set by their handler and carried out by the loop on the main thread.
std::atomic<bool> gQuitSignalled{false};
std::atomic<bool> gSessionEnded{false};

void OnQuitSignal(int) { gQuitSignalled = true; }
void OnHangUp(int) { gSessionEnded = true; }

void InstallSignalHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnQuitSignal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = OnHangUp;
  sigaction(SIGHUP, &action, nullptr);
}

// What the desktop form has set up, so that its end undoes exactly that, once.
bool gLibraryStarted = false;
bool gApplicationStarted = false;

// The central log shows the location it has always shown for the tray form.
void LogTrayException(const GException& exception) {
  GQXCCentralLog::LogException(exception, GString("PQXWWin32DesktopApp"));
}

class ShutdownAtEnd {
 public:
  ShutdownAtEnd() = default;
  ~ShutdownAtEnd() { ShutdownWatchdogGlobals(); }
  ShutdownAtEnd(const ShutdownAtEnd&) = delete;
  ShutdownAtEnd& operator=(const ShutdownAtEnd&) = delete;
};

}  // namespace

PQXWPosixDesktopApp::PQXWPosixDesktopApp() = default;

// The icon goes with the runner: its program ends when its input closes.
PQXWPosixDesktopApp::~PQXWPosixDesktopApp() = default;

bool PQXWPosixDesktopApp::IsFinished() {
  // The loop asks under the process lock, once a pass: the signals are handled here, on the main
  // thread, as the window messages would be.
  if (gSessionEnded.exchange(false)) OnEndSession();
  if (gQuitSignalled.exchange(false)) QuitWatchdog();
  HandleTrayActions();
  return GQXWRunner::IsFinished();
}

void PQXWPosixDesktopApp::StartTray() {
  if (!PQXWTrayLink::HasDisplay()) return;
  try {
    const GString language = GetUserLanguage();
    if (!language.IsEmpty()) GLocalization::SetLanguage(language);
    GPathName program;
    GGetApplicationPath(program);
    program = program.GetParent();
    program.AppendString(GString(kTrayProgram));
    const auto utf8 = [](const GString& text) {
      const GBuffer bytes = text.ToUTF8();
      if (bytes.Data() == nullptr) return std::string();
      return std::string(bytes.Data(), strnlen(bytes.Data(), static_cast<size_t>(bytes.Length())));
    };
    auto tray = std::make_unique<PQXWTrayLink>();
    if (tray->Start(utf8(program.GetPathString()), kTrayTip, utf8(GLocalization::GetString(40900000)),
                    utf8(GLocalization::GetString(40900001)))) {
      mTray = std::move(tray);
    }
  } catch (const GException& e) {
    LogTrayException(e);
  }
}

void PQXWPosixDesktopApp::HandleTrayActions() {
  if (!mTray) return;
  for (const PQXWTrayLink::Action& action : mTray->TakeActions()) {
    if (action.kind == "mouse") OnTrayMessage(action.code);
    if (action.kind == "menu") OnMenuChoice(action.code);
  }
}

void PQXWPosixDesktopApp::OnTrayMessage(int mouseMessage) {
  if (mouseMessage == kLeftButtonDoubleClick) {
    LaunchMonitor();
  }
  // The right button's menu is the tray program's own; its choice comes to OnMenuChoice.
}

void PQXWPosixDesktopApp::OnMenuChoice(int itemID) {
  try {
    const GString language = GetUserLanguage();
    if (!language.IsEmpty()) GLocalization::SetLanguage(language);
  } catch (const GException& e) {
    LogTrayException(e);
  }
  if (itemID == kMenuOpenMonitor) LaunchMonitor();
  if (itemID == kMenuQuit) QuitWatchdog();
}

void PQXWPosixDesktopApp::LaunchMonitor() {
  try {
    GPathName program;
    GGetApplicationPath(program);
    program = program.GetParent();
    program.AppendString(GString(kMonitorProgram));
    GLaunchProcess(program, false, GString());
  } catch (const GException& e) {
    LogTrayException(e);
  }
}

void PQXWPosixDesktopApp::QuitWatchdog() {
  GCriticalSectionLock hold(GetProcessCriticalSection());
  GQXWProcessMonitor* monitor = GetProcessMonitor();
  if (monitor != nullptr && !monitor->IsQuitting()) monitor->Quit();
}

void PQXWPosixDesktopApp::OnEndSession() {
  // The loop goes on until the last watched process has ended; the desktop form then ends.
  QuitWatchdog();
}

int RunDesktopApp(int argumentCount, const char* const* arguments) {
  gLibraryStarted = GLibraryStartup();
  if (!gLibraryStarted) {
    GLibraryShutdown();
    return 0;
  }
  ShutdownAtEnd shutdown;
  try {
    GLocalization::RegisterStringTable("enUS", "WinAnsiEncoding", kTrayTexts,
                                       static_cast<int>(sizeof kTrayTexts / sizeof kTrayTexts[0]), false);
    if (!StartWatchdogApplication(argumentCount, arguments)) return 0;
    gApplicationStarted = true;
    InstallSignalHandlers();
    auto* app = new PQXWPosixDesktopApp();
    SetWatchdogRunner(app);
    app->StartTray();
    // Starts the SOAP server under the process lock, runs the passes until the process monitor
    // has finished, and stops the server again.
    GetWatchdogRunner()->Run();
    return 0;
  } catch (const GException& e) {
    LogTrayException(e);
    return ReportStartFailure(e);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "QuarrixServerWatchdog: %s\n", e.what());
  }
  return 1;
}

int ReportStartFailure(const GException& exception) {
  // Whoever started the watchdog (a terminal, run.sh, the journal) sees why it ended.
  const GBuffer text = exception.GetMessage().ToUTF8();
  std::fprintf(stderr, "QuarrixServerWatchdog cannot run: %.*s\n", text.Length(), text.CStr());
  std::fflush(stderr);
  return exception.GetCode() == GQXCSoapException::kCode ? kExitCannotServe : 1;
}

void ShutdownWatchdogGlobals() {
  // The runner's end removes the icon and tells the monitors the watchdog quit.
  if (GetWatchdogRunner() != nullptr) {
    try {
      SetWatchdogRunner(nullptr);
    } catch (const GException&) {
    }
  }
  if (gApplicationStarted) {
    gApplicationStarted = false;
    EndWatchdogApplication();
  }
  if (gLibraryStarted) {
    gLibraryStarted = false;
    GLibraryShutdown();
  }
}
