#pragma once

#include "gui/model/NimUIStringListModel.h"
#include "gui/model/NimUITreePath.h"

// The row of one node of a string tree table: a text per column, the node's path and a leaf
// flag. A row does not know its place by itself: the tree model stamps the path into it each
// time it hands the row out, so the path is the one under which it was last handed out.
class NimUITreeTableStringModel : public NimUIStringListModel {
 public:
  // No texts yet, at the root path.
  explicit NimUITreeTableStringModel(bool leaf) : mLeaf(leaf) {}

  bool IsLeaf() const { return mLeaf; }
  const NimUITreePath& GetPath() const { return mPath; }
  void SetPath(const NimUITreePath& path) { mPath = path; }

 private:
  NimUITreePath mPath;
  bool mLeaf;
};
