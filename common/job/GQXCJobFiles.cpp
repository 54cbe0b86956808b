/*
 * Keeps a small list file per job in the jobs-in-transit folder, naming the job's source file and
 * the files noted for it. Begin writes the first record, Note appends more, Read replays them in
 * order into a table, and Remove retires the file to a spare name. A GException is caught and
 * traced to the debug stream, so a failed Begin, Note or Remove is not reported to the caller.
 */
#include "common/job/GQXCJobFiles.h"

#include <string>
#include <vector>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/file/GFileAppend.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpareFiles.h"
#include "base/file/GSpecialFolders.h"
#include "base/stream/GFileInputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/init/GQXCCommonLayer.h"

namespace {

// A list holds a handful of paths; anything much larger is not one of ours.
constexpr int64_t kMaxListBytes = 1048576;

GString LeafOf(int32_t jobID) {
  GString leaf("Job_");
  leaf += GString(jobID);
  leaf += GString(".files");
  return leaf;
}

// A list the engine is done with leaves its file behind under one of these names, for the next
// job's list to fill: one list is begun and one removed for every job.
const std::vector<GString>& Spares() {
  // Begin and Remove must use the same names, or a retired file would not be found for reuse.
  static const std::vector<GString> spares = GSpareNames(".files", 8);
  return spares;
}

// Yields lines such as "J /in/a.pdf". Read relies on this shape: kind, one space, path, line feed.
GBuffer Record(char kind, const GPathName& path) {
  GBuffer record;
  record.AppendChar(kind);
  record.AppendChar(' ');
  record += path.GetInternalString().ToUTF8();
  record.AppendChar('\n');
  return record;
}

void Trace(const char* what, const GException& exception) {
  GQXCDebugStream::Get() << "GQXCJobFiles: " << what << ": " << exception << std::endl;
}

}  // namespace

GPathName GQXCJobFiles::PathOf(int32_t jobID) {
  return GPathName(GGetSpecialFolderPath(kQXCFolderJobsInTransit), LeafOf(jobID));
}

void GQXCJobFiles::Begin(int32_t jobID, const GPathName& fileToProcess) {
  try {
    const GPathName folder = GGetSpecialFolderPath(kQXCFolderJobsInTransit);
    GCreateFolder(folder);
    // The 'J' record has to come first, because Read ignores entries until it has seen one with
    // the expected path.
    GWriteFileThroughSpare(folder, LeafOf(jobID), Record('J', fileToProcess), Spares(), true);
  } catch (const GException& exception) {
    Trace("cannot start the list", exception);
  }
}

void GQXCJobFiles::Note(int32_t jobID, Kind kind, const GPathName& path) {
  try {
    GAppendRecord(GGetSpecialFolderPath(kQXCFolderJobsInTransit), LeafOf(jobID), Record(kind, path));
  } catch (const GException& exception) {
    Trace("cannot note a file", exception);
  }
}

// True just when the last 'J' record names fileToProcess, so a list left by another file under the
// same job id is not taken. Entries are appended; the table is not emptied first.
bool GQXCJobFiles::Read(int32_t jobID, const GPathName& fileToProcess, GTable<Entry>& entries) {
  GBuffer bytes;
  try {
    const GPathName list = PathOf(jobID);
    if (!GSafeFileExists(list)) return false;
    GFileInputStream in(list);
    if (in.GetSize() > kMaxListBytes) return false;
    GBuffer chunk;
    while (in.Read(chunk, 65536) > 0) bytes += chunk;
  } catch (const GException& exception) {
    Trace("cannot read the list", exception);
    return false;
  }
  bool ours = false;
  int start = 0;
  for (int i = 0; i < bytes.Length(); ++i) {
    // Only a line feed completes a record, so a last line cut off in mid-write is ignored.
    if (bytes.CStr()[i] != '\n') continue;
    // Records are "<kind> <path>"; a line of another shape is passed over.
    if (i - start > 2 && bytes.CStr()[start + 1] == ' ') {
      const char kind = bytes.CStr()[start];
      // For "J /a" at start 0 the line feed is at i = 4, so the path is the 2 bytes from byte 2.
      const GPathName path(GString::FromUTF8(bytes.CStr() + start + 2, i - start - 2));
      if (kind == 'J') {
        ours = path == fileToProcess;
      } else if (ours && kind == kReleased) {
        // Runs backwards so that a removal does not shift entries still to be visited. Originals
        // stay listed even when released.
        for (int n = entries.Count() - 1; n >= 0; --n)
          if (entries[n].mPath == path && entries[n].mKind != kOriginal) entries.RemoveAt(n);
      } else if (ours && path.IsAbsolute() && (kind == kProcessed || kind == kReport || kind == kOriginal || kind == kTaking)) {
        Entry entry;
        entry.mKind = kind;
        entry.mPath = path;
        entries.Append(entry);
      }
    }
    // Also reached for lines passed over, so the next record starts right after the line feed.
    start = i + 1;
  }
  return ours;
}

void GQXCJobFiles::Remove(int32_t jobID) {
  try {
    GRetireFileToSpare(GGetSpecialFolderPath(kQXCFolderJobsInTransit), LeafOf(jobID), Spares());
  } catch (const GException& exception) {
    Trace("cannot remove the list", exception);
  }
}
