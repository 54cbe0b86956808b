#pragma once

#include <cstdint>

class NimUIModel;
class NimUITreeModel;

// The editing side of a tree model, mixed into it. A subtree travels as a tree model of its own
// whose root is the moved node: RemoveNode hands one out (the caller owns it), InsertNode consumes
// one (and deletes it, whatever happens).
class NimUIMutableTreeModel {
 public:
  NimUIMutableTreeModel() = default;
  NimUIMutableTreeModel(const NimUIMutableTreeModel&) = delete;
  NimUIMutableTreeModel& operator=(const NimUIMutableTreeModel&) = delete;
  virtual ~NimUIMutableTreeModel() = default;

  // 'bega' and 'enda' from the tree model this is part of; nothing when it is part of none.
  virtual void BeginUpdate();
  virtual void EndUpdate();
  virtual bool CanInsert(NimUIModel* parent, int32_t index) = 0;
  virtual bool CanRemove(NimUIModel* parent, int32_t index) = 0;
  virtual void InsertNode(NimUIModel* parent, int32_t index, NimUITreeModel* model) = 0;
  virtual NimUITreeModel* RemoveNode(NimUIModel* parent, int32_t index) = 0;
};
