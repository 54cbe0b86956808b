#pragma once

#include "base/container/GTable.h"
#include "base/holder/GNonCopyable.h"

// A node of an item tree: an item, its parent and the children it owns, in order. A node made
// with a parent is appended to the parent's children; deleting a node deletes its children,
// last first.
template <class T>
class GTreeNode : private GNonCopyable {
 public:
  explicit GTreeNode(const T& item, GTreeNode* parent = nullptr) : mItem(item), mParent(nullptr) {
    if (parent != nullptr) parent->InsertChild(parent->ChildCount(), this);
  }
  ~GTreeNode() {
    while (!mChildren.IsEmpty()) {
      GTreeNode* child = mChildren.Last();
      mChildren.RemoveAt(mChildren.Count() - 1);
      delete child;
    }
  }

  T& Item() { return mItem; }
  const T& Item() const { return mItem; }
  GTreeNode* Parent() const { return mParent; }
  int ChildCount() const { return mChildren.Count(); }
  GTreeNode* Child(int index) const { return index >= 0 && index < mChildren.Count() ? mChildren[index] : nullptr; }
  int IndexOf(const GTreeNode* child) const { return mChildren.Find(const_cast<GTreeNode*>(child)); }

  // Takes ownership of a node without parent; index must lie in 0 .. ChildCount().
  void InsertChild(int index, GTreeNode* child) {
    mChildren.Insert(index, child);
    child->mParent = this;
  }
  // Gives up the child at index: the caller owns it, and it has no parent any more.
  GTreeNode* TakeChild(int index) {
    GTreeNode* child = Child(index);
    if (child != nullptr) {
      mChildren.RemoveAt(index);
      child->mParent = nullptr;
    }
    return child;
  }

 private:
  T mItem;
  GTreeNode* mParent;
  GTable<GTreeNode*> mChildren;
};
