// The history's filter tree, its predicate and its date parser.
#include <string>
#include <vector>

#include "MonitorTestSupport.h"
#include "common/job/GQXCLogHistory.h"
#include "monitor/tools/GQXMTHistoryFilter.h"

namespace {

class HistoryFilterTest : public MonitorToolsTest {};

TEST_F(HistoryFilterTest, TreeLeavesAreTheFilterKinds) {
  const HistoryFilterNode tree = BuildHistoryFilterTree();
  struct Row {
    std::vector<int> path;
    int kind;
  };
  // A path lists child indexes from the root, and the leaves are numbered straight through the
  // tree in depth-first order. Group 2 holds leaves 2 to 4, so {3, 1} is 6 and {4, 0} is 7. Group
  // 6 has three subgroups of seven leaves, 11 to 17, 18 to 24 and 25 to 31, which puts {7, 1} at
  // 33.
  const Row rows[] = {{{0}, 0},    {{1}, 1},       {{2, 0}, 2},  {{2, 2}, 4},     {{3, 1}, 6},  {{4, 0}, 7},
                      {{5, 1}, 10}, {{6, 0, 0}, 11}, {{6, 1, 6}, 24}, {{6, 2, 6}, 31}, {{7, 1}, 33}};
  for (const Row& row : rows) {
    const HistoryFilterNode* node = tree.Follow(row.path);
    // ASSERT rather than EXPECT, because the next line dereferences the node.
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(row.kind, node->mLeafNumber);
  }
  // The first path is one past the last top-level node and the second one past the last leaf of
  // group 2; a path that leads nowhere must give null.
  EXPECT_EQ(nullptr, tree.Follow({8}));
  EXPECT_EQ(nullptr, tree.Follow({2, 3}));
}

// Flags pile up on the same entry and are not cleared between the checks, so each expected label
// shows which flag wins over those already set. One warning and two fixes together give 41000136;
// adding an error and the non-PDF status gives 41000141.
TEST_F(HistoryFilterTest, OutcomeLabelTakesTheFirstFlagInSeverityOrder) {
  GQXCLogHistory entry = MakeEntry(1, "a.pdf");
  EXPECT_EQ(41000135, GetHistoryOutcomeLabel(entry));
  entry.mNrWarnings = 1;
  entry.mNrFixes = 2;
  EXPECT_EQ(41000136, GetHistoryOutcomeLabel(entry));
  entry.mNrErrors = 1;
  entry.mPreflightStatus = GQXCDataString(40720627);
  EXPECT_EQ(41000141, GetHistoryOutcomeLabel(entry));
}

TEST_F(HistoryFilterTest, PredicateByKind) {
  GQXCLogHistory plain = MakeEntry(1, "ABC_report.pdf", "b.pdf", "Hot Folder");
  GQXCLogHistory warned = MakeEntry(2, "a.pdf", "b.pdf");
  warned.mNrWarnings = 1;
  warned.mNrFixes = 1;
  GQXCLogHistory notPdf = MakeEntry(3, "x.txt");
  notPdf.mPreflightStatus = GQXCDataString(40720627);
  GQXCLogHistory withEvent = MakeEntry(4, "e.pdf");
  withEvent.mSpecialEvents.Append(std::make_pair(TextMessage("E"), TextMessage("D")));

  struct Row {
    int kind;
    const char* value;
    const GQXCLogHistory* entry;
    bool passes;
  };
  // The text filters ignore case: "abc" begins "ABC_report.pdf" and "REP" lies within it. The
  // outcome kinds are a base plus a step from 0 to 6. The entry without flags passes at step 0 and
  // the non-PDF at step 6, while the entry with a warning and a fix passes "only" at step 2 and
  // not at step 1. An unknown kind such as 99 lets nothing through.
  const Row rows[] = {
      {kHistoryFilterJobBegins, "", &plain, true},
      {kHistoryFilterJobContains, "", &plain, true},
      {kHistoryFilterJobBegins, "abc", &plain, true},
      {kHistoryFilterJobContains, "REP", &plain, true},
      // The output job name filters read the input name.
      {kHistoryFilterJobBegins, "a", &warned, true},
      {kHistoryFilterJobBegins, "b", &warned, false},
      {kHistoryFilterFolderBegins, "hot", &plain, true},
      {kHistoryFilterFolderContains, "FOLD", &plain, true},
      {kHistoryFilterFolderContains, "x", &plain, false},
      {kHistoryFilterHighest + 0, "", &plain, true},
      {kHistoryFilterLowest + 6, "", &notPdf, true},
      {kHistoryFilterHighest + 6, "", &notPdf, true},
      {kHistoryFilterHighest + 6, "", &warned, false},
      {kHistoryFilterOnly + 6, "", &plain, false},
      {kHistoryFilterLowest + 0, "", &plain, true},
      {kHistoryFilterLowest + 0, "", &warned, false},
      {kHistoryFilterOnly + 2, "", &warned, true},
      {kHistoryFilterOnly + 1, "", &warned, false},
      {kHistoryFilterWithoutEvents, "", &plain, true},
      {kHistoryFilterWithEvents, "", &plain, false},
      {kHistoryFilterWithEvents, "", &withEvent, true},
      {99, "", &plain, false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.passes, MatchesHistoryFilter(row.kind, GString(row.value), *row.entry))
        << "kind " << row.kind << " value '" << row.value << "' input " << Utf8(row.entry->mInputFileName);
}

TEST_F(HistoryFilterTest, TimeWindowsCountFromTheStopDate) {
  // A fixed present passed to the filter keeps the outcome independent of the clock.
  const GDateTime now(10, 3, 2020, 12, 0, 0, true);
  GQXCLogHistory recent = MakeEntry(1, "a.pdf");
  recent.mEndProcessing = GDateTime(8, 3, 2020, 13, 0, 0, true);  // 47 hours before
  GQXCLogHistory older = MakeEntry(2, "b.pdf");
  older.mEndProcessing = GDateTime(8, 3, 2020, 11, 0, 0, true);  // 49 hours before
  GQXCLogHistory future = MakeEntry(3, "c.pdf");
  future.mEndProcessing = GDateTime(11, 3, 2020, 12, 0, 0, true);
  // Two days are 48 full hours, not calendar days: both entries stopped on 8 March, yet the one 47
  // hours back passes and the one 49 hours back does not. A stop date after the present passes
  // too. A value that is not a number lets nothing through.
  EXPECT_TRUE(MatchesHistoryFilter(kHistoryFilterWithinDays, GString("2"), recent, now));
  EXPECT_FALSE(MatchesHistoryFilter(kHistoryFilterWithinDays, GString("2"), older, now));
  EXPECT_TRUE(MatchesHistoryFilter(kHistoryFilterWithinDays, GString("2"), future, now));
  EXPECT_TRUE(MatchesHistoryFilter(kHistoryFilterWithinHours, GString("48"), recent, now));
  EXPECT_FALSE(MatchesHistoryFilter(kHistoryFilterWithinMinutes, GString("many"), recent, now));
}

TEST_F(HistoryFilterTest, DatesAreTheRunsOfDigits) {
  struct Row {
    const char* text;
    int year, month, day, hour, minute, second;
  };
  // Each run of digits fills the next of year, month, day, hour, minute and second, whatever
  // stands between the runs. Time parts without a run are 0, and a seventh run, the 7 in the last
  // row, is ignored.
  const Row rows[] = {{"2009/01/15", 2009, 1, 15, 0, 0, 0},
                      {"2009/01/15 (13:30:00)", 2009, 1, 15, 13, 30, 0},
                      {"2009/01/15 13:30:00", 2009, 1, 15, 13, 30, 0},
                      {"2009-01-15T13:30:05 and 7", 2009, 1, 15, 13, 30, 5}};
  for (const Row& row : rows) {
    const GDateTime date = ParseFilterDate(GString(row.text));
    EXPECT_EQ(row.year, date.GetYear()) << row.text;
    EXPECT_EQ(row.month, date.GetMonth()) << row.text;
    EXPECT_EQ(row.day, date.GetDay()) << row.text;
    EXPECT_EQ(row.hour, date.GetHour()) << row.text;
    EXPECT_EQ(row.minute, date.GetMinute()) << row.text;
    EXPECT_EQ(row.second, date.GetSecond()) << row.text;
  }
  GQXCLogHistory entry = MakeEntry(1, "a.pdf");  // logged 15 January 2009 12:00
  // A date without a time means midnight. The entry of 12:00 therefore lies before 13:30 on its
  // day, but not before "2009/01/15", and it counts as after that bare date.
  EXPECT_TRUE(MatchesHistoryFilter(kHistoryFilterBefore, GString("2009/01/15 13:30:00"), entry));
  EXPECT_FALSE(MatchesHistoryFilter(kHistoryFilterBefore, GString("2009/01/15"), entry));
  EXPECT_TRUE(MatchesHistoryFilter(kHistoryFilterAfter, GString("2009/01/15"), entry));
}

}  // namespace
