/*
 * Implements the commands that restart the watchdog or move it to the current user. The observer
 * turns command events into RestartFlow or ChangeUserFlow; these ask the user where needed and run
 * a modal dialog. The dialogs advance on events from the component status tool, and the
 * change-user dialog also on repeater ticks, which time its waits. That dialog moves through its
 * states in rising order, and some tests compare them with < or <=, so their numbers matter.
 */
#include "monitor/shell/GQXMUChangeWatchdogUser.h"

#include <memory>

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/string/GString.h"
#include "base/system/GStopwatch.h"
#include "gui/control/NimUIPaneButton.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/tools/GQXMTWatchdogAccount.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr int kRestartTitle = 41000005;
constexpr int kChangeUserTitle = 41000060;
constexpr int kRegisterQuestion = 41000061;
constexpr int kLoginItemQuestion = 41000062;
constexpr int kOtherAccountQuestion = 41000063;
constexpr int kNotRunningTitle = 41000064;
constexpr int kStartNowQuestion = 41000066;
constexpr int kErrorTitle = 41000068;
constexpr int kStartFailedText = 41000069;
constexpr int kRegisterFailedText = 41000070;
constexpr int kChangeFailedText = 41000071;
constexpr int kOKText = 11;
constexpr int kYesText = 15;
constexpr int kNoText = 16;
constexpr int kFirstStatusText = 41000201;
// Status texts are numbered from kFirstStatusText by code: code 2 gives 41000201 + 2 = 41000203,
// this text. The constant exists because code 5 has to show it as well.
constexpr int kRecoveringText = 41000203;

using Status = GQXMTComponentStatusTool;

// Only the first button, Yes, gives true; any other result of the alert counts as No.
bool Ask(int titleID, int textID) {
  return GauShowAlert(GauLocalizedString(titleID), GauLocalizedString(textID), 2, GauLocalizedString(kYesText),
                      GauLocalizedString(kNoText), std::u16string(), std::u16string()) == 1;
}

void ShowError(int textID) {
  GauShowAlert(GauLocalizedString(kErrorTitle), GauLocalizedString(textID), 1, GauLocalizedString(kOKText),
               std::u16string(), std::u16string(), std::u16string());
}

GQXMTSOAPTool* Soap() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr ? tools->mSOAPTool : nullptr;
}

// The status line of the restart dialogs: codes 2 and 5 both read "Recovering".
void RestartStatusText(int code, const GTable<GString>& names, GString& text) {
  text.Clear();
  if (code == Status::eRecovering || code == Status::eWatchdogGone)
    WatchdogStatusText(kRecoveringText, names, text);
  else if (code >= Status::eOK && code <= Status::eWaiting)
    WatchdogStatusText(kFirstStatusText + code, names, text);
}

bool IsComponentEvent(int event) {
  // One range covers both kinds of event, from the first up event to the last down event, so the
  // up numbers must lie below the down numbers with nothing unrelated between them.
  return event >= Status::eComponentUpEvent && event < Status::eComponentDownEvent + Status::eComponentCount;
}

QuitAndChangeWatchdogUserDialog::Clock gClock = nullptr;

// Owns the observer; one still held at the end of the process is deleted with this static.
std::unique_ptr<ChangeWDUserMenuObserver>& Holder() {
  static std::unique_ptr<ChangeWDUserMenuObserver> held;
  return held;
}
}  // namespace

// --- The observer ----------------------------------------------------------------------------

ChangeWDUserMenuObserver::ChangeWDUserMenuObserver(int watchdogState) {
  // The monitor tools must exist before the observer is built.
  GQXMTCommandStateTool* commands = GetMonitorTools()->mCommandStateTool;
  // The command is off when the watchdog is already this user's login item, since there is then
  // nothing to change.
  commands->SetCommandEnabled(kChangeUserCommand, (watchdogState & kWatchdogLoginItemOfCurrentUser) == 0);
  AddTool(commands);
  AddTool(GetComponentStatusTool());
  StartObserving();
}

ChangeWDUserMenuObserver::~ChangeWDUserMenuObserver() { StopObservingIfNeeded(); }

