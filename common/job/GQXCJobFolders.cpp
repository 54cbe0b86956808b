/*
 * Judges paths against a job's folders, which FoldersOf collects from the process data. Holds and
 * RootOf both walk that list and pass over relative folders. InputFolderOf works on the path text
 * alone, and IsFullDisk on the free space at the moment of the call.
 */
#include "common/job/GQXCJobFolders.h"

#include <algorithm>

#include "base/file/GFileAppend.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataBasic.h"
#include "common/job/GQXCJobInfo.h"

GPathName GQXCJobFolders::InputFolderOf(const GQXCJobInfo& job) {
  GString folder = job.GetFileToProcess().GetParent().GetInternalString();
  GString below = job.GetBaseInputLocation().GetInternalString();
  while (!below.IsEmpty() && below.UnitAt(below.UnitLength() - 1) == u'/') below.EraseChars(below.UnitLength() - 1, 1);
  if (!below.IsEmpty() && below.UnitAt(0) != u'/' && !(below == GString("."))) {
    // The leading slash makes the match cover whole folder names: sub-folder B is not cut from
    // /hot/in/AB.
    GString tail("/");
    tail += below;
    // For folder /hot/in/A/B and sub-folder A/B this is 11 - 4 = 7, which leaves /hot/in. A result
    // of 0 would leave an empty folder, so nothing is cut then.
    const int at = folder.UnitLength() - tail.UnitLength();
    if (at > 0 && folder.Mid(at) == tail) folder = folder.Mid(0, at);
  }
  return GPathName(folder);
}

void GQXCJobFolders::FoldersOf(const GQXCDataBasic& data, GTable<GPathName>& out) {
  for (int32_t type = 0; type <= GQXCDataBasic::kOutputFolderCount; ++type) {
    if (type == GQXCDataBasic::kNoFolderType) continue;
    const GPathName& folder = data.GetFolderPath(type);
    if (!folder.IsEmpty()) out.Append(folder);
  }
}

bool GQXCJobFolders::Holds(const GQXCJobInfo& job, const GPathName& path) {
  if (path.IsEmpty() || path.IsRelative()) return false;
  GTable<GPathName> folders;
  FoldersOf(job.GetProcessData(), folders);
  for (const GPathName& folder : folders)
    if (folder.IsAbsolute() && path.IsUnder(folder)) return true;
  return false;
}

GPathName GQXCJobFolders::RootOf(const GQXCJobInfo& job, const GPathName& folder) {
  GPathName best;
  if (folder.IsEmpty() || folder.IsRelative()) return best;
  // An entry of the folder lies under a root exactly when the folder is that root or lies under
  // it, however either is spelled.
  const GPathName entry(folder, GString("x"));
  GTable<GPathName> roots;
  FoldersOf(job.GetProcessData(), roots);
  for (const GPathName& root : roots) {
    if (!root.IsAbsolute() || !entry.IsUnder(root)) continue;
    // Of nested roots the deeper one wins, whatever their order in the list.
    if (best.IsEmpty() || root.IsUnder(best)) best = root;
  }
  return best;
}

bool GQXCJobFolders::IsFullDisk(const GPathName& folder, int64_t fileSize) {
  if (folder.IsEmpty()) return false;
  const int64_t free = GGetFreeDiskSpace(folder);
  // A negative answer means unknown, not full. A file of 3000000 bytes needs 6000000 free; below
  // 524288 bytes the fixed minimum decides.
  return free >= 0 && free < std::max<int64_t>(kFullDiskBytes, 2 * fileSize);
}
