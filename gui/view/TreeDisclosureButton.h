#pragma once

#include <cstdint>

#include "gui/control/NimUIPaneDisclosureButton.h"
#include "gui/model/NimUITreePath.h"

// The disclosure triangle in the tree column of a tree view's row slot. The slot shows a different
// node after every rebuild; the button remembers the path of the node it serves now, so that its
// hit expands or collapses that node.
class TreeDisclosureButton : public NimUIPaneDisclosureButton {
 public:
  TreeDisclosureButton(NimUIPane* superPane, uint32_t id) : NimUIPaneDisclosureButton(superPane, id, nullptr) {}

  const NimUITreePath& GetPath() const { return mPath; }
  void SetPath(const NimUITreePath& path) { mPath = path; }

 private:
  NimUITreePath mPath;
};
