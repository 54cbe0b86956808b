/*
 * Keeps the walk as a stack of paths, not of pointers, and looks each path up when its turn comes,
 * so that a folder destroyed meanwhile is not reached through a dangling pointer.
 */
#include "folderinputmonitor/GQXFIMSubFolderIterator.h"

#include "folderinputmonitor/GQXFIMWatchedFolder.h"

GQXFIMSubFolderIterator::GQXFIMSubFolderIterator(const Folders& folders, const GPathName& root)
    : mFolders(folders), mHasCurrent(false) {
  PushSubFoldersOf(root);
}

void GQXFIMSubFolderIterator::PushSubFoldersOf(const GPathName& folder) {
  GQXFIMWatchedFolder* const* watched = mFolders.Find(folder);
  if (watched == nullptr) return;
  GTable<GPathName> children;
  (*watched)->AppendKnownSubFolders(children);
  // The stack is taken from its end: the first child goes on last.
  for (int i = children.Count() - 1; i >= 0; --i) mStack.Append(children[i]);
}

bool GQXFIMSubFolderIterator::Next(GQXFIMWatchedFolder*& folder) {
  // Sub-folders are read one call late, after the caller has checked mCurrent: if checking a finds
  // a/c, the order is a, a/c, b.
  if (mHasCurrent) {
    mHasCurrent = false;
    PushSubFoldersOf(mCurrent);
  }
  while (mStack.Count() > 0) {
    const GPathName path = mStack.Last();
    mStack.RemoveAt(mStack.Count() - 1);
    GQXFIMWatchedFolder* const* watched = mFolders.Find(path);
    if (watched == nullptr) continue;
    mCurrent = path;
    mHasCurrent = true;
    folder = *watched;
    return true;
  }
  return false;
}
