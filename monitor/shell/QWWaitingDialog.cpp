/*
 * Turns the component status tool's events into the text, bar and button of the quit dialog.
 * Status events reread the whole watchdog status, while component-down events only advance the
 * count behind the bar.
 */
#include "monitor/shell/QWWaitingDialog.h"

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneButton.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTTools.h"

namespace {
constexpr int kQuitWatchdogTitle = 41000073;
constexpr int kFirstStatusText = 41000201;
}  // namespace

QWWaitingDialog::QWWaitingDialog() : GQXMUWatchdogWaitWindow(kQuitWatchdogTitle) {
  // Fills the window before events can arrive. If the watchdog is already gone, this closes the
  // dialog, and a later RunModal returns at once.
  UpdateStatus(true);
  AttachToStatusTool();
}

void QWWaitingDialog::UpdateStatus(bool forced) {
  GQXMTComponentStatusTool* status = GetComponentStatusTool();
  if (status == nullptr) return;
  GTable<GString> names;
  const int code = status->GetWatchdogStatus(names);
  // The maximum only grows: a list shrinking from 4 names to 2 keeps 4, so the bar still measures
  // against the longest list seen.
  if (names.Count() > mMaximum) {
    mMaximum = names.Count();
    SetGauge(GaugeValue(mMaximum, mCount));
  } else {
    GetForceQuitButton()->SetEnabled(code == GQXMTComponentStatusTool::eWaiting);
  }
  // An OK status leaves the last text standing, except on the forced first call, when there is
  // none yet.
  if (code == GQXMTComponentStatusTool::eOK && !forced) return;
  if (code == GQXMTComponentStatusTool::eWatchdogGone) {
    CloseOnce();
    return;
  }
  GString text;
  // The status code is an offset into consecutive text ids, so the order of the codes must match
  // the texts. A code outside the range shows an empty line.
  if (code >= GQXMTComponentStatusTool::eOK && code <= GQXMTComponentStatusTool::eWaiting)
    WatchdogStatusText(kFirstStatusText + code, names, text);
  SetStatus(text);
}

void QWWaitingDialog::Update(GSubject*, int event) {
  if (event == GQXMTComponentStatusTool::eStatusEvent) {
    UpdateStatus(false);
  } else if (event == GQXMTComponentStatusTool::eComponentDownEvent + GQXMTComponentStatusTool::eWatchDog) {
    CloseOnce();
  } else if (event > GQXMTComponentStatusTool::eComponentDownEvent &&
             event < GQXMTComponentStatusTool::eComponentDownEvent + GQXMTComponentStatusTool::eComponentCount) {
    // With 4 expected, the third component to go down gives the ratio 0.75 and a bar at about
    // 0.683.
    ++mCount;
    SetGauge(GaugeValue(mMaximum, mCount));
  }
}
