#include "base/file/GFolderRemoval.h"

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "base/container/GTable.h"
#include "base/error/GErrorContext.h"
#include "base/error/GThrowHelpers.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GAlias.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFileSystem.h"
#include "base/file/PPosixRemovalFolder.h"
#include "base/path/GPathName.h"

namespace {
constexpr int kFiles = GDirectoryIterator::kFiles;
constexpr int kFolders = GDirectoryIterator::kFolders;
constexpr int kShortcuts = GDirectoryIterator::kShortcuts;
constexpr int kHidden = GDirectoryIterator::kHidden;

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;

using Folder = PPosixRemovalFolder;
using Entry = PPosixRemovalFolder::Entry;

std::atomic<GFolderRemovalHook> sHook{nullptr};

bool IsNotFound(int error) { return error == kFileNotFound || error == kPathNotFound; }

bool IsHiddenName(const GString& name) {
  GString leaf = name;
  leaf.MakeUnicode();
  return !leaf.IsEmpty() && leaf.UnitAt(0) == u'.';
}

// Deletes a folder, a shortcut to one or a link to one; false when it is still there.
bool RemoveFolderPath(const GPathName& path) {
  return GDeleteFolder(path) || (!GFileExists(path) && !GFolderExists(path));
}

// A shortcut named by the caller, and its target: both go.
bool RemoveShortcutAndTarget(const GPathName& shortcut, const GPathName& target) {
  bool gone = RemoveFolderPath(shortcut);
  return RemoveFolderPath(target) && gone;
}

void RemoveEntry(const Folder& folder, const Entry& entry) {
  int error = folder.RemoveEntry(entry.native);
  if (error != 0) throw PWin32SystemException(error);
}

// False when the folder stays: it is no folder any more (a link put in its place) or it is one
// that no one may write to.
bool RemoveSubfolder(const Folder& parent, const GBuffer& native) {
  int error = parent.RemoveFolder(native);
  if (error == 0) return true;
  if (error == 267 || parent.IsReadOnlyFolder(native)) return false;
  throw PWin32SystemException(error);
}

// One removal: the flags, the tree it may enter and the folders it is inside right now.
class Removal {
 public:
  Removal(int deleteFlags, int descendFlags) : mDelete(deleteFlags), mDescend(descendFlags) {}

  // False when the folder is a link or was swapped for one: its contents are not this tree's.
  // A folder that cannot be opened otherwise has nothing listed, so nothing stays.
  bool Run(const GPathName& root) {
    int error = 0;
    mRootFolder = Folder::Open(root, error);
    if (mRootFolder == nullptr) return IsNotFound(error) || error == 5;
    mRoot = root;
    return Contents(*mRootFolder, root);
  }

 private:
  bool Contents(const Folder& folder, const GPathName& path) {
    GTable<Entry> entries;
    if (!folder.List(entries)) return true;
    mEntered.emplace_back(folder.GetDevice(), folder.GetInode());
    bool result = true;
    for (const Entry& entry : entries) {
      if (!RemoveListedEntry(folder, path, entry)) result = false;
    }
    mEntered.pop_back();
    return result;
  }

  // True when the entry is gone (or was gone before it was reached).
  bool RemoveListedEntry(const Folder& folder, const GPathName& path, const Entry& entry) {
    GPathName entryPath(path, entry.name);
    GErrorContext::Scope scope(entryPath);
    if (GFolderRemovalHook hook = sHook.load()) hook(entryPath);
    bool isLink = entry.kind == Folder::kLinkToFolder || entry.kind == Folder::kOtherLink;
    bool shortcut = isLink && entryPath.GetExtension() == GString("lnk");
    bool hidden = IsHiddenName(entry.name);
    bool mayDelete = !hidden || (mDelete & kHidden);
    switch (entry.kind) {
      case Folder::kGone:
        return true;
      case Folder::kFile:
      case Folder::kOtherLink:
        if (entry.name == GString(".DS_Store") || ((mDelete & (shortcut ? kShortcuts : kFiles)) && mayDelete)) {
          RemoveEntry(folder, entry);
          return true;
        }
        return false;
      case Folder::kLinkToFolder:
        if (shortcut) return RemoveShortcut(folder, path, entry, hidden, mayDelete);
        // Removed as the link itself; what it points to is not this tree.
        if (!((mDelete & kFolders) && mayDelete)) return false;
        RemoveEntry(folder, entry);
        return true;
      case Folder::kFolder:
        return RemoveFolder(folder, entryPath, entry, hidden, mayDelete);
    }
    return false;
  }

