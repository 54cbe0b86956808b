// Single values between the wire and the data classes.
#include <gtest/gtest.h>

#include <ctime>

#include "GQXCSoapH.h"
#include "base/container/GTable.h"
#include "base/holder/GRangeList.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/time/GDateTime.h"
#include "soap/convert/GQXCValueConverters.h"
#include "testing/Utf8Text.h"

namespace {

// A null Data() is replaced by an empty literal before std::string is built from it; the length
// comes from Length(), not from a closing zero.
std::string Bytes(const GBuffer& b) { return std::string(b.Data() ? b.Data() : "", b.Length()); }

TEST(ValueConvertersTest, TextsTravelAsUtf8AndAnEmptyTextClearsTheWire) {
  const std::string wire = "K\xC3\xB6ln \xF0\x9F\x98\x80";  // "Köln" and a character beyond U+FFFF
  GString text = SoapStringToGString(wire);
  std::string back = "old value";
  GStringToSoapString(text, back);
  EXPECT_EQ(back, wire);

  // back still holds the text from above, so an empty text has to overwrite it rather than be
  // skipped.
  GStringToSoapString(GString(), back);
  EXPECT_EQ(back, "");
}

TEST(ValueConvertersTest, BuffersAreAsciiOnThisSide) {
  GBuffer id = SoapStringToGBuffer("VC-p1");
  EXPECT_EQ(Bytes(id), "VC-p1");
  std::string wire = "old";
  GBufferToSoapString(id, wire);
  EXPECT_EQ(wire, "VC-p1");
  GBufferToSoapString(GBuffer(), wire);
  EXPECT_EQ(wire, "");
}

TEST(ValueConvertersTest, PathsArriveInTheirNormalisedInternalForm) {
  struct Case {
    const char* wire;
    const char* path;
  } cases[] = {
      {"/srv/hot/in", "/srv/hot/in"},
      {"/srv/hot/./in/", "/srv/hot/in"},
      {"/srv/hot/out/../in", "/srv/hot/in"},
      {"relative/dir", "relative/dir"},
      {"", ""},
  };
  for (const Case& c : cases) {
    GPathName path = SoapStringToPathName(c.wire);
    EXPECT_EQ(Utf8(path.GetInternalString()), c.path) << c.wire;
    // For the empty path this must be cleared; in the other cases it must be replaced.
    std::string back = "stale";
    PathNameToSoapString(path, back);
    EXPECT_EQ(back, c.path) << c.wire;
  }
}

TEST(ValueConvertersTest, RangeListsWithOffsetAndOpenBounds) {
  struct Case {
    const char* text;
    int offset;
    const char* expected;
  } cases[] = {
      {"50100-50200", 0, "50100-50200"},
      {"1-3,5,7-", 0, "1-3,5,7-"},
      {"1-3,5,7-", 1, "2-4,6,8-"},
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    GRangeList ranges;
    ranges.AddValue(99999);  // cleared before parsing
    SoapStringToRangeList(c.text, ranges);
    // The offset moves each bound and single value: with 1, "1-3,5,7-" becomes "2-4,6,8-". The
    // open end has no number and stays open.
    EXPECT_EQ(Utf8(RangeListToText(ranges, c.offset)), c.expected) << c.text << " + " << c.offset;
  }
  GRangeList openStart;
  openStart.AddRange(GRangeList::kOpenStart, 4);
  openStart.AddValue(10);
  // The leading "-" marks the open start, not a negative number: the bound 4 becomes 3 and the
  // value 10 becomes 9.
  EXPECT_EQ(Utf8(RangeListToText(openStart, -1)), "-3,9");
}

TEST(ValueConvertersTest, WireDatesTakeTheSixCalendarFields) {
  struct tm wire = {};
  wire.tm_year = 109;
  wire.tm_mon = 9;
  wire.tm_mday = 12;
  wire.tm_hour = 14;
  wire.tm_min = 5;
  wire.tm_sec = 9;
  wire.tm_wday = 6;  // wrong on purpose: ignored
  wire.tm_yday = 300;
  wire.tm_isdst = 1;
  GDateTime date = SoapToDateTime(wire);
  EXPECT_EQ(date.GetDay(), 12);
  EXPECT_EQ(date.GetMonth(), 10);
  EXPECT_EQ(date.GetYear(), 2009);
  EXPECT_EQ(date.GetHour(), 14);
  EXPECT_EQ(date.GetMinute(), 5);
  EXPECT_EQ(date.GetSecond(), 9);

  // Left without initial values apart from a wrong weekday, so the fields checked below have to be
  // written by DateTimeToSoap.
  struct tm back;
  back.tm_wday = 5;
  DateTimeToSoap(date, back);
  EXPECT_EQ(back.tm_year, 109);
  EXPECT_EQ(back.tm_mon, 9);
  EXPECT_EQ(back.tm_mday, 12);
  EXPECT_EQ(back.tm_hour, 14);
  // In a struct tm a negative value means that it is not known whether daylight saving time
  // applies. The 1 that came in is not handed back.
  EXPECT_EQ(back.tm_isdst, -1);
  // The weekday is reset, not worked out: 12 October 2009 was a Monday, which would be 1.
  EXPECT_EQ(back.tm_wday, 0);
}

TEST(ValueConvertersTest, PathListsAreReplacedInOrder) {
  GTable<GPathName> paths;
  paths.Append(GPathName("/stale"));
  SoapToPathList({"/b", "/a/./x/", "/c"}, paths);
  // Three entries, not four: the stale path was dropped before the new ones were added.
  ASSERT_EQ(paths.Count(), 3);
  EXPECT_EQ(Utf8(paths[1].GetInternalString()), "/a/x");

  std::vector<std::string> wire{"stale"};
  PathListToSoap(paths, wire);
  EXPECT_EQ(wire, (std::vector<std::string>{"/b", "/a/x", "/c"}));
}

}  // namespace
