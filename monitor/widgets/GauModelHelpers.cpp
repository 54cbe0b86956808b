/*
 * Helpers that fill list models, tree paths and observed-tree nodes from plain counts, indices and
 * text trees.
 */
#include "monitor/widgets/GauModelHelpers.h"

#include "gui/model/NimUIDefaultListModel.h"
#include "gui/model/NimUIModel.h"
#include "gui/model/NimUITreePath.h"

void GauSetListModelSize(NimUIDefaultListModel* model, int32_t rowCount) {
  if (rowCount < 0) rowCount = 0;
  while (model->GetSize() < rowCount) model->InsertElementAt(model->GetSize(), nullptr);
  while (model->GetSize() > rowCount) {
    // Taking a row out hands its element back, to be deleted here once no row holds it. An element
    // at rows 1 and 3, with the model shrunk to 0, survives the removal of row 3 and is deleted
    // with row 1.
    NimUIModel* element = model->RemoveElementAt(model->GetSize() - 1);
    if (element == nullptr) continue;
    // An element that still sits at another row stays the model's.
    bool held = false;
    for (int32_t row = 0; row < model->GetSize() && !held; ++row) held = model->GetElementAt(row) == element;
    if (!held) delete element;
  }
}

void GauMakeTreePath(const std::vector<int32_t>& indices, NimUITreePath& path) {
  path = NimUITreePath();
  for (int32_t index : indices) path.PushBack(index);
}

GTreeNode<GauTreeString>* GauMakeTreeStringNodes(const GTreeNode<GString>* source) {
  if (source == nullptr) return nullptr;
  GauTreeString item;
  item.text = source->Item();
  item.leaf = source->ChildCount() == 0;
  auto* node = new GTreeNode<GauTreeString>(item);
  for (int i = 0; i < source->ChildCount(); ++i) {
    // Children are copied recursively and appended at the end, which keeps their order.
    node->InsertChild(node->ChildCount(), GauMakeTreeStringNodes(source->Child(i)));
  }
  return node;
}