  bool RemoveFolder(const Folder& folder, const GPathName& entryPath, const Entry& entry, bool hidden, bool mayDelete) {
    if (!(mDescend & kFolders) && !(mDelete & kFolders)) return false;
    if ((mDescend & kFolders) && hidden && !(mDescend & kHidden)) return false;
    int error = 0;
    std::unique_ptr<Folder> sub = folder.OpenEntry(entry.native, error);
    // Gone meanwhile counts as removed; a link put in its place is never entered and stays.
    if (sub == nullptr) return IsNotFound(error);
    if (mDescend & kFolders) {
      if (!Contents(*sub, entryPath) || !(mDelete & kFolders) || !mayDelete) return false;
    } else {
      GTable<Entry> entries;
      if (!mayDelete || !sub->List(entries) || entries.Count() != 0) return false;
    }
    return RemoveSubfolder(folder, entry.native);
  }

  bool RemoveShortcut(const Folder& folder, const GPathName& path, const Entry& entry, bool hidden, bool mayDelete) {
    if (!(mDescend & kShortcuts)) {
      // Not followed: it stands for its folder, which goes (as the link) only when empty.
      if (!(mDelete & kShortcuts) || !mayDelete || !folder.IsLinkedFolderEmpty(entry.native)) return false;
      RemoveEntry(folder, entry);
      return true;
    }
    if (hidden && !(mDescend & kHidden)) return false;
    GString text;
    int error = folder.ReadLink(entry.native, text);
    if (error != 0) throw PWin32SystemException(error);
    GPathName targetPath(text);
    if (targetPath.IsRelative()) targetPath = GPathName(path, text);
    Target inside;
    if (OpenInsideTree(targetPath, inside)) {
      if (!Contents(*inside.folder, targetPath) || !(mDelete & kShortcuts) || !mayDelete) return false;
      bool targetGone = RemoveSubfolder(*inside.parent, inside.name);
      RemoveEntry(folder, entry);
      return targetGone;
    }
    // A target elsewhere is not this removal's to delete: the shortcut goes as the link.
    if (!(mDelete & kShortcuts) || !mayDelete) return false;
    RemoveEntry(folder, entry);
    return true;
  }

  // A shortcut's target folder held open, with the folder it lies in (for its removal).
  struct Target {
    std::vector<std::unique_ptr<Folder>> chain;  // the folders below the top down to the target
    GBuffer name;                                // the target's name in its parent
    const Folder* parent = nullptr;
    Folder* folder = nullptr;
  };

  // Opens the folder at the path when it lies inside the tree, reached from the tree's top one
  // component at a time without following a link, and is not one of the folders being removed
  // now (a shortcut to its own ancestor would be entered forever). False otherwise.
  bool OpenInsideTree(const GPathName& path, Target& target) {
    if (!path.IsUnder(mRoot)) return false;
    GBuffer relative = path.MakeRelative(mRoot).GetPathString().ToUTF8();
    GTable<GBuffer> names;
    int start = 0;
    for (int i = 0; i <= relative.Length(); ++i) {
      if (i < relative.Length() && relative.ByteAt(i) != '/') continue;
      GBuffer name(relative.Data() + start, i - start);
      if (name == GBuffer("..", 2)) return false;
      if (!name.IsEmpty() && !(name == GBuffer(".", 1))) names.Append(name);
      start = i + 1;
    }
    if (names.Count() == 0) return false;
    const Folder* parent = mRootFolder.get();
    for (int i = 0; i < names.Count(); ++i) {
      int error = 0;
      std::unique_ptr<Folder> next = parent->OpenEntry(names[i], error);
      if (next == nullptr) return false;
      target.parent = parent;
      parent = next.get();
      target.chain.push_back(std::move(next));
    }
    target.folder = target.chain.back().get();
    target.name = names[names.Count() - 1];
    for (const auto& entered : mEntered) {
      if (entered.first == target.folder->GetDevice() && entered.second == target.folder->GetInode()) return false;
    }
    return true;
  }

  const int mDelete;
  const int mDescend;
  GPathName mRoot;
  std::unique_ptr<Folder> mRootFolder;
  std::vector<std::pair<uint64_t, uint64_t>> mEntered;
};
}  // namespace

bool GDeleteFolderContents(const GPathName& folder, int deleteFlags, int descendFlags) {
  ThrowIfRelativePath(folder);
  // The contents of a shortcut are those of its target, as a listing shows them.
  GPathName root = GResolveIfAlias(folder);
  return Removal(deleteFlags, descendFlags).Run(root);
}

bool GDeleteFolderTree(const GPathName& folder, int deleteFlags, int descendFlags) {
  ThrowIfRelativePath(folder);
  if (!GFolderExists(folder)) return false;
  bool alias = GIsAlias(folder);
  if ((alias && !(descendFlags & kShortcuts)) || (!alias && GIsLink(folder))) {
    // The link itself goes; its target is not this tree to delete.
    return RemoveFolderPath(folder);
  }
  GPathName root = GResolveIfAlias(folder);
  // A folder whose contents had to stay remains, and the caller learns so.
  if (!Removal(deleteFlags, descendFlags).Run(root)) return false;
  return alias ? RemoveShortcutAndTarget(folder, root) : RemoveFolderPath(folder);
}

void GSetFolderRemovalHook(GFolderRemovalHook hook) { sHook.store(hook); }
