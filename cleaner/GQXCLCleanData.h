#pragma once

#include <cstdint>

#include "base/container/GHashTable.h"
#include "base/path/GPathName.h"
#include "cleaner/GQXCLFileEntry.h"

class GBuffer;
class GQXCDumpStream;
class GTextReader;
class GTextWriter;

// The records of one output folder for one kind: the recorded files with their entries, their
// total size, and the data file in the "CleanData" folder that keeps them across restarts. The
// total always equals the sum of the entries' sizes: entries change only through this class.
//
// A record is a value held by its dictionary's table. Copies never write anything: only the
// dictionary writes the records it holds, so a temporary copy cannot overwrite the file with an
// outdated state.
class GQXCLCleanData {
 public:
  using FileTable = GHashTable<GPathName, GQXCLFileEntry>;

  static constexpr int kVersion = 1;
  // Message ids of the clean-data files.
  static constexpr int kMsgNoBeginVersion = 40800000;
  static constexpr int kMsgVersionBlock = 40800001;
  static constexpr int kMsgUnsupportedVersion = 40800002;
  static constexpr int kMsgWriteError = 40800006;

  // A record without data file, for Load.
  GQXCLCleanData();
  // An empty, dirty record of the kind whose data file is reserved at once: an empty file named
  // after the moment (UTC, to the minute), a ten-digit number and "cvncld_" with the kind. Raises
  // what GMakeUniquePath raises.
  explicit GQXCLCleanData(int32_t kind);
  GQXCLCleanData(const GQXCLCleanData& other) = default;
  GQXCLCleanData& operator=(const GQXCLCleanData& other) = default;
  ~GQXCLCleanData();

  // Reads an existing data file; the record is then clean and belongs to that file. A file that
  // is not a clean-data file raises the message (a GQXCDataString) 40800000, 40800001 or 40800002
  // with the path.
  void Load(const GPathName& dataFile);
  // Rewrites the data file as a whole (a crash leaves the old or the new file, never a part).
  // A failure is logged (40800006) and leaves the record dirty; false then.
  bool Flush();
  void WriteFileTable(GTextWriter& writer) const;
  // Reads a "#BEGINDICT" block; what was read before a malformed line stays.
  void ReadFileTable(GTextReader& reader);

  int64_t GetTotalSize() const { return mTotalSize; }
  const FileTable& GetFileData() const { return mFileData; }
  int32_t GetFileType() const { return mFileType; }
  const GPathName& GetFlushLocation() const { return mFlushLocation; }
  bool IsDirty() const { return mFlush; }
  void SetDirty(bool dirty) { mFlush = dirty; }

  const GQXCLFileEntry* FindEntry(const GPathName& file) const { return mFileData.Find(file); }
  // Inserts or replaces the file's entry; the total follows.
  void SetEntry(const GPathName& file, const GQXCLFileEntry& entry);
  // Forgets the file's entry; the total follows. False when there was none.
  bool RemoveEntry(const GPathName& file);
  // Forgets every entry; false when there was none.
  bool RemoveAllEntries();

  void WriteDebugInfo(GQXCDumpStream& out) const;

  // The parts both clean-data files share: the version block on writing, and on reading the
  // checks of the first line, the version and the end of the block, with their messages naming
  // the file.
  static void WriteVersionBlock(GTextWriter& writer);
  static void ReadVersionBlock(GTextReader& reader, const GPathName& file);
  // Raises the message with the path as its argument.
  [[noreturn]] static void Raise(int messageID, const GPathName& path);
  static void LogWriteError(const GPathName& path);
  // Writes the bytes as the whole file (GWriteFileAtomically); raises on failure.
  static void ReplaceFile(const GPathName& path, const GBuffer& bytes);

 private:
  int64_t mTotalSize;
  FileTable mFileData;
  int32_t mFileType;
  GPathName mFlushLocation;
  bool mFlush;
};
