/*
 * Decides whether a history entry passes a filter, given a filter kind, a text value and the
 * entry. BuildHistoryFilterTree numbers the leaves of the tree of choices, and that number is the
 * kind the other functions work with, so the shape of the tree and the kHistoryFilter constants
 * must stay in step. MatchesHistoryFilter sends each kind to a test on time, date, name, severity
 * or events. The severity tests rest on GetHistoryOutcomeLabel, which also gives the text export
 * its outcome column.
 */
#include "monitor/tools/GQXMTHistoryFilter.h"

#include <cstdlib>
#include <string>

#include "base/locale/GLocalization.h"
#include "base/string/GBuffer.h"
#include "common/job/GQXCLogHistory.h"

namespace {

constexpr int kNotPdfText = 40720627;

HistoryFilterNode Plain(int label = 0) {
  HistoryFilterNode node;
  node.mKind = HistoryFilterNode::ePlain;
  if (label != 0) node.mLabels.push_back(label);
  return node;
}

HistoryFilterNode Entry(int label = 0) {
  HistoryFilterNode node;
  node.mKind = HistoryFilterNode::eValueEntry;
  if (label != 0) node.mLabels.push_back(label);
  return node;
}

HistoryFilterNode Choice(std::vector<int> labels, std::vector<HistoryFilterNode> children) {
  HistoryFilterNode node;
  node.mKind = HistoryFilterNode::eChoice;
  node.mLabels = std::move(labels);
  node.mChildren = std::move(children);
  return node;
}

// Numbers the nodes without children from left to right and shares one counter over the whole
// recursion. Choices keep their -1, which is no filter kind.
void NumberLeaves(HistoryFilterNode& node, int& next) {
  if (node.mChildren.empty()) {
    node.mLeafNumber = next++;
    return;
  }
  for (HistoryFilterNode& child : node.mChildren) NumberLeaves(child, next);
}

// The seven levels stand in rank order from 0 to 6, because the position of a leaf becomes the
// rank that MatchesHistoryFilter compares with.
HistoryFilterNode SeverityLevels() {
  return Choice({41103228, 41103227, 41103226, 41103246, 41103225, 41103224, 41103247},
                {Plain(), Plain(), Plain(), Plain(), Plain(), Plain(), Plain()});
}

// The first n characters of text equal value, ignoring case; text and value are folded.
bool BeginsWith(GString text, GString value) {
  // Both parameters are copies, so folding them leaves the entry and the filter value as they
  // were. An empty value matches every text, since the loop below has nothing to compare.
  text.ToLower();
  value.ToLower();
  if (value.UnitLength() > text.UnitLength()) return false;
  for (int i = 0; i < value.UnitLength(); ++i)
    if (text.UnitAt(i) != value.UnitAt(i)) return false;
  return true;
}

bool Contains(GString text, GString value) {
  if (value.IsEmpty()) return true;
  text.ToLower();
  value.ToLower();
  return text.Find(value) >= 0;
}

struct DateCache {
  bool valid = false;
  GString text;
  GDateTime result;
};

}  // namespace

// An empty path gives the node itself. The pointer refers into this tree and holds only as long as
// the tree is neither changed nor destroyed.
const HistoryFilterNode* HistoryFilterNode::Follow(const std::vector<int>& path) const {
  const HistoryFilterNode* node = this;
  for (int index : path) {
    if (index < 0 || index >= static_cast<int>(node->mChildren.size())) return nullptr;
    node = &node->mChildren[static_cast<size_t>(index)];
  }
  return node;
}

// The leaves come out as 0 for no filter, 1 for the last files, 2 to 4 for the time windows, 5 and
// 6 for the dates, 7 to 10 for the names, 11 to 31 for three groups of seven severities, and 32
// and 33 for the events. A leaf added in the middle moves all later kinds.
HistoryFilterNode BuildHistoryFilterTree() {
  const HistoryFilterNode jobName = Choice({41103233, 41103234}, {Entry(), Entry()});
  HistoryFilterNode root =
      Choice({41103210, 41103211, 41103212, 41103213, 41103216, 41103217, 41103223, 41103229},
             {Plain(), Entry(),
              Choice({41103260, 41103259, 41103258}, {Entry(), Entry(), Entry()}),
              Choice({41103214, 41103215}, {Entry(41103261), Entry(41103261)}), jobName, jobName,
              Choice({41103255, 41103256, 41103257}, {SeverityLevels(), SeverityLevels(), SeverityLevels()}),
              Choice({41103230, 41103248}, {Plain(), Plain()})});
  int next = 0;
  NumberLeaves(root, next);
  return root;
}

// The first test that holds wins, so the gravest finding names the outcome: an entry with 2 errors
// and 5 warnings gives 41000139.
int GetHistoryOutcomeLabel(const GQXCLogHistory& entry) {
  if (entry.mPreflightStatus.ToString() == GGetString(kNotPdfText)) return 41000141;
  if (entry.mNrCriticalFailures > 0) return 41000140;
  if (entry.mNrErrors > 0) return 41000139;
  if (entry.mNrFailures > 0) return 41000138;
  if (entry.mNrWarnings > 0) return 41000136;
  if (entry.mNrFixes > 0) return 41000137;
  return 41000135;
}

int GetHistorySeverityRank(const GQXCLogHistory& entry) {
  // The label ids do not run in severity order, as 41000136 ranks above 41000137, so the rank
  // cannot be had by subtraction.
  switch (GetHistoryOutcomeLabel(entry)) {
    case 41000141:
      return 6;
    case 41000140:
      return 5;
    case 41000139:
      return 4;
    case 41000138:
      return 3;
    case 41000136:
      return 2;
    case 41000137:
      return 1;
    default:
      return 0;
  }
}

