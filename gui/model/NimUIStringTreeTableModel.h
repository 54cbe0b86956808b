#pragma once

#include <cstdint>

#include "gui/model/NimUICompositeModel.h"
#include "gui/model/NimUIMutableTreeModel.h"
#include "gui/model/NimUITreeModel.h"

class NimUIStringTreeTableNode;
class NimUITreePath;
class NimUITreeTableStringModel;

// A tree of string rows with columns, for a tree view. Its nodes, as the tree model hands them
// out and takes them back, are the rows (NimUITreeTableStringModel); each operation finds a row's
// node from the root by the row's path, so a view that holds rows across changes of the tree must
// fetch them again. Paths or indices that lead outside the tree throw std::out_of_range before
// anything changes.
class NimUIStringTreeTableModel : public NimUITreeModel, public NimUIMutableTreeModel, public NimUICompositeModel {
 public:
  // Takes the root over; without one, the root is an empty row that is no leaf.
  explicit NimUIStringTreeTableModel(int32_t columnCount, NimUIStringTreeTableNode* root = nullptr);
  ~NimUIStringTreeTableModel() override;

  // The root's row, at the root path.
  NimUIModel* GetRoot() override;
  int32_t GetChildCount(NimUIModel* row) override;
  // The child's row, its path the parent row's path and the index.
  NimUIModel* GetChild(NimUIModel* row, int32_t index) override;
  bool IsLeaf(NimUIModel* row) override;

  bool CanInsert(NimUIModel* parent, int32_t index) override;
  bool CanRemove(NimUIModel* parent, int32_t index) override;
  // Moves the root of model, a string tree table model, in as child index of parent ('trmc' kind
  // 0). Model is deleted in every case: also when it is of another class (nothing is inserted)
  // and when parent or index is wrong (the call throws); only this model itself is ignored.
  void InsertNode(NimUIModel* parent, int32_t index, NimUITreeModel* model) override;
  // Takes child index of parent out ('trmc' kind 1) and hands it back as the root of a new model,
  // which the caller owns.
  NimUITreeModel* RemoveNode(NimUIModel* parent, int32_t index) override;

  int32_t GetColumnCount() const override { return mColumnCount; }
  // The string model of that column of the row.
  NimUIModel* GetColumnModel(NimUIModel* row, int32_t column) const override;

  // Deletes the old root and takes the new one over ('modc'); the same root changes nothing, and
  // null installs an empty root.
  void SetRootNode(NimUIStringTreeTableNode* root);
  // Hands the root to the caller and installs an empty one ('modc').
  NimUIStringTreeTableNode* DetachRootNode();

 private:
  NimUIStringTreeTableNode* NewEmptyRoot() const;
  // The node at a path from the root; a bad index throws.
  NimUIStringTreeTableNode* FindNode(const NimUITreePath& path) const;
  NimUITreeTableStringModel* RowOf(NimUIModel* model) const;

  int32_t mColumnCount;
  NimUIStringTreeTableNode* mRoot;
};
