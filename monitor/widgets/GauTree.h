#pragma once

#include <cstdint>
#include <string>

#include "base/container/GTable.h"
#include "base/signal/GObservedTree.h"
#include "base/signal/GObserver.h"
#include "base/string/GString.h"
#include "gui/view/NimUIPaneTreeView.h"

class NimUIStringTreeTableModel;
class NimUIStringTreeTableNode;
class NimUITreePath;

// Turns a view path into the item tree's path (both count from the root's children); false for an
// invalid path.
bool GauItemPathOf(const NimUITreePath& path, GTable<int>& items);

// What every GauTree shares, whatever its items: the one-column string tree model it shows, the
// edits of that model by the item tree's paths, and the nodes the user may not close.
class GauTreeBase : public NimUIPaneTreeView, public GObserver {
 public:
  ~GauTreeBase() override;

  NimUIStringTreeTableModel* GetTreeModel() const { return mModel; }
  // The text shown in the row of the path; empty when the path leads nowhere.
  std::u16string GetRowText(const NimUITreePath& path) const;

  // A node that may not be closed opens again at once.
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 protected:
  explicit GauTreeBase(NimUIPane* superPane);

  static NimUIStringTreeTableNode* NewNode(const GString& text, bool leaf);
  static void AppendChild(NimUIStringTreeTableNode* parent, NimUIStringTreeTableNode* child);
  void SetRootNode(NimUIStringTreeTableNode* root);
  // The model node at the item path is inserted (the node is taken over) or removed; false when
  // the path leads nowhere.
  bool InsertNodeAt(const GTable<int>& path, NimUIStringTreeTableNode* node);
  bool RemoveNodeAt(const GTable<int>& path);
  // Opens the node of the path in the view.
  void Expand(const GTable<int>& path);

  // Whether the item at the path may be opened and closed by the user.
  virtual bool IsExpandableAt(const NimUITreePath& path) const = 0;
  // Opens every node whose item may not be closed.
  virtual void ExpandFixedNodes() = 0;

 private:
  NimUIStringTreeTableModel* mModel;
};

// A tree view of an observed tree of items, one text column per node: it observes the tree and
// keeps its model in step with it. An inserted subtree (change 3) is built and put in at its path,
// a removed one (change 4) is taken out, and every other change builds the model again. An item
// gives its text with GetText() and tells with IsExpandable() whether the user may open and close
// its node; a node that may not is always open.
template <class T>
class GauTree : public GauTreeBase {
 public:
  GauTree(NimUIPane* superPane, GObservedTree<T>* tree) : GauTreeBase(superPane), mTree(tree) {
    Rebuild();
    mTree->Attach(this);
  }
  ~GauTree() override {
    if (Watches(mTree)) mTree->Detach(this);
  }

  using GObserver::Update;
  void Update(GSubject* subject) override {
    if (subject != static_cast<GSubject*>(mTree)) return;
    const typename GObservedTree<T>::Change* change = mTree->GetChange();
    if (change == nullptr) return;
    // Inserts and removals keep the model's other rows (and the view's selection of them).
    if (change->mKind == GObservedTree<T>::kRemove && RemoveNodeAt(change->mPath)) return;
    if (change->mKind == GObservedTree<T>::kInsert) {
      const GTreeNode<T>* inserted = mTree->NodeAt(change->mPath);
      if (inserted != nullptr && InsertNodeAt(change->mPath, Build(inserted))) {
        ExpandFixedNodes();
        return;
      }
    }
    if (change->mKind != GObservedTree<T>::kNotifyOnly) Rebuild();
  }

 protected:
  bool IsExpandableAt(const NimUITreePath& path) const override {
    const GTreeNode<T>* node = NodeOfView(path);
    return node == nullptr || node->Item().IsExpandable();
  }

  void ExpandFixedNodes() override {
    GTable<int> path;
    ExpandFixed(mTree->GetRoot(), path);
  }

 private:
  static NimUIStringTreeTableNode* Build(const GTreeNode<T>* item) {
    NimUIStringTreeTableNode* node = NewNode(item->Item().GetText(), item->ChildCount() == 0);
    for (int i = 0; i < item->ChildCount(); ++i) AppendChild(node, Build(item->Child(i)));
    return node;
  }

  void Rebuild() {
    const GTreeNode<T>* root = mTree->GetRoot();
    SetRootNode(root != nullptr ? Build(root) : nullptr);
    ExpandFixedNodes();
  }

  void ExpandFixed(const GTreeNode<T>* node, GTable<int>& path) {
    if (node == nullptr || node->ChildCount() == 0) return;
    if (!node->Item().IsExpandable()) Expand(path);
    for (int i = 0; i < node->ChildCount(); ++i) {
      path.Append(i);
      ExpandFixed(node->Child(i), path);
      path.RemoveAt(path.Count() - 1);
    }
  }

  // The item of a view path; null for an invalid path or one that leads nowhere.
  const GTreeNode<T>* NodeOfView(const NimUITreePath& path) const {
    GTable<int> items;
    return GauItemPathOf(path, items) ? mTree->NodeAt(items) : nullptr;
  }

  GObservedTree<T>* mTree;
};
