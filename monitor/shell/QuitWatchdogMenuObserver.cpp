/*
 * Ties the quit command to the watchdog's state by observing two tools. Component events switch
 * the command on and off, and the command's own event starts QuitWatchdogFlow. A process-wide
 * holder owns the observer.
 */
#include "monitor/shell/QuitWatchdogMenuObserver.h"

#include <memory>

#include "monitor/shell/GQXMUQuitWatchdog.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTTools.h"

QuitWatchdogMenuObserver::QuitWatchdogMenuObserver(NimUIWindow* mainWindow) : mMainWindow(mainWindow) {
  GQXMTCommandStateTool* commands = GetMonitorTools()->mCommandStateTool;
  GQXMTComponentStatusTool* status = GetComponentStatusTool();
  // Events report only changes, so the starting state must be read here. The monitor's tools and
  // the status tool must exist before this constructor runs.
  commands->SetCommandEnabled(kQuitWatchdogCommand, status->IsComponentRunning(GQXMTComponentStatusTool::eWatchDog));
  AddTool(commands);
  AddTool(status);
  StartObserving();
}

QuitWatchdogMenuObserver::~QuitWatchdogMenuObserver() { StopObservingIfNeeded(); }

void QuitWatchdogMenuObserver::Update(GSubject* subject, int event) {
  GQXMTTools* tools = GetMonitorTools();
  if (tools == nullptr) return;
  // The sender is checked before the number, because each tool numbers its events for itself; a
  // command number must not be read as a component event.
  if (subject == tools->mCommandStateTool) {
    if (event == kQuitWatchdogCommand) QuitWatchdogFlow(mMainWindow, GQXMUQuitWatchdog::eFromMenu);
    return;
  }
  if (event == GQXMTComponentStatusTool::eComponentUpEvent + GQXMTComponentStatusTool::eWatchDog)
    tools->mCommandStateTool->SetCommandEnabled(kQuitWatchdogCommand, true);
  else if (event == GQXMTComponentStatusTool::eComponentDownEvent + GQXMTComponentStatusTool::eWatchDog)
    tools->mCommandStateTool->SetCommandEnabled(kQuitWatchdogCommand, false);
}

namespace {
std::unique_ptr<QuitWatchdogMenuObserver>& Holder() {
  static std::unique_ptr<QuitWatchdogMenuObserver> held;
  return held;
}
}  // namespace

QuitWatchdogMenuObserver* GetQuitWatchdogMenuObserver() { return Holder().get(); }
// Takes ownership, so the observer must come from new and must not be the one already held, which
// reset would delete. Null just deletes the current one.
void SetQuitWatchdogMenuObserver(QuitWatchdogMenuObserver* observer) { Holder().reset(observer); }
