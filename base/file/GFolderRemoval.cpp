#include "base/file/GFolderRemoval.h"

#include "base/container/GTable.h"
#include "base/error/GThrowHelpers.h"
#include "base/file/GAlias.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GDirectoryWalker.h"
#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"

namespace {
constexpr int kFiles = GDirectoryIterator::kFiles;
constexpr int kFolders = GDirectoryIterator::kFolders;
constexpr int kShortcuts = GDirectoryIterator::kShortcuts;
constexpr int kHidden = GDirectoryIterator::kHidden;

bool IsHiddenName(const GPathName& path) {
  GString leaf = path.GetLeafName();
  leaf.MakeUnicode();
  return !leaf.IsEmpty() && leaf.UnitAt(0) == u'.';
}

bool IsGone(const GPathName& path) { return !GFileExists(path) && !GFolderExists(path); }

bool IsEmptyFolder(const GPathName& folder) {
  GDirectoryWalker walker(folder, -1, 0);
  return walker.AtEnd();
}

// Deletes a folder, a shortcut to one or a link to one; false when it is still there.
bool RemoveFolder(const GPathName& path) { return GDeleteFolder(path) || IsGone(path); }

// A shortcut to a folder that was entered: the shortcut and its target both go.
bool RemoveShortcutAndTarget(const GPathName& shortcut) {
  GPathName target;
  GResolveAlias(shortcut, target);
  bool gone = RemoveFolder(shortcut);
  return RemoveFolder(target) && gone;
}
}  // namespace

bool GDeleteFolderContents(const GPathName& folder, int deleteFlags, int descendFlags) {
  ThrowIfRelativePath(folder);
  GTable<GPathName> entries;
  for (GDirectoryWalker walker(folder, -1, 0); !walker.AtEnd(); walker.Advance()) entries.Append(walker.Current());

  bool result = true;
  for (const GPathName& entry : entries) {
    bool alias = GIsAlias(entry);
    bool link = alias || GIsLink(entry);
    bool mayDelete = !IsHiddenName(entry) || (deleteFlags & kHidden);
    if (GFileExists(entry)) {
      if (entry.GetLeafName() == GString(".DS_Store")) {
        GDeleteFile(entry);
      } else if ((deleteFlags & (alias ? kShortcuts : kFiles)) && mayDelete) {
        GDeleteFile(entry);
      } else {
        result = false;
      }
    } else if (GFolderExists(entry)) {
      if (link && !alias) {
        // Removed as the link itself; what it points to lies outside this tree.
        if (!((deleteFlags & kFolders) && mayDelete && RemoveFolder(entry))) result = false;
        continue;
      }
      int kind = alias ? kShortcuts : kFolders;
      if (descendFlags & kind) {
        if (IsHiddenName(entry) && !(descendFlags & kHidden)) {
          result = false;
        } else if (!GDeleteFolderContents(entry, deleteFlags, descendFlags) || !(deleteFlags & kind) || !mayDelete) {
          result = false;
        } else if (alias && (descendFlags & kShortcuts)) {
          if (!RemoveShortcutAndTarget(entry)) result = false;
        } else if (!RemoveFolder(entry)) {
          result = false;
        }
      } else if (deleteFlags & kind) {
        if (!(IsEmptyFolder(entry) && mayDelete && RemoveFolder(entry))) result = false;
      } else {
        result = false;
      }
    } else if (alias && (deleteFlags & kShortcuts)) {
      GDeleteFile(entry);
    }
  }
  return result;
}

bool GDeleteFolderTree(const GPathName& folder, int deleteFlags, int descendFlags) {
  ThrowIfRelativePath(folder);
  if (!GFolderExists(folder)) return false;
  bool alias = GIsAlias(folder);
  if ((alias && !(descendFlags & kShortcuts)) || (!alias && GIsLink(folder))) {
    // The link itself goes; its target is not this tree's to delete.
    return RemoveFolder(folder);
  }
  // A folder whose contents had to stay remains, and the caller learns so.
  if (!GDeleteFolderContents(folder, deleteFlags, descendFlags)) return false;
  return alias ? RemoveShortcutAndTarget(folder) : RemoveFolder(folder);
}
