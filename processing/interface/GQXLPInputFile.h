#pragma once

#include <cstdint>

#include "base/path/GPathName.h"
#include "base/string/GString.h"

// Decides whether a job's file may be opened, and which file that is. Input folders are shared:
// whoever can drop a file can drop a symbolic link, and the processor must not read through it
// what the dropping user could not read. A link is followed only where the kernel's rule for
// protected links would follow it for its owner: the link's owner owns the target, or the target
// lies inside the same input folder tree. The file chosen is named with its device and inode, so
// the library can open exactly that file without following a link and refuse a swapped one.
class GQXLPInputFile {
 public:
  enum Verdict {
    kOpen,         // open mOpenPath, which must still be mDevice/mInode
    kRefused,      // a link that is not followed; mReason says why
    kNotChecked    // nothing there to judge (the library reports the missing file)
  };

  // file: the job's file; inputFolder: the hot folder's input folder (its tree).
  Verdict Judge(const GPathName& file, const GPathName& inputFolder);
  // The path itself is a symbolic link.
  static bool IsLink(const GPathName& file);
  // Copies the judged file (openPath, which must still be device/inode and a plain file; a link
  // in its last component is not followed) as a new file name in the folder held open by
  // folderFd, never over an existing entry. The copy takes the file's read and write bits. 0, or
  // the errno value of the failure (EEXIST when the name is taken, ESTALE when another file stands
  // at the path now); a partial copy is removed.
  static int CopyJudged(const GPathName& openPath, uint64_t device, uint64_t inode, int folderFd,
                        const GString& name);

  GPathName mOpenPath;
  uint64_t mDevice = 0;
  uint64_t mInode = 0;
  GString mReason;
};
