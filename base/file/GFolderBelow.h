#pragma once

#include <cerrno>

#include "base/path/GPathName.h"

// Opens a folder named by an absolute path, walking it from "/" one component at a time by
// descriptor. A link on the way is followed only when root or this process's own user owns it
// (an administrator's or the server's own choice); a link of any other user, who could turn it
// elsewhere at any moment, stops the walk with ELOOP and outStoppedAt naming it. The descriptor
// (O_RDONLY | O_DIRECTORY; with pathOnly an O_PATH one, which needs no read right on the folder
// and serves only as the folder of *at calls), or -1 with the errno value in outError. The folders
// on the way need only the search right, as for a path given whole.
int GOpenFolderTrusted(const GPathName& folder, int& outError, GPathName& outStoppedAt, bool pathOnly = false);

// A folder below a root folder, held open by descriptor. The root is walked as GOpenFolderTrusted
// walks it (its owner chose it; only a link of another user on its path is refused); every
// component below it is opened with openat from the folder above without
// following a link, and made when missing if asked, so a link someone planted anywhere below the
// root (or swapped in later, while the folder is held) is never followed. Files are then written
// or moved through Via(name), a path that reaches exactly the held folder.
class GFolderBelow {
 public:
  // below is relative to root ("" or "." for the root itself); create makes missing components
  // (mode 0777 less the umask). A relative root, a below that climbs out ("..") or an absolute
  // below leave the folder unopened with EINVAL.
  GFolderBelow(const GPathName& root, const GPathName& below, bool create);
  // The same with the folder given as a whole path, which must be the root or lie under it.
  static GFolderBelow Under(const GPathName& root, const GPathName& folder, bool create);
  ~GFolderBelow();
  GFolderBelow(GFolderBelow&& other) noexcept;
  GFolderBelow& operator=(GFolderBelow&& other) noexcept;
  GFolderBelow(const GFolderBelow&) = delete;
  GFolderBelow& operator=(const GFolderBelow&) = delete;

  bool IsOpen() const { return mFd >= 0; }
  int Fd() const { return mFd; }
  // The errno value of the failure: ELOOP when a component below the root is a link, or one on
  // the root's path a link of another user (or not a folder: ENOTDIR), ENOENT when one is missing and create was not asked.
  int Error() const { return mError; }
  // Whether the walk stopped at a link (or another entry that is not a folder) below the root.
  bool StoppedAtLink() const { return mError == ELOOP || mError == ENOTDIR; }
  // The path of the entry the walk stopped at (the link), empty when it did not stop.
  const GPathName& StoppedAt() const { return mStoppedAt; }
  // The folder's path as named (root and below).
  const GPathName& Path() const { return mPath; }
  // A path that reaches the held folder itself, whatever its named path leads to now; with a
  // name, that entry of it. Valid while this object lives. Empty when the folder is not open.
  GPathName Via() const;
  GPathName Via(const GString& name) const;

 private:
  GFolderBelow() = default;
  int mFd = -1;
  int mError = 0;
  GPathName mPath;
  GPathName mStoppedAt;
};

// Moves the file into the held folder under the name as GMove does, never over an existing file.
// A failure is raised naming the source as shown and the target by the held folder's named path,
// not the path through the descriptor that the move took, so that a message tells where.
void GMoveIntoHeldFolder(const GPathName& source, const GPathName& shownSource, const GFolderBelow& held,
                         const GString& name, GPathName& outNewPath);
