#pragma once

#include <cstdint>

// The cleaner's rules for output files: by age, by folder size and by file count, which kinds of
// output file they apply to, and whether empty sub-folders go too. The setters are virtual and
// store what they are given unchecked; their slot order is fixed (the empty-subfolders setter
// before the three file-type operations, although its member comes last), the getters are not
// virtual.
class GQXCCleanUpData {
 public:
  enum DeleteFileTypes : int32_t { kNone = 0, kReports = 1, kNonPdf = 2, kProcessed = 4, kOriginal = 8 };

  GQXCCleanUpData();
  GQXCCleanUpData(const GQXCCleanUpData& other);
  GQXCCleanUpData& operator=(const GQXCCleanUpData& other);
  virtual ~GQXCCleanUpData();

  virtual void SetDeleteDaysCheck(bool check) { mDeleteDaysCheck = check; }
  virtual void SetDeleteDaysValue(int32_t days) { mDeleteDaysValue = days; }
  virtual void SetDeleteMBCheck(bool check) { mDeleteMBCheck = check; }
  virtual void SetDeleteMBValue(int32_t megabytes) { mDeleteMBValue = megabytes; }
  virtual void SetDeleteNumberCheck(bool check) { mDeleteNumberCheck = check; }
  virtual void SetDeleteNumberValue(int32_t count) { mDeleteNumberValue = count; }
  virtual void SetDeleteEmptySubfoldersCheck(bool check) { mDeleteEmptySubfoldersCheck = check; }
  virtual void SetDeleteFileTypes(int32_t types) { mDeleteFileTypes = types; }
  virtual void AddDeleteFileTypes(int32_t types) { mDeleteFileTypes |= types; }
  virtual void RemoveDeleteFileTypes(int32_t types) { mDeleteFileTypes &= ~types; }

  bool GetDeleteDaysCheck() const { return mDeleteDaysCheck; }
  int32_t GetDeleteDaysValue() const { return mDeleteDaysValue; }
  bool GetDeleteMBCheck() const { return mDeleteMBCheck; }
  int32_t GetDeleteMBValue() const { return mDeleteMBValue; }
  bool GetDeleteNumberCheck() const { return mDeleteNumberCheck; }
  int32_t GetDeleteNumberValue() const { return mDeleteNumberValue; }
  int32_t GetDeleteFileTypes() const { return mDeleteFileTypes; }
  bool GetDeleteEmptySubfoldersCheck() const { return mDeleteEmptySubfoldersCheck; }

  // Copies the eight members through the setters (the file types whole).
  void Assign(const GQXCCleanUpData& other);
  bool Equals(const GQXCCleanUpData& other) const;

 private:
  bool mDeleteDaysCheck;
  int32_t mDeleteDaysValue;
  bool mDeleteMBCheck;
  int32_t mDeleteMBValue;
  bool mDeleteNumberCheck;
  int32_t mDeleteNumberValue;
  int32_t mDeleteFileTypes;
  bool mDeleteEmptySubfoldersCheck;
};
