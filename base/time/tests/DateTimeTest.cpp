#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "base/encoding/GEncoding.h"
#include "base/locale/GBaseStringTables.h"
#include "base/locale/GLocalization.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "testing/StreamTestBytes.h"
#include "testing/Utf8Text.h"

namespace {
std::string Fields(const GDateTime& d) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %c%d:%02d", d.GetYear(), d.GetMonth(), d.GetDay(),
                d.GetHour(), d.GetMinute(), d.GetSecond(), d.GetZoneSign() < 0 ? '-' : '+', d.GetZoneHours(),
                d.GetZoneMinutes());
  return text;
}

std::string PdfDate(const GDateTime& d) {
  GBuffer out;
  d.WritePdfDate(out);
  return Bytes(out);
}

// Runs the test body in a zone with daylight saving (central Europe: +1, +2 from the last Sunday
// of March to the last Sunday of October), restoring the process's zone afterwards.
class ZoneScope {
 public:
  explicit ZoneScope(const char* tz) {
    const char* old = std::getenv("TZ");
    mHad = old != nullptr;
    if (mHad) mOld = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneScope() {
    if (mHad) {
      setenv("TZ", mOld.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool mHad;
  std::string mOld;
};

const char* const kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
}  // namespace

TEST(DateTimeTest, ParsePdfDates) {
  struct Case {
    const char* text;
    int result;
    const char* fields;  // after parsing a value that held 2001-02-03 04:05:06 -3:30
  };
  const Case cases[] = {
      {"D:20090105143000+01'00'", 1, "2009-01-05 13:30:00 +1:00"},
      {"D:20090105143000-05'30'", 1, "2009-01-05 20:00:00 -5:30"},
      {"D:20090105143000+01", 1, "2009-01-05 13:30:00 +1:00"},
      {"D:20090101003000+01'00'", 1, "2008-12-31 23:30:00 +1:00"},
      {"D:20090105143000Z", 1, "2009-01-05 14:30:00 +0:00"},
      {"20090105143000", 1, "2009-01-05 14:30:00 -3:30"},
      {"D:2009", 1, "2009-01-01 00:00:00 -3:30"},
      {"D:19109", 2, "2009-01-01 00:00:00 -3:30"},
      {"D:1910901021200", 2, "2009-01-02 12:00:00 -3:30"},
      {"D:20090230", 1, "2009-03-02 00:00:00 -3:30"},
      {"X:2009", 0, nullptr},
      {"D:20091305", 0, nullptr},
      {"D:20090132", 0, nullptr},
      {"D:20090105240000", 0, nullptr},
      {"D:20090105236000", 0, nullptr},
      {"D:200", 0, nullptr},
      {"D:200+01'00'", 0, nullptr},
      {"D:abcd", 0, nullptr},
      {"", 0, nullptr},
  };
  for (const Case& c : cases) {
    GDateTime date(3, 2, 2001, 4, 5, 6, -1, 0, 0);
    date.SetZone(-1, 3, 30);
    date.SetFields(3, 2, 2001, 4, 5, 6, true);
    EXPECT_EQ(c.result, date.ParsePdfDate(GBuffer(c.text))) << c.text;
    EXPECT_EQ(c.fields != nullptr ? c.fields : "2001-02-03 04:05:06 -3:30", Fields(date)) << c.text;
  }
}

TEST(DateTimeTest, WritePdfDatesInTheirZone) {
  GDateTime date(5, 1, 2009, 13, 30, 0, true);
  date.SetZone(1, 1, 0);
  EXPECT_EQ("D:20090105143000+01'00'", PdfDate(date));
  date.SetZone(-1, 5, 30);
  EXPECT_EQ("D:20090105080000-05'30'", PdfDate(date));
  date.SetZone(1, 0, 0);
  EXPECT_EQ("D:20090105133000Z", PdfDate(date));
  date.SetZone(-1, 0, 0);
  EXPECT_EQ(17u, PdfDate(date).size());

  GDateTime parsed(1, 1, 2000, true);
  ASSERT_EQ(1, parsed.ParsePdfDate(GBuffer("D:20090105143000+01'00'")));
  EXPECT_EQ("D:20090105143000+01'00'", PdfDate(parsed));
  GString text;
  parsed.ToPdfDateString(text);
  EXPECT_EQ("D:20090105143000+01'00'", Utf8(text));
  EXPECT_EQ(GEncoding::GetSystem(), text.GetEncoding());
}

TEST(DateTimeTest, ZonedConstructorConvertsToUtc) {
  GDateTime date(5, 1, 2009, 0, 30, 0, 1, 2, 0);
  EXPECT_EQ("2009-01-04 22:30:00 +2:00", Fields(date));
  EXPECT_EQ("D:20090105003000+02'00'", PdfDate(date));
}

TEST(DateTimeTest, NormalisingAndArithmetic) {
  GDateTime date(31, 1, 2009, true);
  date.AddDays(1);
  EXPECT_EQ(1, date.GetDay());
  EXPECT_EQ(2, date.GetMonth());
  date.AddDays(-2);
  EXPECT_EQ("2009-01-30 12:00:00", Fields(date).substr(0, 19));
  EXPECT_EQ("2009-03-02", Fields(GDateTime(30, 2, 2009, true)).substr(0, 10));
  EXPECT_EQ("2008-03-01", Fields(GDateTime(30, 2, 2008, true)).substr(0, 10));
  EXPECT_EQ("2010-01-01 00:00:00", Fields(GDateTime(31, 12, 2009, 23, 59, 60, true)).substr(0, 19));

  GDateTime a(1, 3, 2009, 0, 0, 0, true);
  GDateTime b(2, 3, 2009, 12, 0, 0, true);
  EXPECT_EQ(1, b.DaysBetween(a));
  EXPECT_EQ(-1, a.DaysBetween(b));
  EXPECT_DOUBLE_EQ(129600.0, b.SecondsBetween(a));
  EXPECT_TRUE(a.IsWithin(b, 129601));
  EXPECT_FALSE(a.IsWithin(b, 129600));
  EXPECT_EQ(-1, a.Compare(b));
  EXPECT_EQ(1, b.Compare(a));

  GDateTime c(1, 3, 2009, 0, 0, 0, true);
  c.SetZone(-1, 7, 0);
  EXPECT_EQ(0, a.Compare(c));
  EXPECT_TRUE(a == c);
  GDateTime copy(3, 3, 2003, true);
  copy = c;
  EXPECT_EQ(Fields(c), Fields(copy));
}

TEST(DateTimeTest, TmRecords) {
  struct tm record = {};
  record.tm_wday = 5;
  GDateTime date(5, 1, 2009, 14, 30, 15, true);
  date.ToTm(record);
  EXPECT_EQ(5, record.tm_mday);
  EXPECT_EQ(0, record.tm_mon);
  EXPECT_EQ(109, record.tm_year);
  EXPECT_EQ(-1, record.tm_isdst);
  EXPECT_EQ(5, record.tm_wday);
  record.tm_mon = 6;
  GDateTime other(1, 1, 2000, true);
  other.SetZone(1, 3, 0);
  other.FromTm(record);
  EXPECT_EQ("2009-07-05 14:30:15 +3:00", Fields(other));
}

// Values are UTC: a daylight-saving change of the machine's zone must not move them or change
// their differences.
TEST(DateTimeTest, DaylightSavingDoesNotMoveUtcValues) {
  ZoneScope zone(kCentralEurope);
  // 02:30 on 29 March 2009 does not exist as local time in central Europe; as UTC it is fine.
  GDateTime gap(29, 3, 2009, 2, 30, 0, true);
  EXPECT_EQ("2009-03-29 02:30:00", Fields(gap).substr(0, 19));
  GDateTime before(28, 3, 2009, 12, 0, 0, true);
  GDateTime after(29, 3, 2009, 12, 0, 0, true);
  EXPECT_DOUBLE_EQ(86400.0, after.SecondsBetween(before));
  EXPECT_EQ(1, after.DaysBetween(before));
  before.AddDays(1);
  EXPECT_EQ(Fields(after), Fields(before));
  GDateTime autumn(25, 10, 2009, 2, 30, 0, true);
  autumn.AddDays(0);
  EXPECT_EQ("2009-10-25 02:30:00", Fields(autumn).substr(0, 19));

  // Local input is converted with the offset in force on that day.
  EXPECT_EQ("2009-01-05 13:30:00", Fields(GDateTime(5, 1, 2009, 14, 30, 0, false)).substr(0, 19));
  EXPECT_EQ("2009-07-05 12:30:00", Fields(GDateTime(5, 7, 2009, 14, 30, 0, false)).substr(0, 19));
}

TEST(DateTimeTest, ClockAndLocalZone) {
  {
    ZoneScope zone("UTC0");
    GDateTime now;
    EXPECT_EQ("+0:00", Fields(now).substr(20));
    EXPECT_GE(now.GetYear(), 2020);
  }
  {
    ZoneScope zone("XST+5:30");
    int sign = 0;
    int hours = 0;
    int minutes = 0;
    GDateTime::GetLocalZone(sign, hours, minutes);
    EXPECT_EQ(-1, sign);
    EXPECT_EQ(5, hours);
    EXPECT_EQ(30, minutes);
  }
  {
    ZoneScope zone(kCentralEurope);
    GDateTime now;
    time_t t = time(nullptr);
    struct tm local;
    localtime_r(&t, &local);
    EXPECT_EQ(1, now.GetZoneSign());
    EXPECT_EQ(local.tm_isdst > 0 ? 2 : 1, now.GetZoneHours());
    // The clock value written in its zone is the local wall-clock time.
    char expected[32];
    strftime(expected, sizeof expected, "D:%Y%m%d%H", &local);
    EXPECT_EQ(expected, PdfDate(now).substr(0, 12));
  }
}

TEST(DateTimeTest, LocalisedDateAndTimeTexts) {
  GLocalization::Init();
  GRegisterBaseStringTables();
  GDateTime date(5, 1, 2009, 14, 5, 9, true);
  date.SetZone(-1, 5, 0);
  GString text;
  date.FormatTime(text, true, GString());
  EXPECT_EQ("14:05:09", Utf8(text));
  date.FormatDate(text, true, GString());
  EXPECT_EQ("January 5, 2009", Utf8(text));
  date.FormatTime(text, false, GString());
  EXPECT_EQ("09:05:09", Utf8(text));
  date.FormatDate(text, false, GString("%1.%3 (%2)"));
  EXPECT_EQ("5.2009 (January)", Utf8(text));
  GDateTime late(31, 12, 2009, 23, 30, 0, true);
  late.SetZone(1, 1, 0);
  late.FormatDate(text, false, GString());
  EXPECT_EQ("January 1, 2010", Utf8(text));
  GLocalization::Shutdown();
}
