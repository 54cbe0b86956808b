#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"

class GQXCDataBasic;
class GQXCJobInfo;

// The folders of a job as the engine and the library processors both judge them: its hot folder's
// input folder, and the output, report and original folders the job's files are filed in, which
// bound every path that either side moves, writes or removes for the job.
class GQXCJobFolders {
 public:
  // A disk with less room than this, and than twice the job's file, counts as full: no job's
  // files fit on it any more.
  static constexpr int64_t kFullDiskBytes = 1048576;

  // The hot folder's input folder: the folder of the job's file without the sub-folder the job
  // came from.
  static GPathName InputFolderOf(const GQXCJobInfo& job);
  // Appends the output, report and original folders the definition sets, in folder-type order.
  static void FoldersOf(const GQXCDataBasic& data, GTable<GPathName>& out);
  // Whether the path lies below one of the job's (absolute) folders.
  static bool Holds(const GQXCJobInfo& job, const GPathName& path);
  // The hot folder's own folder that a folder of the job lies in: the deepest of the job's
  // (absolute) folders that is the folder or holds it; empty when it lies in none. Below it no
  // link is followed.
  static GPathName RootOf(const GQXCJobInfo& job, const GPathName& folder);
  // Whether the disk of the folder has less room than a job with a file of that size needs; false
  // for an empty folder and for a disk that cannot be asked.
  static bool IsFullDisk(const GPathName& folder, int64_t fileSize);
};
