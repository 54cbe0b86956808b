#pragma once

#include <vector>

#include "base/string/GString.h"
#include "base/time/GDateTime.h"

class GQXCLogHistory;

// One node of the history's filter tree. A path of child indexes from the root chooses a filter;
// the leaf it reaches gives the filter kind (leaves numbered depth first from 0).
struct HistoryFilterNode {
  enum Kind : int { ePlain = 0, eValueEntry = 1, eChoice = 2 };
  int mKind = ePlain;
  // String ids: one per child for a choice, at most one for a value entry.
  std::vector<int> mLabels;
  std::vector<HistoryFilterNode> mChildren;
  int mLeafNumber = -1;

  // The node the path reaches; null for an index beyond a node's children.
  const HistoryFilterNode* Follow(const std::vector<int>& path) const;
};

// The filter kinds.
enum : int {
  kHistoryFilterNone = 0,
  kHistoryFilterLastFiles = 1,
  kHistoryFilterWithinDays = 2,
  kHistoryFilterWithinHours = 3,
  kHistoryFilterWithinMinutes = 4,
  kHistoryFilterBefore = 5,
  kHistoryFilterAfter = 6,
  kHistoryFilterJobBegins = 7,
  kHistoryFilterJobContains = 8,
  kHistoryFilterFolderBegins = 9,
  kHistoryFilterFolderContains = 10,
  kHistoryFilterHighest = 11,
  kHistoryFilterLowest = 18,
  kHistoryFilterOnly = 25,
  kHistoryFilterWithoutEvents = 32,
  kHistoryFilterWithEvents = 33,
  kHistoryFilterKindCount = 34
};

// The tree the history tool offers, its leaves numbered.
HistoryFilterNode BuildHistoryFilterTree();

// The outcome of an entry in the monitor's one severity order, and its rank in it: Success 0, Fix
// 1, Warning 2, Non-critical Failure 3, Error 4, Critical Failure 5, Non-PDF 6.
int GetHistoryOutcomeLabel(const GQXCLogHistory& entry);
int GetHistorySeverityRank(const GQXCLogHistory& entry);

// Whether the entry passes the filter kind with the value; "now" is the moment the time windows
// are measured from.
bool MatchesHistoryFilter(int kind, const GString& value, const GQXCLogHistory& entry);
bool MatchesHistoryFilter(int kind, const GString& value, const GQXCLogHistory& entry, const GDateTime& now);
// Every run of digits is a number: year, month, day, hour, minute, second, missing ones 0, taken
// as they are and normalised. The last text and result are remembered per thread.
GDateTime ParseFilterDate(const GString& text);
// The preference key of the kind's value ("HistoryFilter" group); null when the kind has none.
const char* GetHistoryFilterKey(int kind);
// 86400, 3600 or 60 for the time windows, else 0.
double FilterUnitSeconds(int kind);
// The value read as a decimal number, 0 when it does not start with one.
double HistoryFilterNumber(const GString& value);
