/*
 * Keeps the string model behind a tree view and edits it by item paths, lists of child indices
 * counted from the root's children. An insert or removal walks the model to the parent of the
 * path's node and uses the last index as the position there; a false result tells GauTree::Update
 * to build the whole model again. Collapse messages from the tree frame come back through
 * ListenToMessage, which asks the subclass whether the node may stay closed.
 */
#include "monitor/widgets/GauTree.h"

#include "gui/model/NimUIStringModel.h"
#include "gui/model/NimUIStringTreeTableModel.h"
#include "gui/model/NimUIStringTreeTableNode.h"
#include "gui/model/NimUITreePath.h"
#include "gui/view/NimUIPaneTreeViewFrame.h"
#include "gui/view/NimUIStringModelRenderer.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/broadcast/BroadcastParameter.h"

bool GauItemPathOf(const NimUITreePath& path, GTable<int>& items) {
  items.RemoveAll();
  if (!path.IsValid()) return false;
  for (auto index = path.Begin(); index != path.End(); ++index) items.Append(*index);
  return true;
}

GauTreeBase::GauTreeBase(NimUIPane* superPane)
    : NimUIPaneTreeView(superPane, 0), mModel(new NimUIStringTreeTableModel(1)) {
  SetColumnRenderer(0, new NimUIStringModelRenderer(2, 0));
  SetModel(mModel);
}

GauTreeBase::~GauTreeBase() {
  // The view drops the model before it is deleted, because the base class destructor runs after
  // this body.
  SetModel(nullptr);
  delete mModel;
}

NimUIStringTreeTableNode* GauTreeBase::NewNode(const GString& text, bool leaf) {
  auto* node = new NimUIStringTreeTableNode(1, leaf);
  node->SetColumnText(0, GStringToWString(text));
  return node;
}

void GauTreeBase::AppendChild(NimUIStringTreeTableNode* parent, NimUIStringTreeTableNode* child) {
  parent->AppendChild(child);
}

std::u16string GauTreeBase::GetRowText(const NimUITreePath& path) const {
  NimUIModel* row = ResolveTreePath(mModel, path);
  auto* text = row != nullptr ? dynamic_cast<NimUIStringModel*>(mModel->GetColumnModel(row, 0)) : nullptr;
  return text != nullptr ? text->GetString() : std::u16string();
}

void GauTreeBase::SetRootNode(NimUIStringTreeTableNode* root) { mModel->SetRootNode(root); }

namespace {
// The model row of the parent of the item path's node; null when the path leads nowhere.
NimUIModel* ParentRow(NimUIStringTreeTableModel* model, const GTable<int>& path) {
  // The loop stops one index short: for the path 2, 0, 1 it goes to the root's child 2, then to
  // that node's child 0, and leaves 1 to the caller as the position.
  NimUIModel* parent = model->GetRoot();
  for (int i = 0; i + 1 < path.Count() && parent != nullptr; ++i) {
    const int index = path[i];
    parent = index >= 0 && index < model->GetChildCount(parent) ? model->GetChild(parent, index) : nullptr;
  }
  return parent;
}
}  // namespace

bool GauTreeBase::InsertNodeAt(const GTable<int>& path, NimUIStringTreeTableNode* node) {
  NimUIModel* parent = path.IsEmpty() ? nullptr : ParentRow(mModel, path);
  const int index = path.IsEmpty() ? -1 : path[path.Count() - 1];
  // An index equal to the child count appends: with three children, 0 to 3 are accepted. A leaf
  // parent is refused, so the first child of a childless item leads to a rebuild, which makes the
  // parent anew as a non-leaf.
  if (parent == nullptr || index < 0 || index > mModel->GetChildCount(parent) || mModel->IsLeaf(parent)) {
    // The node is taken over on failure too, so the caller must not touch it afterwards.
    delete node;
    return false;
  }
  mModel->InsertNode(parent, index, new NimUIStringTreeTableModel(1, node));
  return true;
}

bool GauTreeBase::RemoveNodeAt(const GTable<int>& path) {
  NimUIModel* parent = path.IsEmpty() ? nullptr : ParentRow(mModel, path);
  const int index = path.IsEmpty() ? -1 : path[path.Count() - 1];
  if (parent == nullptr || index < 0 || index >= mModel->GetChildCount(parent)) return false;
  delete mModel->RemoveNode(parent, index);
  return true;
}

void GauTreeBase::Expand(const GTable<int>& path) {
  NimUITreePath view;
  for (int i = 0; i < path.Count(); ++i) view.PushBack(path[i]);
  GetTreeFrame()->SetExpanded(view, true);
}

bool GauTreeBase::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                  NimSys::BroadcastParameter* parameter) {
  const bool handled = NimUIPaneTreeView::ListenToMessage(sender, message, parameter);
  if (sender == GetTreeFrame() && message == NimUIPaneTreeViewFrame::kNodeCollapsed) {
    auto* closed = dynamic_cast<NimSys::BroadcastSingleParameter<NimUITreePath>*>(parameter);
    // Runs after the base class has handled the collapse.
    if (closed != nullptr && !IsExpandableAt(closed->GetValue())) GetTreeFrame()->SetExpanded(closed->GetValue(), true);
  }
  return handled;
}
