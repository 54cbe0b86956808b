/*
 * Decides when an update check or a reminder is due, runs the request and passes the outcome to
 * the installed dialog and notifier. The caller owns the dates and intervals and hands them in by
 * reference, so they carry the schedule from one call to the next. A scheduled run stays quiet
 * unless there is something to tell, while a check asked for by the user always reports its
 * outcome.
 */
#include "common/update/GLUpdateCheck.h"

#include <cstdlib>

#include "base/locale/GLocalization.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/update/GLUpdateCheckPrefs.h"
#include "common/update/GLUpdateCheckRequest.h"

namespace {

constexpr int kNetworkSubsystemError = 10111001;
constexpr int kHostNotFound = 11008;

GLUpdateCheckDialog* gDialog = nullptr;
GLUpdateCheckNotifier* gNotifier = nullptr;
// The scheduled check may run a modal window, in whose loop the schedule can fire again.
bool gBusy = false;

// The distance has no sign, so a date in the future counts too: a last check dated 8 days ahead,
// after the clock was set back, still makes a weekly check due.
int64_t DaysFromNow(const GDateTime& date) {
  const GDateTime now;
  return std::llabs(now.DaysBetween(date));
}

GDateTime Now() {
  GDateTime now;
  now.SetZone(1, 0, 0);
  return now;
}

// Clears the flag on every way out of the scheduled check, including the early return after
// success.
class BusyScope {
 public:
  BusyScope() { gBusy = true; }
  ~BusyScope() { gBusy = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

GString ServerSetting() {
  GLUpdateCheckPrefs prefs;
  return prefs.GetServer();
}

}  // namespace

// Takes ownership and deletes the previous dialog; null just removes it. Setting the same pointer
// again must return early, or the dialog in use would be deleted.
void GLSetUpdateCheckDialog(GLUpdateCheckDialog* dialog) {
  if (dialog == gDialog) return;
  delete gDialog;
  gDialog = dialog;
}

GLUpdateCheckDialog* GLGetUpdateCheckDialog() { return gDialog; }

// Same ownership rule as for the dialog.
void GLSetUpdateCheckNotifier(GLUpdateCheckNotifier* notifier) {
  if (notifier == gNotifier) return;
  delete gNotifier;
  gNotifier = notifier;
}

GLUpdateCheckNotifier* GLGetUpdateCheckNotifier() { return gNotifier; }

// Manual and unknown intervals are never due.
bool GLIsUpdateCheckDue(const GDateTime& lastCheck, int interval) {
  switch (interval) {
    case GLUpdateCheckPrefs::kDaily:
      return DaysFromNow(lastCheck) >= 1;
    case GLUpdateCheckPrefs::kWeekly:
      return DaysFromNow(lastCheck) >= 7;
    case GLUpdateCheckPrefs::kMonthly:
      return DaysFromNow(lastCheck) >= 31;
    default:
      return false;
  }
}

bool GLIsUpdateNotificationDue(const GDateTime& lastNotification, int notifyInterval) {
  switch (notifyInterval) {
    case GLUpdateCheckPrefs::kNotifyDaily:
      return DaysFromNow(lastNotification) >= 1;
    case GLUpdateCheckPrefs::kNotifyWeekly:
      return DaysFromNow(lastNotification) >= 7;
    case GLUpdateCheckPrefs::kNotifyMonthly:
      return DaysFromNow(lastNotification) >= 30;
    case GLUpdateCheckPrefs::kNotifyOnce:
      // Due only while no notification has been recorded; the first one replaces the never date
      // and ends the reminders.
      return lastNotification == GLUpdateCheckPrefs::NeverDate();
    default:
      return false;
  }
}

void GLRunScheduledUpdateCheck(GDateTime& lastNotification, int& interval, int& notifyInterval, bool& updateAvailable,
                               GDateTime& lastCheck, GDateTime& firstAttempt) {
  if (interval == GLUpdateCheckPrefs::kManual) return;
  const bool reminds =
      notifyInterval >= GLUpdateCheckPrefs::kNotifyDaily && notifyInterval <= GLUpdateCheckPrefs::kNotifyOnce;
  // A known update can start a run before the next check is due: with weekly checks, the last 2
  // days ago, a daily reminder is due again after 1 day.
  if (!GLIsUpdateCheckDue(lastCheck, interval) &&
      !(updateAvailable && reminds && GLIsUpdateNotificationDue(lastNotification, notifyInterval))) {
    return;
  }
  if (gBusy) return;
  const GString server = ServerSetting();
  if (server.IsEmpty()) return;
  BusyScope busy;

  GLUpdateCheckRequest request(server);
  GString error;
  if (request.Run(error)) {
    lastCheck = Now();
    // Equal dates mean that no attempt has failed since the last success; the error branch below
    // relies on this.
    firstAttempt = lastCheck;
    bool upToDate = false;
    GString headline;
    GString detail;
    GString link;
    GString extra;
    request.GetResult(upToDate, headline, detail, link, extra);
    if (upToDate) {
      request.Reset();
    } else if (reminds && GLIsUpdateNotificationDue(lastNotification, notifyInterval)) {
      lastNotification = Now();
      lastCheck = lastNotification;
      firstAttempt = lastNotification;
      GLReportUpdateResult(false, headline, detail, link, extra, false, notifyInterval, interval);
    }
    updateAvailable = !upToDate;
    return;
  }
  // A failure without a text changes no date, so the check stays due.
  if (error.IsEmpty()) return;
  // With daily checks and a success on day 0, a failure on day 1 moves firstAttempt to day 1.
  // Later failures leave it there, and the error is shown on day 8, when the distance is 7. The
  // count then starts again.
  if (DaysFromNow(firstAttempt) > 6) {
    GLReportUpdateError(error);
    firstAttempt = Now();
  } else if (lastCheck == firstAttempt) {
    firstAttempt = Now();
  }
}

void GLRunUpdateCheckNow(GDateTime& lastNotification, bool& updateAvailable, GDateTime& lastCheck, int& interval,
                         int& notifyInterval) {
  GLUpdateCheckRequest request(ServerSetting());
  GString error;
  if (request.Run(error)) {
    bool upToDate = false;
    GString headline;
    GString detail;
    GString link;
    GString extra;
    request.GetResult(upToDate, headline, detail, link, extra);
    updateAvailable = !upToDate;
    lastCheck = Now();
    lastNotification = lastCheck;
    GLReportUpdateResult(upToDate, headline, detail, link, extra, true, notifyInterval, interval);
    if (upToDate) request.Reset();
    return;
  }
  // Errors arrive as localized text, so the comparison is by text, and the user reads the
  // host-not-found message instead.
  if (error == GLocalization::GetString(kNetworkSubsystemError)) error = GLocalization::GetString(kHostNotFound);
  GLReportUpdateError(error);
  request.Reset();
}

// Either receiver may be absent. The dialog also hears that all is up to date, the notifier only
// of a found update.
void GLReportUpdateResult(bool upToDate, const GString& headline, const GString& detail, const GString& link,
                          const GString& extra, bool manual, int& notifyInterval, int& interval) {
  if (gDialog != nullptr) gDialog->ShowResult(upToDate, headline, detail, link, manual, notifyInterval, interval);
  if (!upToDate && gNotifier != nullptr) gNotifier->UpdateFound(extra, link);
}

void GLReportUpdateError(const GString& error) {
  if (gDialog != nullptr) gDialog->ShowError(error);
  if (gNotifier != nullptr) gNotifier->UpdateCheckFailed(error);
}
