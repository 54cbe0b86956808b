/*
 * Translates the update check's settings between typed values and the texts kept in the preference
 * store. Reading goes through Get, and writing through Set at the user level, so a user's choice
 * does not alter the defaults the constructor put down. Dates pass DateText on the way out and
 * ReadDate on the way in; intervals pass the text tables at the end. The object keeps no copy of a
 * value, so two getter calls may differ if the store changed between them.
 */
#include "common/update/GLUpdateCheckPrefs.h"

#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsStore.h"
#include "base/string/GBuffer.h"
#include "base/time/GDateTime.h"

const char GLUpdateCheckPrefs::kGroup[] = "UpdateCheckPrefs";
const char GLUpdateCheckPrefs::kUpdateInterval[] = "UpdateInterval";
const char GLUpdateCheckPrefs::kNotifyInterval[] = "NotifyAppUpdateInterval";
const char GLUpdateCheckPrefs::kLastCheck[] = "LastAppUpdateCheck";
const char GLUpdateCheckPrefs::kLastNotification[] = "LastAppUpdateNotification";
const char GLUpdateCheckPrefs::kUpdateIsAvailable[] = "AppUpdateIsAvailable";
const char GLUpdateCheckPrefs::kFirstAttemptTime[] = "FirstAttemptTime";
const char GLUpdateCheckPrefs::kServer[] = "UpdateCheckServer";

namespace {

// ReadDate parses the PDF form written here, so the two must change together.
GString DateText(const GDateTime& date) {
  GBuffer text;
  date.WritePdfDate(text);
  return GString(text.CStr());
}

GString Get(const char* key) { return GPrefs::GetString(GBuffer(GLUpdateCheckPrefs::kGroup), GBuffer(key)); }

void Set(const char* key, const GString& value) {
  GPrefs::SetString(GPrefs::kUserLevel, GBuffer(GLUpdateCheckPrefs::kGroup), GBuffer(key), value);
}

// An empty text gives the fallback; one that does not parse gives now.
void ReadDate(const char* key, const GDateTime& ifEmpty, GDateTime& out) {
  const GString text = Get(key);
  if (text.IsEmpty()) {
    out = ifEmpty;
    return;
  }
  GDateTime parsed;
  // Zero means the parse failed. A fresh GDateTime, the current time, then replaces whatever the
  // attempt left in parsed. A spoiled last check thus reads as zero days old, and a weekly check
  // is not due at that moment.
  if (parsed.ParsePdfDate(text.ToUTF8()) == 0) parsed = GDateTime();
  out = parsed;
}

}  // namespace

// A "Once" reminder is due while the stored date still equals this one. The constructor does not
// replace a default already stored, so a change of day, hour or zone here would no longer match
// texts written before.
GDateTime GLUpdateCheckPrefs::NeverDate() {
  GDateTime date(1, 1, 1980, 12, 0, 0, true);
  date.SetZone(1, 0, 0);
  return date;
}

// Values already present at the defaults level stay as they are. The server and the first attempt
// get no default here.
GLUpdateCheckPrefs::GLUpdateCheckPrefs() {
  GPrefsStore* defaults = GPrefs::GetLevel(GPrefs::kDefaultsLevel);
  // Without a defaults level nothing is written. Settings found at no other level then depend on
  // the getters' fallbacks: an empty check interval reads as kManual, not as the "Weekly" below.
  if (defaults == nullptr) return;
  const GBuffer group(kGroup);
  const GString never = DateText(NeverDate());
  GPrefs::SetIfMissing(GPrefs::kDefaultsLevel, group, GBuffer(kUpdateInterval), GString("Weekly"));
  GPrefs::SetIfMissing(GPrefs::kDefaultsLevel, group, GBuffer(kNotifyInterval), GString("Daily"));
  GPrefs::SetIfMissing(GPrefs::kDefaultsLevel, group, GBuffer(kLastCheck), never);
  GPrefs::SetIfMissing(GPrefs::kDefaultsLevel, group, GBuffer(kLastNotification), never);
  GPrefs::SetIfMissing(GPrefs::kDefaultsLevel, group, GBuffer(kUpdateIsAvailable), GString("false"));
  defaults->Flush();
}

GLUpdateCheckPrefs::~GLUpdateCheckPrefs() = default;

