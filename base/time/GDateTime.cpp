/*
 * Implements the calendar arithmetic, PDF date text and localised text of GDateTime. The fields
 * are held in UTC, and the zone is applied only when a value is shown or written, or removed when
 * one is read. Sums and differences go through a count of seconds, which also brings fields that
 * have run over, such as day 33, back into range. The clock and C library conversions behind
 * ToSeconds, SetFromSeconds and SetFields are defined elsewhere.
 */
#include "base/time/GDateTime.h"

#include <cstdio>
#include <cstdlib>

#include "base/encoding/GEncoding.h"
#include "base/locale/GLocalization.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {
constexpr int kDateFormatId = 2413;
constexpr int kTimeFormatId = 2414;
constexpr int kMonthNameBaseId = 2400;  // + month: 2401 "January" .. 2412 "December"

GString TwoDigits(int value) {
  char text[16];
  int n = std::snprintf(text, sizeof text, "%02u", static_cast<unsigned>(value));
  return GString(text, n, GEncoding::GetASCII());
}

// Reads up to width decimal digits at pos; false, with value unchanged, when there is none.
bool ReadDigits(const char* text, int length, int& pos, int width, int& value) {
  int start = pos;
  int number = 0;
  while (pos < length && pos - start < width && text[pos] >= '0' && text[pos] <= '9') {
    number = number * 10 + (text[pos] - '0');
    ++pos;
  }
  if (pos == start) return false;
  value = number;
  return true;
}
}  // namespace

GDateTime::GDateTime(int day, int month, int year, bool keepUTC) : GDateTime(day, month, year, 12, 0, 0, keepUTC) {}

GDateTime::GDateTime(int day, int month, int year, int hour, int minute, int second, bool keepUTC)
    : mDay(day), mMonth(month), mYear(year), mHour(hour), mMinute(minute), mSecond(second), mZoneSign(1),
      mZoneHours(0), mZoneMinutes(0) {
  SetLocalZone();
  SetFields(day, month, year, hour, minute, second, keepUTC);
}

// The given fields are wall-clock time in the given zone, so the offset is taken off to reach UTC:
// 12:00 at +02:00 is stored as 10:00.
GDateTime::GDateTime(int day, int month, int year, int hour, int minute, int second, int zoneSign, int zoneHours,
                     int zoneMinutes)
    : mDay(day), mMonth(month), mYear(year), mHour(hour), mMinute(minute), mSecond(second),
      mZoneSign(zoneSign < 0 ? -1 : 1), mZoneHours(zoneHours), mZoneMinutes(zoneMinutes) {
  *this = Shifted(-1);
}

GDateTime& GDateTime::operator=(const GDateTime& other) {
  mDay = other.mDay;
  mMonth = other.mMonth;
  mYear = other.mYear;
  mHour = other.mHour;
  mMinute = other.mMinute;
  mSecond = other.mSecond;
  // Works on the calendar fields alone, so it can run before the zone is copied.
  Normalize();
  mZoneSign = other.mZoneSign;
  mZoneHours = other.mZoneHours;
  mZoneMinutes = other.mZoneMinutes;
  return *this;
}

void GDateTime::SetZone(int sign, int hours, int minutes) {
  mZoneSign = sign < 0 ? -1 : 1;
  mZoneHours = hours;
  mZoneMinutes = minutes;
}

void GDateTime::SetLocalZone() {
  int sign = 1;
  int hours = 0;
  int minutes = 0;
  GetLocalZone(sign, hours, minutes);
  SetZone(sign, hours, minutes);
}

// Converts to seconds and back, which carries overflow into the larger fields. A value that cannot
// be converted stays as it is.
void GDateTime::Normalize() {
  int64_t seconds = 0;
  if (ToSeconds(seconds)) SetFromSeconds(seconds);
}

// A sign of 1 turns UTC into the zone's time and -1 does the reverse. For zone -05:30 and sign 1,
// the shift is -(5 * 3600 + 30 * 60) = -19800 seconds. The copy keeps the zone, and keeps the
// fields too if the conversion fails.
GDateTime GDateTime::Shifted(int sign) const {
  GDateTime result(*this);
  int64_t seconds = 0;
  if (ToSeconds(seconds)) {
    seconds += int64_t(sign) * mZoneSign * (int64_t(mZoneHours) * 3600 + int64_t(mZoneMinutes) * 60);
    result.SetFromSeconds(seconds);
  }
  return result;
}

void GDateTime::AddDays(int n) {
  // The day may leave its month for a moment: 30 January plus 3 is day 33, which Normalize turns
  // into 2 February.
  mDay += n;
  Normalize();
}

double GDateTime::SecondsBetween(const GDateTime& other) const {
  int64_t mine = 0;
  int64_t theirs = 0;
  if (!ToSeconds(mine) || !other.ToSeconds(theirs)) return 0;
  return static_cast<double>(mine - theirs);
}

int64_t GDateTime::DaysBetween(const GDateTime& other) const {
  return static_cast<int64_t>(SecondsBetween(other) / 86400.0);
}

bool GDateTime::IsWithin(const GDateTime& other, double seconds) const {
  int64_t mine = 0;
  int64_t theirs = 0;
  if (!ToSeconds(mine) || !other.ToSeconds(theirs)) return false;
  // The bound itself is outside: values 10 seconds apart are not within 10 seconds.
  return std::llabs(mine - theirs) < seconds;
}

