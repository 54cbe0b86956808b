#pragma once

#include <cstdint>
#include <vector>

// A node of an in-memory tree; it owns its children and deletes them, in order, with itself.
class NimUITreeNode {
 public:
  NimUITreeNode() = default;
  NimUITreeNode(const NimUITreeNode&) = delete;
  NimUITreeNode& operator=(const NimUITreeNode&) = delete;
  virtual ~NimUITreeNode();

  // Null for a root.
  NimUITreeNode* GetParent() const { return mParent; }
  int32_t GetChildCount() const { return static_cast<int32_t>(mChildren.size()); }
  // An index outside the children throws std::out_of_range.
  NimUITreeNode* GetChild(int32_t index) const;
  // Takes the child over and becomes its parent; 0 <= index <= count, another index throws before
  // anything changes (the caller keeps the child). A null child is ignored.
  void InsertChild(int32_t index, NimUITreeNode* child);
  void AppendChild(NimUITreeNode* child);
  // Hands the child to the caller, without a parent; a bad index throws.
  NimUITreeNode* DetachChild(int32_t index);

 private:
  NimUITreeNode* mParent = nullptr;
  std::vector<NimUITreeNode*> mChildren;
};
