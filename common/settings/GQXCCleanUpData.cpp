/*
 * Gives the clean-up rules their defaults, and copies and compares them member by member.
 */
#include "common/settings/GQXCCleanUpData.h"

GQXCCleanUpData::GQXCCleanUpData()
    : mDeleteDaysCheck(false),
      mDeleteDaysValue(30),
      mDeleteMBCheck(false),
      mDeleteMBValue(10),
      mDeleteNumberCheck(false),
      mDeleteNumberValue(50),
      mDeleteFileTypes(kNone),
      mDeleteEmptySubfoldersCheck(false) {}

// The defaults come first because Assign works through the setters on an already initialised
// object. During construction the virtual calls reach this class's setters, not a derived class's
// overrides.
GQXCCleanUpData::GQXCCleanUpData(const GQXCCleanUpData& other) : GQXCCleanUpData() { Assign(other); }

GQXCCleanUpData& GQXCCleanUpData::operator=(const GQXCCleanUpData& other) {
  Assign(other);
  return *this;
}

GQXCCleanUpData::~GQXCCleanUpData() = default;

void GQXCCleanUpData::Assign(const GQXCCleanUpData& other) {
  if (this == &other) return;
  SetDeleteDaysCheck(other.mDeleteDaysCheck);
  SetDeleteDaysValue(other.mDeleteDaysValue);
  SetDeleteMBCheck(other.mDeleteMBCheck);
  SetDeleteMBValue(other.mDeleteMBValue);
  SetDeleteNumberCheck(other.mDeleteNumberCheck);
  SetDeleteNumberValue(other.mDeleteNumberValue);
  // Replaces the whole mask: copying 2 over 5 gives 2, where adding would give 7.
  SetDeleteFileTypes(other.mDeleteFileTypes);
  SetDeleteEmptySubfoldersCheck(other.mDeleteEmptySubfoldersCheck);
}

// Limits count even while their check is off, so 30 and 40 days differ although neither is
// applied.
bool GQXCCleanUpData::Equals(const GQXCCleanUpData& other) const {
  return mDeleteDaysCheck == other.mDeleteDaysCheck && mDeleteDaysValue == other.mDeleteDaysValue &&
         mDeleteMBCheck == other.mDeleteMBCheck && mDeleteMBValue == other.mDeleteMBValue &&
         mDeleteNumberCheck == other.mDeleteNumberCheck && mDeleteNumberValue == other.mDeleteNumberValue &&
         mDeleteFileTypes == other.mDeleteFileTypes &&
         mDeleteEmptySubfoldersCheck == other.mDeleteEmptySubfoldersCheck;
}