int GDateTime::Compare(const GDateTime& other) const {
  // Ordered from year down to second, so the first difference decides.
  const int32_t mine[] = {mYear, mMonth, mDay, mHour, mMinute, mSecond};
  const int32_t theirs[] = {other.mYear, other.mMonth, other.mDay, other.mHour, other.mMinute, other.mSecond};
  for (int i = 0; i < 6; ++i) {
    if (mine[i] != theirs[i]) return mine[i] < theirs[i] ? -1 : 1;
  }
  return 0;
}

void GDateTime::WritePdfDate(GBuffer& out) const {
  // The digits are zone time and the suffix is that zone's offset: 10:00:00 UTC with zone +02:00
  // ends in 120000+02'00'.
  GDateTime local = Shifted(1);
  char text[64];
  int n = std::snprintf(text, sizeof text, "D:%04u%02u%02u%02u%02u%02u", static_cast<unsigned>(local.mYear),
                        static_cast<unsigned>(local.mMonth), static_cast<unsigned>(local.mDay),
                        static_cast<unsigned>(local.mHour), static_cast<unsigned>(local.mMinute),
                        static_cast<unsigned>(local.mSecond));
  if (mZoneHours > 0 || mZoneMinutes > 0) {
    n += std::snprintf(text + n, sizeof text - n, "%c%02u'%02u'", mZoneSign < 0 ? '-' : '+',
                       static_cast<unsigned>(mZoneHours), static_cast<unsigned>(mZoneMinutes));
  } else {
    n += std::snprintf(text + n, sizeof text - n, "Z");
  }
  out.SetBytes(text, n);
}

void GDateTime::ToPdfDateString(GString& out) const {
  GBuffer text;
  WritePdfDate(text);
  GBuffer converted;
  GString(text, GEncoding::GetASCII()).ConvertTo(converted, GEncoding::GetSystem());
  out.Set(converted, GEncoding::GetSystem());
}

int GDateTime::ParsePdfDate(const GBuffer& source) {
  const char* text = source.Data();
  int length = source.Length();
  // The "D:" prefix may be missing, but a D without its colon is rejected.
  if (length >= 2 && text[0] == 'D') {
    if (text[1] != ':') return 0;
    text += 2;
    length -= 2;
  }
  if (length <= 3) return 0;
  // The date ends at the first zone mark, or at the end of the text if there is none, so the field
  // loop cannot read into the zone.
  int dateEnd = length;
  for (int i = 0; i < length; ++i) {
    if (text[i] == '+' || text[i] == '-' || text[i] == 'Z') {
      dateEnd = i;
      break;
    }
  }
  if (dateEnd < 4) return 0;

  // Years written as "19" followed by the years since 1900 (19109 for 2009).
  bool fiveDigitYear = dateEnd >= 3 && text[1] == '9' && text[2] == '1';
  // Fields the text leaves out keep these defaults: "2024" alone means 1 January 2024, 00:00:00.
  int fields[6] = {2000, 1, 1, 0, 0, 0};
  const int widths[6] = {fiveDigitYear ? 5 : 4, 2, 2, 2, 2, 2};
  int read = 0;
  int pos = 0;
  while (read < 6 && ReadDigits(text, dateEnd, pos, widths[read], fields[read])) ++read;
  // 19109 - 17100 = 2009.
  if (fiveDigitYear && read > 0) fields[0] -= 17100;
  int year = fields[0];
  int month = fields[1];
  int day = fields[2];
  int hour = fields[3];
  int minute = fields[4];
  int second = fields[5];
  // Checked before anything is stored, so a rejected text leaves the value unchanged. Day 31
  // passes for any month; SetFields later turns 31 April into 1 May.
  if (read == 0 || day < 1 || day > 31 || month < 1 || month > 12 || hour > 23 || minute >= 60 || second >= 60) {
    return 0;
  }

  if (dateEnd < length) {
    if (text[dateEnd] == 'Z') {
      SetZone(1, 0, 0);
    } else {
      int sign = text[dateEnd] == '-' ? -1 : 1;
      int zoneHours = 0;
      int zoneMinutes = 0;
      pos = dateEnd + 1;
      // The minutes are read only after an apostrophe; without one, as in "+02", they are 0.
      if (ReadDigits(text, length, pos, 2, zoneHours) && pos < length && text[pos] == '\'') {
        ++pos;
        ReadDigits(text, length, pos, 2, zoneMinutes);
      }
      SetZone(sign, zoneHours, zoneMinutes);
      // Takes the offset off to get UTC. The hour may leave its range here: 01:00 at +02'00' gives
      // -1, which SetFields turns into 23:00 of the day before.
      hour -= sign * zoneHours;
      minute -= sign * zoneMinutes;
    }
  }
  SetFields(day, month, year, hour, minute, second, true);
  return fiveDigitYear ? 2 : 1;
}

void GDateTime::FormatDate(GString& out, bool keepUTC, const GString& format) const {
  GDateTime shown = keepUTC ? *this : Shifted(1);
  out = format.IsEmpty() ? GGetString(kDateFormatId) : format;
  // The order fixes the placeholders for callers' formats: %1 is the day, %2 the month name, %3
  // the year. March is string 2400 + 3 = 2403.
  out.Format(GString(shown.mDay), GGetString(kMonthNameBaseId + shown.mMonth), GString(shown.mYear));
}

void GDateTime::FormatTime(GString& out, bool keepUTC, const GString& format) const {
  GDateTime shown = keepUTC ? *this : Shifted(1);
  out = format.IsEmpty() ? GGetString(kTimeFormatId) : format;
  // Smallest unit first: %1 is the second, %2 the minute and %3 the hour, so "%3:%2:%1" shows
  // 09:07:03.
  out.Format(TwoDigits(shown.mSecond), TwoDigits(shown.mMinute), TwoDigits(shown.mHour));
}
