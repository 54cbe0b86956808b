#pragma once

#include <cstdint>

#include "base/container/GHashTable.h"
#include "base/string/GString.h"
#include "cleaner/GQXCLCleanDataDict.h"
#include "common/hotfolder/GQXCHotFolderStatus.h"
#include "common/settings/GQXCCleanUpData.h"

class GPathName;
class GQXCCleanHotFolderData;
class GQXCDumpStream;
template <class T>
class GTable;

// The cleaner's working object: the clean-up rules from the engine, the four clean-data
// dictionaries (reports, non-PDF, original, processed) and the status of every hot folder. It
// records each finished output file it is handed and deletes recorded files by age, then count,
// then total size, per output folder and kind, removing sub-folders that became empty. Files
// are deleted only in the output folders of enabled hot folders, and only below them (see
// GQXCLSafeRemoval.h); every folder counts as inactive until the engine reports its hot folders.
// Main thread only.
class GQXCLCleaner {
 public:
  static constexpr int kMsgDeleteFailed = 40700017;
  static constexpr int64_t kBytesPerMB = 1048576;

  // Loads the dictionaries (reports, non-PDF, original, processed); their errors pass through.
  GQXCLCleaner();
  // Writes what is still unwritten.
  ~GQXCLCleaner();
  GQXCLCleaner(const GQXCLCleaner&) = delete;
  GQXCLCleaner& operator=(const GQXCLCleaner&) = delete;

  void SetCleanUpData(const GQXCCleanUpData& data);
  const GQXCCleanUpData& GetCleanUpData() const { return mCleanUpData; }
  // An enabled status is kept under its id (replacing one before); a disabled one removes it.
  void UpdateHotFolderStatus(const GQXCHotFolderStatus& status);
  // Records the job's existing files, each only when it lies below its folder.
  void AddCleanHotFolderData(const GQXCCleanHotFolderData& data);
  // Records the file (again: its age starts anew), cleans the folder when its kind is cleaned,
  // and writes the dictionary.
  void AddFile(GQXCLCleanDataDict& dictionary, const GPathName& folder, const GPathName& file);
  // The full pass over the kinds that are cleaned, writing the dictionaries that changed.
  void RunCleaner();
  // The output folders of the enabled hot folders for the kind (disabled statuses are dropped).
  void GetActiveFolders(int32_t kind, GTable<GPathName>& out);
  // Empties the records of inactive folders (files stay) and cleans the active ones; true when
  // anything changed. Nothing happens while no rule is on.
  bool CleanDictionary(GQXCLCleanDataDict& dictionary, const GTable<GPathName>& activeFolders);
  // The clean pass of one folder's record; true when anything changed.
  bool Clean(GQXCLCleanData& record, const GPathName& folder);
  // Removes the candidates that are empty, then their parents that became empty, never the
  // folder itself (only when the rules ask for it).
  void RemoveEmptySubFolders(const GPathName& folder, const GTable<GPathName>& candidates);

  GQXCLCleanDataDict& GetDictionary(int32_t kind);
  const GHashTable<GString, GQXCHotFolderStatus>& GetHotFolderStatuses() const { return mHotFolderStatuses; }
  void WriteDebugInfo(GQXCDumpStream& out) const;

 private:
  struct WorkItem;
  bool IsActiveFolder(int32_t kind, const GPathName& folder);
  bool DeleteEntry(GQXCLCleanData& record, const GPathName& folder, const GPathName& file);
  void RecordGroup(GQXCLCleanDataDict& dictionary, const GPathName& folder, const GPathName& relative);

  GQXCCleanUpData mCleanUpData;
  GQXCLCleanDataDict mReportCleanData;
  GQXCLCleanDataDict mNonPdfCleanData;
  GQXCLCleanDataDict mOriginalPdfCleanData;
  GQXCLCleanDataDict mProcessedPdfCleanData;
  GHashTable<GString, GQXCHotFolderStatus> mHotFolderStatuses;
};

// The process's cleaner (owned; the setter deletes the previous one).
GQXCLCleaner* GetCleaner();
void SetCleaner(GQXCLCleaner* cleaner);
