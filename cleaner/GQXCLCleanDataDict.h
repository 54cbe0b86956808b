#pragma once

#include <cstdint>

#include "base/container/GHashTable.h"
#include "base/path/GPathName.h"
#include "cleaner/GQXCLCleanData.h"

class GQXCDumpStream;

// The output folders of one kind, each with its record, kept in "CleanDataDict_<kind>.txt" in
// the "CleanData" folder: per folder the leaf name of its record's data file. Folders are never
// removed while the process runs. The dictionary alone writes its records: when it is flushed
// (and when it is destroyed while it or one of its records has unwritten changes).
class GQXCLCleanDataDict {
 public:
  using FolderTable = GHashTable<GPathName, GQXCLCleanData>;

  explicit GQXCLCleanDataDict(int32_t kind);
  ~GQXCLCleanDataDict();
  GQXCLCleanDataDict(const GQXCLCleanDataDict&) = delete;
  GQXCLCleanDataDict& operator=(const GQXCLCleanDataDict&) = delete;

  // Reads the dictionary file and the data files it lists; nothing when the folder or the file
  // is missing. A file that is not a clean-data file raises its message (40800000 to 40800002);
  // any other failure while reading the list raises 40800001 with the dictionary's path. A listed
  // data file that is missing, or a listed name that is not a plain file name in the CleanData
  // folder, drops that folder at the next flush.
  void Load();
  // Rewrites the dictionary file and every listed record's data file, each as a whole. Records
  // whose data file is gone are left out. Failures are logged (40800006) and leave it dirty.
  void Flush();

  FolderTable& GetFolders() { return mDict; }
  const FolderTable& GetFolders() const { return mDict; }
  GQXCLCleanData* Find(const GPathName& folder) { return mDict.Find(folder); }
  // The folder's record, made (with its data file reserved) when there is none; a new record
  // makes the dictionary dirty.
  GQXCLCleanData& FindOrAdd(const GPathName& folder);

  int32_t GetFileType() const { return mFileType; }
  bool IsDirty() const { return mFlush; }
  void SetDirty(bool dirty) { mFlush = dirty; }

  void WriteDebugInfo(GQXCDumpStream& out) const;

  static GPathName GetCleanDataFolder();
  static GPathName GetDictionaryPath(int32_t kind);

 private:
  FolderTable mDict;
  int32_t mFileType;
  GPathName mFlushLocation;
  bool mFlush;
};
