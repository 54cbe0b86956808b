/*
 * Keeps the update check's settings and dates in the preferences and runs the scheduled check on
 * them. The two apply functions put values in; the check loads them into local variables, lets
 * GLRunScheduledUpdateCheck change those, and writes them all back. Only when the last check or
 * the last notification moved are the dates converted and sent to the engine through its proxy.
 */
#include "cleaner/GQXCLUpdateNotification.h"

#include <ctime>

#include "GQXCSoapEngineProxy.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/holder/GAutoPtr.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/settings/GQXCAppUpdateSettings.h"
#include "common/update/GLUpdateCheck.h"
#include "common/update/GLUpdateCheckPrefs.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXEProxy.h"

// The SOAP server writes under these names and the mailer reads under them, so both sides have to
// go through these constants to meet at the same entry.
const char kGQXCLUpdateMailGroup[] = "UpdateMailSettings";
const char kGQXCLSmtpServerName[] = "SmtpServerName";
const char kGQXCLSmtpServerPort[] = "SmtpServerPort";
const char kGQXCLSmtpUserName[] = "SmtpUserName";
const char kGQXCLSmtpPassword[] = "SmtpPassword";
const char kGQXCLToMailAddress[] = "ToMailAddress";
const char kGQXCLFromMailAddress[] = "FromMailAddress";

void GQXCLApplyUpdateSettings(const GQXCAppUpdateSettings& settings) {
  GLUpdateCheckPrefs prefs;
  switch (settings.mApplicationUpdateNotification) {
    case 0:
      prefs.SetUpdateInterval(GLUpdateCheckPrefs::kManual);
      break;
    case 1:
      prefs.SetUpdateInterval(GLUpdateCheckPrefs::kDaily);
      break;
    case 3:
      prefs.SetUpdateInterval(GLUpdateCheckPrefs::kMonthly);
      break;
    // The value 2 has no case of its own: it shares this branch with unknown values, so 2 and 7
    // both give weekly.
    default:
      prefs.SetUpdateInterval(GLUpdateCheckPrefs::kWeekly);
      break;
  }
  // Without the mail flag the stored mail interval is not looked at, so a 2 there still gives
  // never instead of weekly.
  if (!settings.mSendEmailChecked) {
    prefs.SetNotifyInterval(GLUpdateCheckPrefs::kNotifyNever);
    return;
  }
  // The numbers differ from those of the first switch: 0 means once here, and both 1 and an
  // unknown value end in the daily default.
  switch (settings.mSendEmailUpdateNotification) {
    case 0:
      prefs.SetNotifyInterval(GLUpdateCheckPrefs::kNotifyOnce);
      break;
    case 2:
      prefs.SetNotifyInterval(GLUpdateCheckPrefs::kNotifyWeekly);
      break;
    case 3:
      prefs.SetNotifyInterval(GLUpdateCheckPrefs::kNotifyMonthly);
      break;
    default:
      prefs.SetNotifyInterval(GLUpdateCheckPrefs::kNotifyDaily);
      break;
  }
}

void GQXCLApplyLastCheckDates(const GDateTime& lastCheck, const GDateTime& lastNotification,
                              const GDateTime& firstAttempt) {
  GLUpdateCheckPrefs prefs;
  prefs.SetLastCheck(lastCheck);
  prefs.SetLastNotification(lastNotification);
  prefs.SetFirstAttemptTime(firstAttempt);
}

void GQXCLRunUpdateChecker() {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (debug.IsActive()) debug << " - GQXCLMethodRequest_RunUpdateChecker\n";
  GLUpdateCheckPrefs prefs;
  int interval = prefs.GetUpdateInterval();
  int notifyInterval = prefs.GetNotifyInterval();
  GDateTime lastNotification;
  prefs.GetLastNotification(lastNotification);
  bool available = prefs.GetUpdateIsAvailable();
  GDateTime lastCheck;
  prefs.GetLastCheck(lastCheck);
  GDateTime firstAttempt;
  prefs.GetFirstAttemptTime(firstAttempt);
  // These copies keep the dates from before the check, which changes its arguments in place; the
  // comparison below needs both states.
  const GDateTime lastCheckBefore = lastCheck;
  const GDateTime lastNotificationBefore = lastNotification;

  GLRunScheduledUpdateCheck(lastNotification, interval, notifyInterval, available, lastCheck, firstAttempt);

  // The results are stored before the engine is contacted, so a missing proxy or a failed call
  // does not lose them here.
  prefs.SetLastCheck(lastCheck);
  prefs.SetUpdateIsAvailable(available);
  prefs.SetLastNotification(lastNotification);
  prefs.SetUpdateInterval(interval);
  prefs.SetNotifyInterval(notifyInterval);
  prefs.SetFirstAttemptTime(firstAttempt);
  // With both dates as before, no call is made. A first attempt time that changed alone is stored
  // above but not sent.
  if (lastCheck == lastCheckBefore && lastNotification == lastNotificationBefore) return;

  GQXCProxyManager* manager = GetProxyManager();
  if (manager == nullptr) return;
  GAutoPtr<GQXEProxy> proxy = manager->GetEngineProxy();
  if (proxy.Get() == nullptr) return;
  struct tm check {};
  struct tm notification {};
  struct tm attempt {};
  DateTimeToSoap(lastCheck, check);
  DateTimeToSoap(lastNotification, notification);
  DateTimeToSoap(firstAttempt, attempt);
  int result = 0;
  // A failed call is only traced. The stored dates are already the new ones, so the next call
  // follows only when a later check changes one of the two compared dates.
  if (proxy->AppUpdateDatesChanged(check, notification, attempt, result) != SOAP_OK) {
    debug << "Error sending AppUpdateDatesChanged: " << GQXCSoapText::FaultText(proxy.Get()) << "\n";
  }
}
