#pragma once

#include "base/string/GString.h"

class GDateTime;

// The update check's settings in the preference group "UpdateCheckPrefs": how often to check,
// how often to remind of a known update, the dates of the last check, the last reminder and the
// first failed attempt, whether an update is known, and the update server. Getters look through
// all levels; setters write at the per-user level (-3). Dates are stored as PDF date texts.
class GLUpdateCheckPrefs {
 public:
  // How often to check.
  enum Interval { kOnAppLaunch = 0, kDaily = 1, kWeekly = 2, kMonthly = 3, kManual = 4 };
  // How often to remind of a known update.
  enum NotifyInterval {
    kNotifyOnAppLaunch = 0,
    kNotifyDaily = 1,
    kNotifyWeekly = 2,
    kNotifyMonthly = 3,
    kNotifyOnce = 4,
    kNotifyNever = 5,
  };

  static const char kGroup[];
  static const char kUpdateInterval[];
  static const char kNotifyInterval[];
  static const char kLastCheck[];
  static const char kLastNotification[];
  static const char kUpdateIsAvailable[];
  static const char kFirstAttemptTime[];
  // The update server: "https://host" or a bare host name (https is then assumed). Empty, the
  // built-in default, means no update check is made at all.
  static const char kServer[];

  // Writes the built-in defaults at level -5 where that level lacks them, then flushes it.
  GLUpdateCheckPrefs();
  virtual ~GLUpdateCheckPrefs();
  GLUpdateCheckPrefs(const GLUpdateCheckPrefs&) = delete;
  GLUpdateCheckPrefs& operator=(const GLUpdateCheckPrefs&) = delete;

  virtual int GetUpdateInterval() const;
  virtual void SetUpdateInterval(int interval);
  virtual int GetNotifyInterval() const;
  virtual void SetNotifyInterval(int interval);
  virtual bool GetUpdateIsAvailable() const;
  virtual void SetUpdateIsAvailable(bool available);
  // Empty: 1 January 1980 00:00:00; a text that does not parse: now.
  virtual void GetLastCheck(GDateTime& out) const;
  virtual void SetLastCheck(const GDateTime& date);
  // Empty or not parsing: now.
  virtual void GetLastNotification(GDateTime& out) const;
  virtual void SetLastNotification(const GDateTime& date);
  virtual void GetFirstAttemptTime(GDateTime& out) const;
  virtual void SetFirstAttemptTime(const GDateTime& date);

  GString GetServer() const;

  // "OnAppLaunch" 0, "Daily" 1, "Weekly" 2, "Monthly" 3, anything else 4 ("Manual").
  static int IntervalFromText(const GString& text);
  static GString IntervalToText(int interval);
  // "OnAppLaunch" 0, "Daily" 1, "Monthly" 3, "Once" 4, "Never" 5, anything else 2 ("Weekly").
  static int NotifyIntervalFromText(const GString& text);
  static GString NotifyIntervalToText(int interval);
  // 1 January 1980 12:00:00 UTC: the stored date of a reminder that was never given.
  static GDateTime NeverDate();
};
