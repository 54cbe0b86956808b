#pragma once

#include <cstdint>

#include "base/container/GTable.h"

class GString;

// A sorted set of integers kept as ranges, with the text form "50100-50200" or "1-3,5,7-" (the
// listen-port ranges of the services, the selections of list views). The ranges are ascending,
// disjoint and never adjacent: ranges that touch are merged. A range may be open at either end.
class GRangeList {
 public:
  static constexpr int32_t kOpenStart = -2147483647;
  static constexpr int32_t kOpenEnd = 2147483646;
  static constexpr int32_t kAllCount = 2147483647;

  // Results of AddRange.
  static constexpr int kUnchanged = 0;
  static constexpr int kInserted = 1;
  static constexpr int kMerged = 3;
  // Results of Parse.
  static constexpr int kParsed = 0;
  static constexpr int kBadCharacter = 1;
  static constexpr int kMalformed = 2;

  GRangeList() : mAll(0) {}
  // Parses the text; a text that does not parse leaves what it read up to the fault.
  explicit GRangeList(const GString& text);
  GRangeList(const GRangeList& other);
  GRangeList& operator=(const GRangeList& other);

  void Clear();
  // Marks the list as standing for every integer ("select all"); Clear and Parse undo it.
  void SetAll() { mAll = 1; }
  bool IsAll() const { return mAll != 0; }

  int RangeCount() const { return mStarts.Count(); }
  // Number of members, summed in 64 bits and saturated at kAllCount, which is also the count of
  // a list that stands for every integer (an open range holds more than 32 bits can count).
  int32_t Count() const;
  // Start and length of range i; a bad position leaves the outputs alone.
  void GetRange(int i, int32_t& start, int64_t& length) const;
  // Position of the range holding value (true), else of the first range above it (false).
  bool FindRange(int32_t value, int& position) const;
  bool Contains(int32_t value) const;
  // The smallest member above value, or value itself when there is none: walk with Next(-1)
  // until Next returns its argument.
  int32_t Next(int32_t value) const;

  // Adds first .. last (in either order): kUnchanged when every value was a member already,
  // kInserted when a new range went in without absorbing one, kMerged when ranges were joined.
  int AddRange(int32_t first, int32_t last);
  int AddValue(int32_t value) { return AddRange(value, value); }
  void RemoveRangesAt(int position, int n);
  void MergeWithNext(int k, int next);

  // Reads the text form; spaces and tabs are ignored. kBadCharacter for a character other than a
  // digit, '-' or ',' (the list stays as it was); kMalformed for a broken list or a number beyond
  // 32 bits (the ranges read before the fault stay).
  int Parse(const GString& text);
  // Writes the ranges with every number shifted by offset. The standard form (port ranges) is
  // Format(out): separator ",", dash "-", no offset.
  void Format(GString& out) const;
  void Format(GString& out, int32_t offset, const GString& separator, const GString& dash) const;

 private:
  unsigned char mAll;
  GTable<int32_t> mStarts;
  GTable<int32_t> mEnds;
};
