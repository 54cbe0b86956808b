/*
 * Mirrors an observed tree of texts into the model of a tree view. The constructor fills and
 * installs the model before it attaches as observer; later changes arrive in Update, which edits
 * single rows where it can and otherwise falls back to Rebuild.
 */
#include "monitor/config/GauTree.h"

#include "gui/model/NimUIStringTreeTableModel.h"
#include "gui/model/NimUIStringTreeTableNode.h"
#include "gui/model/NimUITreePath.h"
#include "gui/view/NimUIStringModelRenderer.h"
#include "monitor/widgets/GauWidgetHelpers.h"

GauTree::GauTree(NimUIPane* superPane, GObservedTree<GauTreeString>* tree)
    : NimUIPaneTreeView(superPane, 0), mTree(tree), mModel(new NimUIStringTreeTableModel(1)) {
  SetColumnRenderer(0, new NimUIStringModelRenderer(2, 0));
  Rebuild();
  SetModel(mModel);
  mTree->Attach(this);
}

GauTree::~GauTree() {
  if (Watches(mTree)) mTree->Detach(this);
  // The view lets go of the model before the delete, so it is not left with a dangling pointer.
  SetModel(nullptr);
  delete mModel;
}

NimUIStringTreeTableNode* GauTree::Build(const GTreeNode<GauTreeString>* item) {
  auto* node = new NimUIStringTreeTableNode(1, item->ChildCount() == 0);
  node->SetColumnText(0, GStringToWString(item->Item().text));
  for (int i = 0; i < item->ChildCount(); ++i) node->AppendChild(Build(item->Child(i)));
  return node;
}

void GauTree::Rebuild() {
  const GTreeNode<GauTreeString>* root = mTree->GetRoot();
  mModel->SetRootNode(root != nullptr ? Build(root) : nullptr);
}

void GauTree::Update(GSubject* subject) {
  if (subject != static_cast<GSubject*>(mTree)) return;
  const GObservedTree<GauTreeString>::Change* change = mTree->GetChange();
  if (change == nullptr) return;
  // Inserts and removals keep the model's other rows (and the view's selection of them); every
  // other change builds the model again.
  if (change->mKind == GObservedTree<GauTreeString>::kInsert ||
      change->mKind == GObservedTree<GauTreeString>::kRemove) {
    NimUIModel* parent = mModel->GetRoot();
    // All path entries but the last lead from the root to the parent: for path {2, 0, 1} the loop
    // takes child 2, then its child 0, and the change applies to index 1 there.
    for (int i = 0; i + 1 < change->mPath.Count() && parent != nullptr; ++i) {
      parent = mModel->GetChild(parent, change->mPath[i]);
    }
    // An empty path means the root itself, which has no parent row; index -1 sends it on to
    // Rebuild.
    const int index = change->mPath.IsEmpty() ? -1 : change->mPath[change->mPath.Count() - 1];
    if (parent != nullptr && index >= 0) {
      if (change->mKind == GObservedTree<GauTreeString>::kRemove) {
        delete mModel->RemoveNode(parent, index);
      } else {
        const GTreeNode<GauTreeString>* inserted = mTree->NodeAt(change->mPath);
        if (inserted != nullptr) mModel->InsertNode(parent, index, new NimUIStringTreeTableModel(1, Build(inserted)));
      }
      return;
    }
  }
  if (change->mKind != GObservedTree<GauTreeString>::kNotifyOnly) Rebuild();
}