void ChangeWDUserMenuObserver::Update(GSubject* subject, int event) {
  GQXMTTools* tools = GetMonitorTools();
  if (tools == nullptr) return;
  if (subject == tools->mCommandStateTool) {
    if (event == kRestartCommand) RestartFlow();
    if (event == kChangeUserCommand) ChangeUserFlow();
    return;
  }
  // Component events are a base number plus the component's index. The state is read afresh here
  // because the watchdog that has just come up may run for another account than the last one.
  if (event == Status::eComponentUpEvent + Status::eWatchDog) {
    tools->mCommandStateTool->SetCommandEnabled(kChangeUserCommand,
                                                (GetWatchdogState() & kWatchdogLoginItemOfCurrentUser) == 0);
  } else if (event == Status::eComponentDownEvent + Status::eWatchDog) {
    // With the watchdog down the command stays useful: ChangeUserFlow then offers to register or
    // start it.
    tools->mCommandStateTool->SetCommandEnabled(kChangeUserCommand, true);
  }
}

ChangeWDUserMenuObserver* GetChangeWDUserMenuObserver() { return Holder().get(); }
void SetChangeWDUserMenuObserver(ChangeWDUserMenuObserver* observer) { Holder().reset(observer); }

// --- The flows -------------------------------------------------------------------------------

void RestartFlow() {
  GQXMTSOAPTool* soap = Soap();
  if (soap == nullptr || !soap->RestartWatchdog()) return;
  WaitingDialog waiting;
  waiting.RunModal();
}

void ChangeUserFlow() {
  const int state = GetWatchdogState();
  if ((state & kWatchdogAnswered) == 0) {
    RegistrationFlow(kChangeUserTitle);
    return;
  }
  // The same bit picks the question and later tells the dialog whether the quit should also remove
  // the login item.
  if (!Ask(kChangeUserTitle, (state & kWatchdogLoginItem) != 0 ? kLoginItemQuestion : kOtherAccountQuestion)) return;
  bool result = false;
  try {
    QuitAndChangeWatchdogUserDialog dialog((state & kWatchdogLoginItem) != 0);
    dialog.RunModal();
    // The result has to be read while the dialog still exists; an exception from the dialog ends
    // in the same error as a false result.
    result = dialog.GetResult();
  } catch (const GException&) {
    result = false;
  }
  if (!result) ShowError(kChangeFailedText);
}

// Yes registers the watchdog and then starts it. No leads to a second question, whether to start
// it without registering; a second No ends the flow. A failed registration shows its error and
// starts nothing.
void RegistrationFlow(int titleID) {
  if (Ask(titleID, kRegisterQuestion)) {
    try {
      InstallWatchdogService();
    } catch (const GException&) {
      ShowError(kRegisterFailedText);
      return;
    }
  } else if (!Ask(kNotRunningTitle, kStartNowQuestion)) {
    return;
  }
  try {
    StartWatchdogProgram();
    if (GQXMTSOAPTool* soap = Soap()) soap->StartServer();
  } catch (const GException&) {
    ShowError(kStartFailedText);
  }
}

// --- The restart waiting dialog --------------------------------------------------------------

WaitingDialog::WaitingDialog() : GQXMUWatchdogWaitWindow(kRestartTitle) {
  // The forced update fills in the text but does not close the dialog on an OK status, because the
  // watchdog may not have begun the restart yet. Later, unforced updates take OK as the end.
  UpdateStatus(true);
  AttachToStatusTool();
}

void WaitingDialog::UpdateStatus(bool forced) {
  GQXMTComponentStatusTool* status = GetComponentStatusTool();
  if (status == nullptr) return;
  GTable<GString> names;
  const int code = status->GetWatchdogStatus(names);
  // The maximum only grows, since the list gets shorter as components return. The gauge runs over
  // twice that number, one count for going down and one for coming up: with 4 names, 4 downs and 2
  // ups stand at 6 of 8.
  if (names.Count() > mMaximum) {
    mMaximum = names.Count();
    SetGauge(GaugeValue(2 * mMaximum, mCount));
  }
  if (code == Status::eWatchdogGone || (code == Status::eOK && !forced)) {
    CloseOnce();
    return;
  }
  GetForceQuitButton()->SetEnabled(code == Status::eWaiting);
  GString text;
  RestartStatusText(code, names, text);
  SetStatus(text);
}

void WaitingDialog::Update(GSubject*, int event) {
  if (event == Status::eStatusEvent) {
    UpdateStatus(false);
  } else if (IsComponentEvent(event)) {
    ++mCount;
    SetGauge(GaugeValue(2 * mMaximum, mCount));
  }
}

// --- The change-user dialog ------------------------------------------------------------------

void QuitAndChangeWatchdogUserDialog::SetClock(Clock clock) { gClock = clock; }

double QuitAndChangeWatchdogUserDialog::Now() { return gClock != nullptr ? gClock() : GStopwatch::Now(); }

