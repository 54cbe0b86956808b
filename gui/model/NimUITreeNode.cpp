/*
 * Keeps each child's parent pointer in step with the child vector, whose entries carry the
 * ownership.
 */
#include "gui/model/NimUITreeNode.h"

#include "gui/model/NimUIIndexError.h"

NimUITreeNode::~NimUITreeNode() {
  for (NimUITreeNode* child : mChildren) delete child;
}

NimUITreeNode* NimUITreeNode::GetChild(int32_t index) const {
  NimUICheckIndex(index, mChildren.size());
  return mChildren[static_cast<size_t>(index)];
}

void NimUITreeNode::InsertChild(int32_t index, NimUITreeNode* child) {
  // The count itself is allowed and appends; the check comes first, so even a null child with a
  // bad index throws.
  if (index < 0 || static_cast<size_t>(index) > mChildren.size()) NimUIThrowIndexError();
  if (child == nullptr) return;
  mChildren.insert(mChildren.begin() + index, child);
  child->mParent = this;
}

void NimUITreeNode::AppendChild(NimUITreeNode* child) { InsertChild(GetChildCount(), child); }

NimUITreeNode* NimUITreeNode::DetachChild(int32_t index) {
  NimUICheckIndex(index, mChildren.size());
  NimUITreeNode* child = mChildren[static_cast<size_t>(index)];
  mChildren.erase(mChildren.begin() + index);
  // Cleared because the old parent may be deleted before the child.
  child->mParent = nullptr;
  return child;
}
