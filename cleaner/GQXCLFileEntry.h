#pragma once

#include <cstdint>

#include "base/time/GDateTime.h"

class GPathName;
class GString;

// One recorded file: its size when it was recorded, the moment (UTC) the cleaner recorded it (not
// a time stamp of the file system) and its kind (1 reports, 2 non-PDF, 4 processed, 8 original; 0
// when a stored entry named no valid kind). Sizes are 64-bit: output files beyond 2 GB are real.
class GQXCLFileEntry {
 public:
  // Size 0, now, kind 0.
  GQXCLFileEntry();
  GQXCLFileEntry(int64_t size, const GDateTime& date, int32_t kind);

  // Size from the file as it is now (0 when it cannot be read), date now, the kind.
  void Refresh(int32_t kind, const GPathName& file);
  // The entry text: three quoted tokens, the kind, the date as a PDF date and the size.
  GString Format() const;
  // Reads an entry text. Only the kinds 1, 2, 4 and 8 are taken, and only then the date and the
  // size; any other text leaves size 0, now and kind 0.
  void Parse(const GString& text);

  int64_t GetSize() const { return mSize; }
  const GDateTime& GetDate() const { return mDate; }
  void SetDate(const GDateTime& date) { mDate = date; }
  int32_t GetKind() const { return mKind; }

  static bool IsValidKind(int32_t kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 8; }
  // The current moment, UTC, written with "Z".
  static GDateTime Now();

 private:
  int64_t mSize;
  GDateTime mDate;
  int32_t mKind;
};
