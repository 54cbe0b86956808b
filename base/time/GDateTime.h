#pragma once

#include <cstdint>

class GBuffer;
class GString;
struct tm;

// A calendar time to the second, held in UTC, together with the offset of the zone the value
// belongs to (the machine's for a clock reading, the written one for a parsed PDF date).
// Normalising and differences work on UTC alone, so daylight-saving changes of the machine's zone
// never move a value.
class GDateTime {
 public:
  // Now; 1 January 1980 00:00:00 +0:00 when the clock fails.
  GDateTime();
  // That day at 12:00:00; without keepUTC the date is the machine's local time.
  GDateTime(int day, int month, int year, bool keepUTC);
  GDateTime(int day, int month, int year, int hour, int minute, int second, bool keepUTC);
  // A local time in the given zone (sign +1 or -1); the zone is kept.
  GDateTime(int day, int month, int year, int hour, int minute, int second, int zoneSign, int zoneHours,
            int zoneMinutes);
  GDateTime(const GDateTime& other) = default;
  GDateTime& operator=(const GDateTime& other);

  // Without keepUTC the fields are the machine's local time and are converted to UTC first. The
  // zone stays as it is.
  void SetFields(int day, int month, int year, int hour, int minute, int second, bool keepUTC);
  // The calendar fields from or into a C record (month 0-11, years since 1900); the zone and the
  // record's other fields are not touched.
  void FromTm(const struct tm& record);
  void ToTm(struct tm& record) const;

  int GetDay() const { return mDay; }
  int GetMonth() const { return mMonth; }
  int GetYear() const { return mYear; }
  int GetHour() const { return mHour; }
  int GetMinute() const { return mMinute; }
  int GetSecond() const { return mSecond; }
  int GetZoneSign() const { return mZoneSign; }
  int GetZoneHours() const { return mZoneHours; }
  int GetZoneMinutes() const { return mZoneMinutes; }
  void SetZone(int sign, int hours, int minutes);

  void AddDays(int n);
  // This minus other; 0 when either value is out of the clock's range.
  double SecondsBetween(const GDateTime& other) const;
  // Whole days of SecondsBetween, truncated toward zero.
  int64_t DaysBetween(const GDateTime& other) const;
  bool IsWithin(const GDateTime& other, double seconds) const;
  // -1, 0 or 1 by the calendar fields; the zone does not count.
  int Compare(const GDateTime& other) const;
  bool operator==(const GDateTime& other) const { return Compare(other) == 0; }
  bool operator!=(const GDateTime& other) const { return Compare(other) != 0; }

  // "D:YYYYMMDDHHmmSS" in the value's zone, then "+HH'mm'" / "-HH'mm'", or "Z" for zone 0:00.
  void WritePdfDate(GBuffer& out) const;
  void ToPdfDateString(GString& out) const;
  // 0 when the text is rejected (the value is unchanged), 2 for the old five-digit year form
  // ("19109" is 2009), else 1. Without a zone in the text the stored zone stays.
  int ParsePdfDate(const GBuffer& text);

  // Localised texts (string 2413 "%2 %1, %3" and 2414 "%3:%2:%1" when format is empty); without
  // keepUTC the fields are shown in the value's zone.
  void FormatDate(GString& out, bool keepUTC, const GString& format) const;
  void FormatTime(GString& out, bool keepUTC, const GString& format) const;

  // The machine's present offset from UTC, daylight saving included.
  static void GetLocalZone(int& sign, int& hours, int& minutes);

 private:
  void Normalize();
  bool ToSeconds(int64_t& seconds) const;
  void SetFromSeconds(int64_t seconds);
  // The calendar fields moved by the zone (or by its opposite).
  GDateTime Shifted(int sign) const;
  void SetLocalZone();

  int32_t mDay;
  int32_t mMonth;
  int32_t mYear;
  int32_t mHour;
  int32_t mMinute;
  int32_t mSecond;
  int32_t mZoneSign;
  int32_t mZoneHours;
  int32_t mZoneMinutes;
};