double HistoryFilterNumber(const GString& value) {
  const GBuffer bytes = value.ToUTF8();
  return std::strtod(bytes.CStr(), nullptr);
}

double FilterUnitSeconds(int kind) {
  switch (kind) {
    case kHistoryFilterWithinDays:
      return 86400.0;
    case kHistoryFilterWithinHours:
      return 3600.0;
    case kHistoryFilterWithinMinutes:
      return 60.0;
    default:
      return 0.0;
  }
}

// Kinds that differ only in before/after or begins/contains share a key and therefore one
// remembered value. The strings name stored preferences, so changing one loses touch with the
// values already saved under it.
const char* GetHistoryFilterKey(int kind) {
  switch (kind) {
    case kHistoryFilterLastFiles:
      return "LastNumberOfDays";
    case kHistoryFilterWithinDays:
      return "ProcessedWithinLast/day";
    case kHistoryFilterWithinHours:
      return "ProcessedWithinLast/hour";
    case kHistoryFilterWithinMinutes:
      return "ProcessedWithinLast/minute";
    case kHistoryFilterBefore:
    case kHistoryFilterAfter:
      return "FinishedProcessing_Before/After";
    case kHistoryFilterJobBegins:
    case kHistoryFilterJobContains:
      return "OutputJobName_Begins/Contains";
    case kHistoryFilterFolderBegins:
    case kHistoryFilterFolderContains:
      return "HotFolderName_Begins/Contains";
    default:
      return nullptr;
  }
}

GDateTime ParseFilterDate(const GString& text) {
  thread_local DateCache cache;
  // Filtering asks for the same text once per entry, so the last result is kept. The valid flag is
  // needed because an empty text would otherwise match the untouched cache at the first call.
  if (cache.valid && cache.text == text) return cache.result;
  int fields[6] = {0, 0, 0, 0, 0, 0};
  int count = 0;
  bool inNumber = false;
  long long number = 0;
  const GBuffer bytes = text.ToUTF8();
  // The loop runs one step past the end and reads a '\0' there, which closes a number that ends
  // the text. "2009-01-15 13:30" gives 2009, 1, 15, 13, 30 and leaves the seconds at 0.
  for (int i = 0; i <= bytes.Length() && count < 6; ++i) {
    const char c = i < bytes.Length() ? bytes.CStr()[i] : '\0';
    if (c >= '0' && c <= '9') {
      // Digits beyond the ninth are dropped, so the number stays at or below 999999999 and fits
      // the int it is cast to.
      if (number < 100000000) number = number * 10 + (c - '0');
      inNumber = true;
    } else if (inNumber) {
      fields[count++] = static_cast<int>(number);
      number = 0;
      inNumber = false;
    }
  }
  GDateTime result;
  // The text runs from year to day but SetFields takes day, month, year, hence the reversed first
  // three indexes.
  result.SetFields(fields[2], fields[1], fields[0], fields[3], fields[4], fields[5], true);
  cache.valid = true;
  cache.text = text;
  cache.result = result;
  return result;
}

bool MatchesHistoryFilter(int kind, const GString& value, const GQXCLogHistory& entry) {
  return MatchesHistoryFilter(kind, value, entry, GDateTime());
}

bool MatchesHistoryFilter(int kind, const GString& value, const GQXCLogHistory& entry, const GDateTime& now) {
  // The last-files kind passes every entry here: one entry on its own cannot show how many came
  // after it.
  if (kind == kHistoryFilterNone || kind == kHistoryFilterLastFiles) return true;
  if (kind >= kHistoryFilterWithinDays && kind <= kHistoryFilterWithinMinutes)
    return HistoryFilterNumber(value) * FilterUnitSeconds(kind) > now.SecondsBetween(entry.mEndProcessing);
  if (kind == kHistoryFilterBefore) return ParseFilterDate(value).Compare(entry.mDatetime) > 0;
  // An entry at exactly the given moment passes neither the before nor the after filter.
  if (kind == kHistoryFilterAfter) return ParseFilterDate(value).Compare(entry.mDatetime) < 0;
  // The job name filters test the name of the file that arrived, not the output name.
  if (kind == kHistoryFilterJobBegins) return BeginsWith(entry.mInputFileName, value);
  if (kind == kHistoryFilterJobContains) return Contains(entry.mInputFileName, value);
  if (kind == kHistoryFilterFolderBegins) return BeginsWith(entry.mHotFolderName, value);
  if (kind == kHistoryFilterFolderContains) return Contains(entry.mHotFolderName, value);
  const int rank = GetHistorySeverityRank(entry);
  // The offset within a group of seven is the rank to compare with: 13 asks for rank 2 or more, 20
  // for rank 2 or less, and 27 for exactly rank 2.
  if (kind >= kHistoryFilterHighest && kind < kHistoryFilterLowest) return rank >= kind - kHistoryFilterHighest;
  if (kind >= kHistoryFilterLowest && kind < kHistoryFilterOnly) return rank <= kind - kHistoryFilterLowest;
  if (kind >= kHistoryFilterOnly && kind < kHistoryFilterWithoutEvents) return rank == kind - kHistoryFilterOnly;
  if (kind == kHistoryFilterWithoutEvents) return entry.mSpecialEvents.Count() == 0;
  if (kind == kHistoryFilterWithEvents) return entry.mSpecialEvents.Count() > 0;
  return false;
}
