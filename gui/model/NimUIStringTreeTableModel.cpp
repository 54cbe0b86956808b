/*
 * Presents a tree of owned nodes as a tree model whose visible items are the nodes' row models.
 * Each row carries the path of its node, written when GetRoot or GetChild hands the row out; later
 * calls read that path back and walk from the root to find the node. Rows must therefore come from
 * those two methods before they are passed in. Edits change the nodes first and then notify
 * listeners, and mRoot is never left null for them to see.
 */
#include "gui/model/NimUIStringTreeTableModel.h"

#include <memory>

#include "gui/model/NimUIIndexError.h"
#include "gui/model/NimUIStringTreeTableNode.h"
#include "gui/model/NimUITreePath.h"
#include "gui/model/NimUITreeTableStringModel.h"

NimUIStringTreeTableModel::NimUIStringTreeTableModel(int32_t columnCount, NimUIStringTreeTableNode* root)
    : mColumnCount(columnCount < 0 ? 0 : columnCount), mRoot(root != nullptr ? root : NewEmptyRoot()) {}

NimUIStringTreeTableModel::~NimUIStringTreeTableModel() { delete mRoot; }

NimUIModel* NimUIStringTreeTableModel::GetRoot() {
  NimUITreeTableStringModel* row = mRoot->GetRow();
  // The empty path stands for the root, as FindNode then takes no step.
  row->SetPath(NimUITreePath());
  return row;
}

int32_t NimUIStringTreeTableModel::GetChildCount(NimUIModel* row) {
  return FindNode(RowOf(row)->GetPath())->GetChildCount();
}

NimUIModel* NimUIStringTreeTableModel::GetChild(NimUIModel* row, int32_t index) {
  // Copies the parent's path and extends it: for a parent at {2} and index 1, the child is looked
  // up and labelled as {2, 1}.
  NimUITreePath path(RowOf(row)->GetPath());
  path.PushBack(index);
  NimUITreeTableStringModel* child = FindNode(path)->GetRow();
  child->SetPath(path);
  return child;
}

bool NimUIStringTreeTableModel::IsLeaf(NimUIModel* row) { return RowOf(row)->IsLeaf(); }

bool NimUIStringTreeTableModel::CanInsert(NimUIModel*, int32_t) { return true; }

bool NimUIStringTreeTableModel::CanRemove(NimUIModel*, int32_t) { return true; }

void NimUIStringTreeTableModel::InsertNode(NimUIModel* parent, int32_t index, NimUITreeModel* model) {
  // A model cannot take its own root in.
  if (model == this) return;
  std::unique_ptr<NimUITreeModel> consumed(model);
  auto* subtree = dynamic_cast<NimUIStringTreeTableModel*>(model);
  if (subtree == nullptr) return;
  const NimUITreePath parentPath(RowOf(parent)->GetPath());
  NimUIStringTreeTableNode* parentNode = FindNode(parentPath);
  // An index equal to the child count appends, so 3 children allow 0 to 3. Checking before the
  // root is detached leaves the node with its subtree model, which is deleted on the throw.
  if (index < 0 || index > parentNode->GetChildCount()) NimUIThrowIndexError();
  // Detaching gives the subtree model a fresh empty root, so deleting that model on return does
  // not delete the inserted node.
  parentNode->InsertChild(index, subtree->DetachRootNode());
  FireNodesInserted(parentPath, index, index);
}

NimUITreeModel* NimUIStringTreeTableModel::RemoveNode(NimUIModel* parent, int32_t index) {
  const NimUITreePath parentPath(RowOf(parent)->GetPath());
  NimUITreePath childPath(parentPath);
  childPath.PushBack(index);
  NimUIStringTreeTableNode* node = FindNode(childPath);
  // The node must leave its parent before the new model takes it as root, or both would own it.
  // The child path has at least one step, so the node found is never this model's root.
  node->GetParent()->DetachChild(index);
  auto removed = std::make_unique<NimUIStringTreeTableModel>(mColumnCount, node);
  FireNodesRemoved(parentPath, index, index);
  return removed.release();
}

NimUIModel* NimUIStringTreeTableModel::GetColumnModel(NimUIModel* row, int32_t column) const {
  return RowOf(row)->GetElementAt(column);
}

void NimUIStringTreeTableModel::SetRootNode(NimUIStringTreeTableNode* root) {
  // Setting the current root again must stop here, or the node would be deleted and then kept.
  if (root == mRoot) return;
  delete mRoot;
  mRoot = root != nullptr ? root : NewEmptyRoot();
  BroadcastModelChanged();
}

NimUIStringTreeTableNode* NimUIStringTreeTableModel::DetachRootNode() {
  NimUIStringTreeTableNode* root = mRoot;
  // The replacement is in place before the broadcast, so listeners find a valid, empty tree. The
  // caller owns the returned node.
  mRoot = NewEmptyRoot();
  BroadcastModelChanged();
  return root;
}

NimUIStringTreeTableNode* NimUIStringTreeTableModel::NewEmptyRoot() const {
  return new NimUIStringTreeTableNode(mColumnCount, false);
}

// Follows the path one child index at a time: {0, 2} goes to the root's child 0 and then to that
// node's child 2.
NimUIStringTreeTableNode* NimUIStringTreeTableModel::FindNode(const NimUITreePath& path) const {
  NimUIStringTreeTableNode* node = mRoot;
  for (auto index = path.Begin(); index != path.End(); ++index) {
    // A node of another kind, put in through the node's own operations, has no row to show.
    node = dynamic_cast<NimUIStringTreeTableNode*>(node->GetChild(*index));
    if (node == nullptr) NimUIThrowIndexError();
  }
  return node;
}

// Null and models of another kind both fail the cast and throw, so callers can use the result
// unchecked.
NimUITreeTableStringModel* NimUIStringTreeTableModel::RowOf(NimUIModel* model) const {
  auto* row = dynamic_cast<NimUITreeTableStringModel*>(model);
  if (row == nullptr) NimUIThrowIndexError();
  return row;
}
