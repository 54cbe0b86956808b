#pragma once

class GDateTime;
class GString;
struct GQXCAppUpdateSettings;

// The cleaner's side of the update check. The engine keeps the settings and the dates; the
// cleaner holds them in its in-memory preference levels, runs the check hourly and reports
// changed dates back to the engine (AppUpdateDatesChanged).

// Preference group and keys of the mail settings of the update mails (level -3).
extern const char kGQXCLUpdateMailGroup[];
extern const char kGQXCLSmtpServerName[];
extern const char kGQXCLSmtpServerPort[];
extern const char kGQXCLSmtpUserName[];
extern const char kGQXCLSmtpPassword[];
extern const char kGQXCLToMailAddress[];
extern const char kGQXCLFromMailAddress[];

// "UpdateInterval": 0 "Manual", 1 "Daily", 2 "Weekly", 3 "Monthly", else "Weekly".
// "NotifyAppUpdateInterval": "Never" without the mail flag, else 0 "Once", 1 "Daily", 2 "Weekly",
// 3 "Monthly", else "Daily".
void GQXCLApplyUpdateSettings(const GQXCAppUpdateSettings& settings);
// "LastAppUpdateCheck", "LastAppUpdateNotification" and "FirstAttemptTime".
void GQXCLApplyLastCheckDates(const GDateTime& lastCheck, const GDateTime& lastNotification,
                              const GDateTime& firstAttempt);
// The hourly check: runs the scheduled update check on the stored values, stores them back and,
// when the last check or the last notification changed, tells the engine.
void GQXCLRunUpdateChecker();
