// The C runtime's clock and calendar conversions. UTC values go through timegm and gmtime_r only;
// mktime is used solely to read a local wall-clock time of this machine.
#include <cerrno>
#include <ctime>

#include "base/time/GDateTime.h"

namespace {
// The six calendar fields into a C record, daylight saving left to the runtime; the record's
// other fields stay.
void SetTmFields(struct tm& record, int day, int month, int year, int hour, int minute, int second) {
  record.tm_mday = day;
  record.tm_mon = month - 1;
  record.tm_year = year - 1900;
  record.tm_hour = hour;
  record.tm_min = minute;
  record.tm_sec = second;
  record.tm_isdst = -1;
}
}  // namespace

GDateTime::GDateTime() : GDateTime(1, 1, 1980, 0, 0, 0, 1, 0, 0) {
  time_t now = time(nullptr);
  struct tm utc;
  if (now == static_cast<time_t>(-1) || gmtime_r(&now, &utc) == nullptr) return;
  FromTm(utc);
  SetLocalZone();
}

void GDateTime::GetLocalZone(int& sign, int& hours, int& minutes) {
  sign = 1;
  hours = 0;
  minutes = 0;
  time_t now = time(nullptr);
  struct tm local;
  if (now == static_cast<time_t>(-1) || localtime_r(&now, &local) == nullptr) return;
  long offset = local.tm_gmtoff;
  if (offset < 0) {
    sign = -1;
    offset = -offset;
  }
  offset += 30;  // to the nearest minute
  hours = static_cast<int>(offset / 3600);
  minutes = static_cast<int>(offset % 3600 / 60);
}

void GDateTime::SetFields(int day, int month, int year, int hour, int minute, int second, bool keepUTC) {
  struct tm fields = {};
  SetTmFields(fields, day, month, year, hour, minute, second);
  if (!keepUTC) {
    struct tm local = fields;
    errno = 0;
    time_t seconds = mktime(&local);
    struct tm utc;
    if (!(seconds == static_cast<time_t>(-1) && errno != 0) && gmtime_r(&seconds, &utc) != nullptr) fields = utc;
  }
  FromTm(fields);
  Normalize();
}

bool GDateTime::ToSeconds(int64_t& seconds) const {
  struct tm record = {};
  ToTm(record);
  record.tm_isdst = 0;
  errno = 0;
  time_t result = timegm(&record);
  if (result == static_cast<time_t>(-1) && errno != 0) return false;
  seconds = static_cast<int64_t>(result);
  return true;
}

void GDateTime::SetFromSeconds(int64_t seconds) {
  time_t value = static_cast<time_t>(seconds);
  struct tm utc;
  if (gmtime_r(&value, &utc) != nullptr) FromTm(utc);
}

void GDateTime::FromTm(const struct tm& record) {
  mDay = record.tm_mday;
  mMonth = record.tm_mon + 1;
  mYear = record.tm_year + 1900;
  mHour = record.tm_hour;
  mMinute = record.tm_min;
  mSecond = record.tm_sec;
}

void GDateTime::ToTm(struct tm& record) const { SetTmFields(record, mDay, mMonth, mYear, mHour, mMinute, mSecond); }
