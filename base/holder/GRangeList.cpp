/*
 * Keeps a set of 32-bit integers as closed ranges in two parallel arrays, sorted, disjoint and
 * with touching ranges joined. Parse reads text into ranges and passes each to AddRange, which
 * restores that order by removing, widening and merging. Membership, stepping and insertion rest
 * on the binary search in FindRange, so both arrays must change together. While mAll is set,
 * lookups answer for every value and AddRange changes nothing.
 */
#include "base/holder/GRangeList.h"

#include "base/encoding/GEncoding.h"
#include "base/string/GString.h"

GRangeList::GRangeList(const GString& text) : mAll(0) { Parse(text); }

GRangeList::GRangeList(const GRangeList& other) : mAll(other.mAll) {
  mStarts.CopyFrom(other.mStarts);
  mEnds.CopyFrom(other.mEnds);
}

GRangeList& GRangeList::operator=(const GRangeList& other) {
  if (this != &other) {
    mStarts.CopyFrom(other.mStarts);
    mEnds.CopyFrom(other.mEnds);
    mAll = other.mAll;
  }
  return *this;
}

void GRangeList::Clear() {
  mStarts.RemoveAll();
  mEnds.RemoveAll();
  mAll = 0;
}

// Adds up in 64 bits and stops at kAllCount, so the sum is below that cap when it is narrowed.
// Ranges 1-3 and 7-7 give 3 + 1 = 4.
int32_t GRangeList::Count() const {
  if (mAll) return kAllCount;
  int64_t sum = 0;
  for (int i = 0; i < mStarts.Count(); ++i) {
    sum += int64_t(mEnds[i]) - mStarts[i] + 1;
    if (sum >= kAllCount) return kAllCount;
  }
  return static_cast<int32_t>(sum);
}

// An index outside the list leaves both results untouched. The length is 64-bit because a range
// over all 32-bit values has 2^32 members.
void GRangeList::GetRange(int i, int32_t& start, int64_t& length) const {
  if (i < 0 || i >= mStarts.Count()) return;
  start = mStarts[i];
  length = int64_t(mEnds[i]) - mStarts[i] + 1;
}

