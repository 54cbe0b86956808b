#pragma once

#include "common/update/GLUpdateCheckDialog.h"
#include "common/update/GLUpdateCheckNotifier.h"

class GDateTime;
class GString;

// When to check for an update and whom to tell. The dialog shows results and failures to a user
// (the monitor installs one); the notifier is a second receiver (the cleaner's mailer). Each hook
// owns its object: installing another deletes the one before, installing null removes it.
void GLSetUpdateCheckDialog(GLUpdateCheckDialog* dialog);
GLUpdateCheckDialog* GLGetUpdateCheckDialog();
void GLSetUpdateCheckNotifier(GLUpdateCheckNotifier* notifier);
GLUpdateCheckNotifier* GLGetUpdateCheckNotifier();

// Whole days between now and the last check (truncated) of at least 1 (daily), 7 (weekly) or 31
// (monthly), in either direction; never for the other intervals.
bool GLIsUpdateCheckDue(const GDateTime& lastCheck, int interval);
// Daily, weekly, monthly: at least 1, 7 or 30 whole days in either direction; once: while the
// last reminder is still the never-given date; never for the others.
bool GLIsUpdateNotificationDue(const GDateTime& lastNotification, int notifyInterval);

// The scheduled check; all six values are in and out (the caller loads them from
// GLUpdateCheckPrefs and stores them back). Nothing happens for the interval "Manual", without
// an update server, or while another scheduled check runs. A failing check is reported at most
// once in seven days of failures.
void GLRunScheduledUpdateCheck(GDateTime& lastNotification, int& interval, int& notifyInterval, bool& updateAvailable,
                               GDateTime& lastCheck, GDateTime& firstAttempt);
// The check a user asks for; the dates and intervals are in and out.
void GLRunUpdateCheckNow(GDateTime& lastNotification, bool& updateAvailable, GDateTime& lastCheck, int& interval,
                         int& notifyInterval);

void GLReportUpdateResult(bool upToDate, const GString& headline, const GString& detail, const GString& link,
                          const GString& extra, bool manual, int& notifyInterval, int& interval);
void GLReportUpdateError(const GString& error);
