/*
 * Turns child insertions and removals into one stack-held broadcast each, and finds nodes by
 * walking index paths down from the root.
 */
#include "gui/model/NimUITreeModel.h"

#include "gui/model/TreeModelUpdateEvent.h"

void NimUITreeModel::FireNodesInserted(const NimUITreePath& parent, int32_t first, int32_t last) {
  FireTreeChanged(TreeModelUpdateEvent::kInserted, parent, first, last);
}

void NimUITreeModel::FireNodesRemoved(const NimUITreePath& parent, int32_t first, int32_t last) {
  FireTreeChanged(TreeModelUpdateEvent::kRemoved, parent, first, last);
}

void NimUITreeModel::FireTreeChanged(int32_t kind, const NimUITreePath& parent, int32_t first, int32_t last) {
  TreeModelUpdateEvent event(kind, parent, first, last);
  TreeModelUpdateParameter parameter(&event);
  BroadcastMessage(kTreeChanged, &parameter);
}

NimUIModel* ResolveTreePath(NimUITreeModel* model, const NimUITreePath& path) {
  if (model == nullptr || !path.IsValid()) return nullptr;
  NimUIModel* node = model->GetRoot();
  // The path {1, 0} takes child 1 of the root, then child 0 of that node; an empty path skips the
  // loop.
  for (auto index = path.Begin(); node != nullptr && index != path.End(); ++index) {
    // Checked before GetChild, which may throw for such an index.
    if (*index < 0 || *index >= model->GetChildCount(node)) return nullptr;
    node = model->GetChild(node, *index);
  }
  return node;
}