int GLUpdateCheckPrefs::GetUpdateInterval() const { return IntervalFromText(Get(kUpdateInterval)); }

void GLUpdateCheckPrefs::SetUpdateInterval(int interval) { Set(kUpdateInterval, IntervalToText(interval)); }

int GLUpdateCheckPrefs::GetNotifyInterval() const { return NotifyIntervalFromText(Get(kNotifyInterval)); }

void GLUpdateCheckPrefs::SetNotifyInterval(int interval) { Set(kNotifyInterval, NotifyIntervalToText(interval)); }

// Any text other than "true", an empty one included, means no known update.
bool GLUpdateCheckPrefs::GetUpdateIsAvailable() const { return Get(kUpdateIsAvailable) == GString("true"); }

void GLUpdateCheckPrefs::SetUpdateIsAvailable(bool available) {
  Set(kUpdateIsAvailable, GString(available ? "true" : "false"));
}

// An empty last check has to read as long ago: 1980 lies thousands of days back, so a daily,
// weekly or monthly check is due at once.
void GLUpdateCheckPrefs::GetLastCheck(GDateTime& out) const {
  GDateTime empty(1, 1, 1980, 0, 0, 0, true);
  empty.SetZone(1, 0, 0);
  ReadDate(kLastCheck, empty, out);
}

void GLUpdateCheckPrefs::SetLastCheck(const GDateTime& date) { Set(kLastCheck, DateText(date)); }

// With now as the fallback, zero days have passed since the last reminder, so an empty text makes
// no daily, weekly or monthly reminder due.
void GLUpdateCheckPrefs::GetLastNotification(GDateTime& out) const { ReadDate(kLastNotification, GDateTime(), out); }

void GLUpdateCheckPrefs::SetLastNotification(const GDateTime& date) { Set(kLastNotification, DateText(date)); }

void GLUpdateCheckPrefs::GetFirstAttemptTime(GDateTime& out) const { ReadDate(kFirstAttemptTime, GDateTime(), out); }

void GLUpdateCheckPrefs::SetFirstAttemptTime(const GDateTime& date) { Set(kFirstAttemptTime, DateText(date)); }

GString GLUpdateCheckPrefs::GetServer() const { return Get(kServer); }

// A misspelt or empty setting ends as kManual, which turns the scheduled check off.
int GLUpdateCheckPrefs::IntervalFromText(const GString& text) {
  if (text == GString("OnAppLaunch")) return kOnAppLaunch;
  if (text == GString("Daily")) return kDaily;
  if (text == GString("Weekly")) return kWeekly;
  if (text == GString("Monthly")) return kMonthly;
  return kManual;
}

// Values outside the enumeration are stored as "Manual": 9 is written as that text and reads back
// as 4.
GString GLUpdateCheckPrefs::IntervalToText(int interval) {
  switch (interval) {
    case kOnAppLaunch:
      return GString("OnAppLaunch");
    case kDaily:
      return GString("Daily");
    case kWeekly:
      return GString("Weekly");
    case kMonthly:
      return GString("Monthly");
    default:
      return GString("Manual");
  }
}

// The fallback differs from IntervalFromText: an unknown text keeps the reminders going, weekly,
// instead of stopping them.
int GLUpdateCheckPrefs::NotifyIntervalFromText(const GString& text) {
  if (text == GString("OnAppLaunch")) return kNotifyOnAppLaunch;
  if (text == GString("Daily")) return kNotifyDaily;
  if (text == GString("Monthly")) return kNotifyMonthly;
  if (text == GString("Once")) return kNotifyOnce;
  if (text == GString("Never")) return kNotifyNever;
  return kNotifyWeekly;
}

// The default branch serves kNotifyWeekly as well as values out of range, so 2 and 7 both read
// back as 2. A new interval needs a line here and in NotifyIntervalFromText.
GString GLUpdateCheckPrefs::NotifyIntervalToText(int interval) {
  switch (interval) {
    case kNotifyOnAppLaunch:
      return GString("OnAppLaunch");
    case kNotifyDaily:
      return GString("Daily");
    case kNotifyMonthly:
      return GString("Monthly");
    case kNotifyOnce:
      return GString("Once");
    case kNotifyNever:
      return GString("Never");
    default:
      return GString("Weekly");
  }
}
