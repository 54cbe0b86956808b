#include "monitor/program/QuarrixServerBackEnd.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIEvent.h"
#include "gui/testing/NimUITestBackEnd.h"
#include "gui/testing/NimUITestRepeaterImps.h"
#include "monitor/shell/GQXMUShellHooks.h"
#include "sysframework/core/NimSysFourCharCode.h"

// Until the GTK back end is part of the build, the monitor runs on the recording headless back
// end: no window reaches a screen, questions go unanswered (as if cancelled), and the program's
// work (the callback service, the hand-over between instances, the quit) runs as usual. The
// headless back end keeps its timers on a virtual clock, so a pacemaker thread posts the passing
// of real time to the user-interface thread, where the timers then fire.

namespace {
constexpr int kPulseMilliseconds = 20;

std::atomic<bool> gPulsing{false};
std::atomic<bool> gQuitAsked{false};
std::thread gPacemaker;

void OnTerminate(int) { gQuitAsked = true; }

void Pulse() {
  bool quitPosted = false;
  while (gPulsing) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kPulseMilliseconds));
    NimUIApplication* application = NimUIApplication::Get();
    if (application == nullptr) continue;
    application->PostEvent(new NimUIEvent(NimSys::FourCharCode("puls")),
                           [](NimUIEvent*) { NimUITestClock::Advance(kPulseMilliseconds); });
    // A termination request ends the monitor as its Exit command would.
    if (gQuitAsked && !quitPosted) {
      quitPosted = true;
      application->PostEvent(new NimUIEvent(NimSys::FourCharCode("quit")), [](NimUIEvent*) {
        if (NimUIApplication* app = NimUIApplication::Get()) app->Quit();
      });
    }
  }
}
}  // namespace

void InstallMonitorBackEnd() {
  NimUITestBackEnd::Install();
  std::signal(SIGTERM, OnTerminate);
  GQXMUShellHooks& hooks = GetShellHooks();
  // The pacemaker runs only while the main loop does, so that it never posts to an application
  // that is being built or taken down.
  hooks.willRunMainLoop = [] {
    gPulsing = true;
    gPacemaker = std::thread(Pulse);
  };
  hooks.didRunMainLoop = [] {
    gPulsing = false;
    if (gPacemaker.joinable()) gPacemaker.join();
  };
}

void UninstallMonitorBackEnd() {
  GQXMUShellHooks& hooks = GetShellHooks();
  hooks.willRunMainLoop = nullptr;
  hooks.didRunMainLoop = nullptr;
  NimUITestBackEnd::Uninstall();
}
