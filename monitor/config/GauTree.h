#pragma once

#include <cstdint>

#include "base/signal/GObservedTree.h"
#include "base/signal/GObserver.h"
#include "gui/view/NimUIPaneTreeView.h"
#include "monitor/widgets/GauTreeString.h"

class NimUIStringTreeTableModel;
class NimUIStringTreeTableNode;

// A tree view of a tree of texts: it observes the tree and keeps a string tree model in step with
// it, one model node per item. An inserted subtree (change 3) is built and put in at its path, a
// removed one (change 4) is taken out, and a replaced tree (change 5) is built again whole.
class GauTree : public NimUIPaneTreeView, public GObserver {
 public:
  GauTree(NimUIPane* superPane, GObservedTree<GauTreeString>* tree);
  ~GauTree() override;

  using GObserver::Update;
  void Update(GSubject* subject) override;

  NimUIStringTreeTableModel* GetTreeModel() const { return mModel; }

 private:
  static NimUIStringTreeTableNode* Build(const GTreeNode<GauTreeString>* item);
  void Rebuild();

  GObservedTree<GauTreeString>* mTree;
  NimUIStringTreeTableModel* mModel;
};
