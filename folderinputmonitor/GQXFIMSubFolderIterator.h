#pragma once

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/path/GPathName.h"

class GQXFIMWatchedFolder;

// Walks the watched sub-folders of an input folder depth first: it starts with the root's known
// sub-folders, enters each sub-folder's own before its next sibling and follows the order of the
// hash tables; the root itself is not part of the walk. A folder's sub-folders are taken when the
// walk moves on from it, so sub-folders that its check found are walked too; folders destroyed
// meanwhile are passed over.
class GQXFIMSubFolderIterator {
 public:
  using Folders = GHashTable<GPathName, GQXFIMWatchedFolder*>;

  GQXFIMSubFolderIterator(const Folders& folders, const GPathName& root);
  GQXFIMSubFolderIterator(const GQXFIMSubFolderIterator&) = delete;
  GQXFIMSubFolderIterator& operator=(const GQXFIMSubFolderIterator&) = delete;

  // The next watched sub-folder; false at the end.
  bool Next(GQXFIMWatchedFolder*& folder);

 private:
  void PushSubFoldersOf(const GPathName& folder);

  const Folders& mFolders;
  GTable<GPathName> mStack;
  GPathName mCurrent;
  bool mHasCurrent;
};
