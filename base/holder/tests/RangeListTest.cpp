/*
 * Checks the range list mainly through its text form: a list is parsed from text, edited or
 * queried, and formatted again for comparison. Because stored ranges are ascending and merged, the
 * text also shows whether an edit kept the list in order. Tables of cases drive the parsing,
 * adding and lookup tests, and a failing row prints its input while the loop goes on. In these
 * texts "-5" is the single value minus five; an open start up to minus five is "--5".
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/holder/GRangeList.h"
#include "base/string/GString.h"
#include "testing/Utf8Text.h"

namespace {
std::string Formatted(const GRangeList& list) {
  GString out;
  list.Format(out);
  return Utf8(out);
}

// Turns each start and length into a start and an inclusive end. The sum is done in 64 bits
// because the length of "-" is 4294967294, beyond 32 bits.
std::vector<std::pair<int32_t, int64_t>> Ranges(const GRangeList& list) {
  std::vector<std::pair<int32_t, int64_t>> ranges;
  for (int i = 0; i < list.RangeCount(); ++i) {
    int32_t start = 0;
    int64_t length = 0;
    list.GetRange(i, start, length);
    ranges.emplace_back(start, start + length - 1);
  }
  return ranges;
}

// A text that fails to parse is reported but does not stop the test, which goes on with the ranges
// read so far.
GRangeList Make(const char* text) {
  GRangeList list;
  EXPECT_EQ(GRangeList::kParsed, list.Parse(GString(text))) << text;
  return list;
}

using R = std::vector<std::pair<int32_t, int64_t>>;
}  // namespace

// Results are written as numbers: 0 is kParsed, 2 is kMalformed. A dash is a sign or a range mark
// depending on its place: in "2--5" the first joins and the second negates, giving 2 to -5, stored
// as -5 to 2. Order in the text does not matter: in "5,1-3,4" the 4 closes the gap and leaves 1-5.
// A fault keeps what came before it, so "4,--,9" holds 4 and never reaches 9. 2147483647 still
// fits as a single value, one above kOpenEnd, while 2147483648 is malformed.
TEST(RangeListParseTest, TextFormsRoundTrip) {
  struct Case {
    const char* text;
    int result;
    R ranges;
    const char* formatted;
  } cases[] = {
      {"50100-50200", 0, {{50100, 50200}}, "50100-50200"},
      {"1-3,5,7-", 0, {{1, 3}, {5, 5}, {7, GRangeList::kOpenEnd}}, "1-3,5,7-"},
      {" 1 - 3 ,\t5", 0, {{1, 3}, {5, 5}}, "1-3,5"},
      {"-", 0, {{GRangeList::kOpenStart, GRangeList::kOpenEnd}}, "-"},
      {"-5", 0, {{-5, -5}}, "-5"},
      {"2--5", 0, {{-5, 2}}, "-5-2"},
      {"--5", 0, {{GRangeList::kOpenStart, -5}}, "--5"},
      {"-,3", 0, {{GRangeList::kOpenStart, GRangeList::kOpenEnd}}, "-"},
      {"5,1-3,4", 0, {{1, 5}}, "1-5"},
      {"3-1", 0, {{1, 3}}, "1-3"},
      {"1,2,", 2, {{1, 2}}, "1-2"},
      {"", 2, {}, ""},
      {"  ", 2, {}, ""},
      {",1", 2, {}, ""},
      {"1-2-3", 2, {{1, 2}}, "1-2"},
      {"1--", 2, {}, ""},
      {"4,--,9", 2, {{4, 4}}, "4"},
      {"2147483647", 0, {{2147483647, 2147483647}}, "2147483647"},
      {"7,2147483648", 2, {{7, 7}}, "7"},
  };
  for (const Case& c : cases) {
    GRangeList list;
    EXPECT_EQ(c.result, list.Parse(GString(c.text))) << c.text;
    EXPECT_EQ(c.ranges, Ranges(list)) << c.text;
    EXPECT_EQ(c.formatted, Formatted(list)) << c.text;
  }
}

TEST(RangeListParseTest, ForeignCharacterLeavesTheListAlone) {
  GRangeList list = Make("1-3");
  // The valid 4 before the semicolon must not get in either, unlike with a malformed list, which
  // keeps its first ranges.
  EXPECT_EQ(GRangeList::kBadCharacter, list.Parse(GString("4;5")));
  EXPECT_EQ("1-3", Formatted(list));
  // The literal is split because a hex escape takes every hex digit that follows, and would
  // swallow the 5.
  EXPECT_EQ(GRangeList::kBadCharacter, list.Parse(GString::FromUTF8("4\xE2\x80\x93" "5")));  // an en dash
  EXPECT_EQ("1-3", Formatted(list));
  GRangeList fromText(GString("8-9"));
  EXPECT_EQ("8-9", Formatted(fromText));
}

TEST(RangeListFormatTest, OffsetSeparatorAndDash) {
  GRangeList list = Make("1-3,5,7-");
  GString out;
  list.Format(out, 1, GString(","), GString("-"));
  EXPECT_EQ("2-4,6,8-", Utf8(out));
  // The text of the first call is still in out and must be replaced, not extended. The open end
  // has no number to shift, so 7- becomes -3 and a bare dash.
  list.Format(out, -10, GString("; "), GString(".."));
  EXPECT_EQ("-9..-7; -5; -3..", Utf8(out));
}

TEST(RangeListTest, CountSaturatesInsteadOfOverflowing) {
  EXPECT_EQ(101, Make("50100-50200").Count());
  EXPECT_EQ(0, GRangeList().Count());
  EXPECT_EQ(5, Make("1-3,8,10").Count());
  EXPECT_EQ(2147483646 - 7 + 1, Make("7-").Count());
  EXPECT_EQ(GRangeList::kAllCount, Make("-").Count());      // 4294967294 members
  // The first part is the single value -5, so the sum is 1 + 2147483647 = 2147483648, just one
  // more than kAllCount.
  EXPECT_EQ(GRangeList::kAllCount, Make("-5,0-").Count());
  GRangeList all;
  all.SetAll();
  EXPECT_EQ(2147483647, all.Count());
  EXPECT_TRUE(all.Contains(-123456));
  // Every value is a member already, so there is nothing to add.
  EXPECT_EQ(GRangeList::kUnchanged, all.AddValue(3));
  all.Clear();
  EXPECT_FALSE(all.IsAll());
  EXPECT_EQ(0, all.Count());
}

TEST(RangeListTest, NextWalksTheMembers) {
  GRangeList ports = Make("50100-50200");
  EXPECT_EQ(50151, ports.Next(50150));
  EXPECT_EQ(50200, ports.Next(50200));
  EXPECT_EQ(50100, ports.Next(-1));
  EXPECT_EQ(-1, GRangeList().Next(-1));
  GRangeList small = Make("4-6");
  EXPECT_EQ(4, small.Next(-1));
  EXPECT_EQ(6, small.Next(6));
  std::vector<int32_t> walked;
  GRangeList list = Make("1-2,5,9");
  // Next returns its argument after the last member, so v equals prev once 9 has been recorded. On
  // an empty list the first call would give -1, equal to the initial prev, and the body would not
  // run.
  for (int32_t v = list.Next(-1), prev = -1; v != prev; prev = v, v = list.Next(v)) walked.push_back(v);
  EXPECT_EQ((std::vector<int32_t>{1, 2, 5, 9}), walked);
  GRangeList all;
  all.SetAll();
  EXPECT_EQ(8, all.Next(7));
  // No larger 32-bit value exists, so the walk has to end here instead of stepping past the limit.
  EXPECT_EQ(INT32_MAX, all.Next(INT32_MAX));
  GRangeList top;
  top.AddValue(INT32_MAX);
  EXPECT_EQ(INT32_MAX, top.Next(INT32_MAX));
}

// The result tells how the range went in, not whether neighbours were joined afterwards. Adding 4
// to "1-3,5-6" overlaps nothing, so it reports kInserted although the list ends as 1-6. Adding 2
// to 6 to "1-3" overlaps a range and reports kMerged.
TEST(RangeListTest, AddRangeMergesAndReportsWhatItDid) {
  struct Case {
    const char* list;
    int32_t first, last;
    int result;
    const char* after;
  } cases[] = {
      {"1-3,5-6", 4, 4, GRangeList::kInserted, "1-6"},  // inserted, then merged on both sides
      {"1-3,5-9", 2, 5, GRangeList::kMerged, "1-9"},
      {"1-3", 2, 2, GRangeList::kUnchanged, "1-3"},
      {"1-3", 3, 1, GRangeList::kUnchanged, "1-3"},
      {"", 7, 7, GRangeList::kInserted, "7"},
      {"1,9", 5, 5, GRangeList::kInserted, "1,5,9"},
      {"1-3", 2, 6, GRangeList::kMerged, "1-6"},           // first inside, last outside
      {"1-3,8-9", 2, 6, GRangeList::kMerged, "1-6,8-9"},
      {"1-3,8-9", 2, 7, GRangeList::kMerged, "1-9"},        // reaches the next range
      {"1-3,5,7,12-14", 2, 10, GRangeList::kMerged, "1-10,12-14"},
      {"5-9", 1, 6, GRangeList::kMerged, "1-9"},            // first outside, last inside
      {"1,5-9", 3, 6, GRangeList::kMerged, "1,3-9"},
      {"1-2,5-9", 3, 6, GRangeList::kMerged, "1-9"},        // touches the range before
      {"3,5,7", 1, 9, GRangeList::kMerged, "1-9"},          // swallows ranges wholly inside
      {"1-2,8-9", 4, 5, GRangeList::kInserted, "1-2,4-5,8-9"},
      {"-3,8-", 4, 7, GRangeList::kInserted, "-3,4-"},
      {"--3,8-", -2, 7, GRangeList::kInserted, "-"},
  };
  for (const Case& c : cases) {
    GRangeList list;
    // The result is not checked, because the row with the empty text is malformed by rule and
    // simply leaves an empty list.
    list.Parse(GString(c.list));
    EXPECT_EQ(c.result, list.AddRange(c.first, c.last)) << c.list << " + " << c.first << ".." << c.last;
    EXPECT_EQ(c.after, Formatted(list)) << c.list << " + " << c.first << ".." << c.last;
  }
}

TEST(RangeListTest, LookupsAndEditing) {
  GRangeList list = Make("1-3,7-9,20");
  int position = -1;
  struct Case {
    int32_t value;
    bool found;
    int position;
  } cases[] = {{0, false, 0}, {1, true, 0}, {3, true, 0}, {4, false, 1}, {8, true, 1}, {15, false, 2}, {20, true, 2}, {21, false, 3}};
  // A value above all ranges, such as 21, gives position 3, the range count, which is not a valid
  // index.
  for (const Case& c : cases) {
    EXPECT_EQ(c.found, list.FindRange(c.value, position)) << c.value;
    EXPECT_EQ(c.position, position) << c.value;
    EXPECT_EQ(c.found, list.Contains(c.value)) << c.value;
  }
  int32_t start = -5;
  int64_t length = -5;
  // Positions 3 and -1 lie just outside the three ranges, so both outputs must keep their -5.
  list.GetRange(3, start, length);
  list.GetRange(-1, start, length);
  EXPECT_EQ(-5, start);
  EXPECT_EQ(-5, length);
  list.RemoveRangesAt(1, 5);  // positions beyond the end are skipped
  EXPECT_EQ("1-3", Formatted(list));
  list.RemoveRangesAt(0, 0);
  EXPECT_EQ(1, list.RangeCount());

  GRangeList copy(list);
  // 4 touches 1-3 and extends it in the copy; the source must not change with it.
  copy.AddValue(4);
  EXPECT_EQ("1-4", Formatted(copy));
  EXPECT_EQ("1-3", Formatted(list));
  list = copy;
  EXPECT_EQ("1-4", Formatted(list));
}