QuitAndChangeWatchdogUserDialog::QuitAndChangeWatchdogUserDialog(bool removeFromLoginItems)
    : GQXMUWatchdogWaitWindow(kRestartTitle), mRemoveFromLoginItems(removeFromLoginItems) {
  // Ten units for the ten steps of the wait; UpdateStatus adds two for each component named.
  mMaximum = 10;
  GQXMTComponentStatusTool* status = GetComponentStatusTool();
  if (status != nullptr && status->IsComponentRunning(Status::eWatchDog)) {
    RequestQuit();
  } else {
    // No watchdog is listed as running yet, so the repeater looks for one for up to five seconds
    // before the dialog gives up.
    mState = eWaitingForWatchdog;
    mListedSince = Now();
    StartRepeater();
  }
}

QuitAndChangeWatchdogUserDialog::~QuitAndChangeWatchdogUserDialog() { StopRepeater(); }

void QuitAndChangeWatchdogUserDialog::RequestQuit() {
  mState = eAskingToQuit;
  UpdateStatus();
  mState = eQuitRequested;
  // Attached before the request goes out, so that the status changes it causes are heard.
  AttachToStatusTool();
  // A failed request leaves the dialog waiting for a change of the status.
  QuitWatchdog(mRemoveFromLoginItems);
}

void QuitAndChangeWatchdogUserDialog::RepeaterTick() {
  if (mState == eWaitingForWatchdog) {
    GQXMTComponentStatusTool* status = GetComponentStatusTool();
    if (status != nullptr && status->IsComponentRunning(Status::eWatchDog)) {
      StopRepeater();
      RequestQuit();
    } else if (Now() - mListedSince > kListedLimitSeconds) {
      StopRepeater();
      Finish(false);
    }
    return;
  }
  if (mState != eWatchdogGone) return;
  // Each step takes at least six seconds, because mWaitSince restarts from the current time. Ten
  // steps make a wait of at least 60 seconds, and the tenth goes straight on to the restart.
  if (Now() - mWaitSince < kWaitStepSeconds || mWaitCount >= kWaitSteps) return;
  mWaitSince = Now();
  ++mWaitCount;
  ++mCount;
  SetGauge(GaugeValue(mMaximum, mCount));
  if (mWaitCount < kWaitSteps) return;
  // Set before the watchdog is started, because UpdateStatus accepts an OK status as success only
  // in this state. From here on status events, not ticks, move the dialog.
  mState = eRestarting;
  StopRepeater();
  // Raised inside the dialog's own loop, a failure would never reach the flow that runs it: the
  // dialog ends as failed instead, and the flow shows its error.
  try {
    InstallWatchdogService();
    StartWatchdogProgram();
    if (GQXMTSOAPTool* soap = Soap()) soap->StartServer();
  } catch (const GException&) {
    Finish(false);
  }
}

void QuitAndChangeWatchdogUserDialog::UpdateStatus() {
  GQXMTComponentStatusTool* status = GetComponentStatusTool();
  if (status == nullptr) return;
  GTable<GString> names;
  const int code = status->GetWatchdogStatus(names);
  // Six names give 2 * 6 + 10 = 22. A shorter list later does not lower the maximum, so the gauge
  // does not jump.
  if (2 * names.Count() + 10 > mMaximum) {
    mMaximum = 2 * names.Count() + 10;
    SetGauge(GaugeValue(mMaximum, mCount));
  }
  // True only in states 1 to 3, so the server is stopped and the wait begun once, however many
  // events repeat that the watchdog is gone.
  if (code == Status::eWatchdogGone && mState < eWatchdogGone) {
    mState = eWatchdogGone;
    if (GQXMTSOAPTool* soap = Soap()) soap->StopServer();
    mWaitSince = Now();
    StartRepeater();
  } else if (code == Status::eOK && mState == eRestarting) {
    Finish(true);
    return;
  }
  // Forcing a quit makes sense only until the watchdog is gone.
  GetForceQuitButton()->SetEnabled(mState <= eQuitRequested);
  GString text;
  RestartStatusText(code, names, text);
  SetStatus(text);
}

void QuitAndChangeWatchdogUserDialog::Update(GSubject*, int event) {
  // Events that arrive after the end must not touch the status or the gauge again.
  if (mState == eFinished) return;
  UpdateStatus();
  if (IsComponentEvent(event)) {
    ++mCount;
    SetGauge(GaugeValue(mMaximum, mCount));
  }
}

// The result is stored before the window closes, since the flow reads it as soon as RunModal
// returns.
void QuitAndChangeWatchdogUserDialog::Finish(bool result) {
  mState = eFinished;
  mResult = result;
  CloseOnce();
}