// On a miss, position is where a range holding value would be inserted, up to Count(). With 1-3
// and 7-9, value 5 gives position 1 and false.
bool GRangeList::FindRange(int32_t value, int& position) const {
  // The ranges are sorted and disjoint: the first range whose end is not below value either
  // holds it or lies above it.
  int low = 0;
  int high = mStarts.Count();
  while (low < high) {
    int mid = low + (high - low) / 2;
    if (mEnds[mid] < value) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  position = low;
  return low < mStarts.Count() && mStarts[low] <= value;
}

bool GRangeList::Contains(int32_t value) const {
  if (mAll) return true;
  int position = 0;
  return FindRange(value, position);
}

// Gives the smallest member above value, or value itself when there is none, which ends a caller's
// loop. With 1-3 and 7-9: 0 gives 1, 3 and 5 give 7, 9 gives 9.
int32_t GRangeList::Next(int32_t value) const {
  if (mAll) return value < INT32_MAX ? value + 1 : value;
  int n = mStarts.Count();
  int i = 0;
  if (!FindRange(value, i)) --i;  // i: the last range that starts at or below value
  if (i < 0) return n > 0 ? mStarts[0] : value;
  if (int64_t(value) + 1 <= mEnds[i]) return value + 1;
  if (i + 1 < n) return mStarts[i + 1];
  return value;
}

int GRangeList::AddRange(int32_t first, int32_t last) {
  if (mAll) return kUnchanged;
  if (last < first) {
    int32_t t = first;
    first = last;
    last = t;
  }
  int i = 0;
  int j = 0;
  bool firstInside = FindRange(first, i);
  bool lastInside = FindRange(last, j);
  // Both ends lie in existing ranges: adding 2-8 to 1-3 and 7-9 stretches the first to 9 and
  // removes the second.
  if (firstInside && lastInside) {
    if (i == j) return kUnchanged;
    mEnds[i] = mEnds[j];
    RemoveRangesAt(i + 1, j - i);
    return kMerged;
  }
  // Here j is the first range above last, so only those between i and j are swallowed. Adding 2-6
  // to 1-3, 5-5, 7-9 drops 5-5, gives 1-6, then joins 7-9 into 1-9.
  if (firstInside) {
    RemoveRangesAt(i + 1, j - i - 1);
    mEnds[i] = last;
    MergeWithNext(i, i + 1);
    return kMerged;
  }
  if (lastInside) {
    // Once the covered ranges are gone, the range that held last has moved down from j to i.
    RemoveRangesAt(i, j - i);
    mStarts[i] = first;
    MergeWithNext(i - 1, i);
    return kMerged;
  }
  RemoveRangesAt(i, j - i);
  mStarts.Insert(i, first);
  try {
    mEnds.Insert(i, last);
  } catch (...) {
    // Takes the start out again, as arrays of unequal length would pair starts with wrong ends.
    mStarts.RemoveAt(i);
    throw;
  }
  // The upper neighbour goes first: merging into i - 1 would shift the new range away from index
  // i.
  MergeWithNext(i, i + 1);
  MergeWithNext(i - 1, i);
  return i == j ? kInserted : kMerged;
}

// Later ranges move down after each removal, so the same position is used n times.
void GRangeList::RemoveRangesAt(int position, int n) {
  for (int k = 0; k < n; ++k) {
    if (position < 0 || position >= mStarts.Count()) continue;
    mStarts.RemoveAt(position);
    mEnds.RemoveAt(position);
  }
}

// Joins ranges that touch, such as 1-3 and 4-6. Callers may pass neighbours that do not exist. The
// sum is 64-bit because an end may be INT32_MAX.
void GRangeList::MergeWithNext(int k, int next) {
  if (k < 0 || next >= mStarts.Count()) return;
  if (int64_t(mEnds[k]) + 1 != mStarts[next]) return;
  mEnds[k] = mEnds[next];
  RemoveRangesAt(next, 1);
}

namespace {
// What has been read of the current item: nothing, "-", "5" or "-5", "5-", "5--" or "--", and a
// complete range.
enum ParseState { kItem, kAfterLeadingDash, kAfterLow, kAfterLowDash, kNegatedUpper, kAfterRange };
}  // namespace

// A bad character is reported before the old ranges are dropped. A malformed item stops the
// reading later, and ranges added before it stay in the list.
int GRangeList::Parse(const GString& text) {
  mAll = 0;
  GBuffer ascii;
  if (text.GetEncoding() != nullptr) text.ConvertTo(ascii, GEncoding::GetASCII());
  GBuffer items;
  for (int k = 0; k < ascii.Length(); ++k) {
    char c = static_cast<char>(ascii.ByteAt(k));
    // Blanks vanish before the items are read, so "1 - 3" equals "1-3".
    if (c == ' ' || c == '\t') continue;
    if ((c < '0' || c > '9') && c != '-' && c != ',') return kBadCharacter;
    items.AppendChar(c);
  }
  mStarts.RemoveAll();
  mEnds.RemoveAll();
  if (items.IsEmpty()) return kMalformed;

  ParseState state = kItem;
  int64_t low = 0;
  int k = 0;
  const int n = items.Length();
  while (k < n) {
    char c = static_cast<char>(items.ByteAt(k));
    if (c >= '0' && c <= '9') {
      int64_t number = 0;
      while (k < n && items.ByteAt(k) >= '0' && items.ByteAt(k) <= '9') {
        number = number * 10 + (items.ByteAt(k) - '0');
        // A number beyond 32 bits would wrap into another port or row: refuse it.
        if (number > INT32_MAX) return kMalformed;
        ++k;
      }
      switch (state) {
        case kItem:
          low = number;
          state = kAfterLow;
          break;
        case kAfterLeadingDash:
          // A leading dash is a sign, not an open start: "-5" is minus five. The limit on number
          // means the negation fits.
          low = -number;
          state = kAfterLow;
          break;
        case kAfterLowDash:
          AddRange(static_cast<int32_t>(low), static_cast<int32_t>(number));
          state = kAfterRange;
          break;
        case kNegatedUpper:
          AddRange(static_cast<int32_t>(low), static_cast<int32_t>(-number));
          state = kAfterRange;
          break;
        default:
          return kMalformed;  // a digit run is read whole, so no digit follows one
      }
      continue;
    }
    ++k;
    if (c == '-') {
      switch (state) {
        case kItem:
          state = kAfterLeadingDash;
          break;
        case kAfterLeadingDash:
          // A second leading dash makes the start open: "--5" is everything up to -5.
          low = kOpenStart;
          state = kNegatedUpper;
          break;
        case kAfterLow:
          state = kAfterLowDash;
          break;
        case kAfterLowDash:
          state = kNegatedUpper;
          break;
        default:
          return kMalformed;
      }
    } else {
      switch (state) {
        case kAfterLeadingDash:
          AddRange(kOpenStart, kOpenEnd);
          break;
        case kAfterLow:
          AddRange(static_cast<int32_t>(low), static_cast<int32_t>(low));
          break;
        case kAfterLowDash:
          AddRange(static_cast<int32_t>(low), kOpenEnd);
          break;
        case kAfterRange:
          break;
        default:
          // Reached by an empty item, as in "1,,2", or by a double dash with no number after it.
          return kMalformed;
      }
      state = kItem;
    }
  }
  // The end of the text closes the last item as a comma would, but a trailing comma leaves kItem
  // and is malformed.
  switch (state) {
    case kAfterLowDash:
      AddRange(static_cast<int32_t>(low), kOpenEnd);
      return kParsed;
    case kAfterLow:
      AddRange(static_cast<int32_t>(low), static_cast<int32_t>(low));
      return kParsed;
    case kAfterLeadingDash:
      AddRange(kOpenStart, kOpenEnd);
      return kParsed;
    case kAfterRange:
      return kParsed;
    default:
      return kMalformed;
  }
}

void GRangeList::Format(GString& out) const { Format(out, 0, GString(","), GString("-")); }

// The offset is added in 64 bits so it cannot wrap, and open ends are left blank. With offset 1,
// ranges 0-2 and 4-4 print as "1-3,5" using a comma and a dash.
void GRangeList::Format(GString& out, int32_t offset, const GString& separator, const GString& dash) const {
  out = GString("");
  for (int i = 0; i < mStarts.Count(); ++i) {
    if (i > 0) out += separator;
    if (mStarts[i] != kOpenStart) out += GString(static_cast<long long>(offset) + mStarts[i]);
    if (mStarts[i] != mEnds[i]) {
      out += dash;
      if (mEnds[i] != kOpenEnd) out += GString(static_cast<long long>(offset) + mEnds[i]);
    }
  }
}
