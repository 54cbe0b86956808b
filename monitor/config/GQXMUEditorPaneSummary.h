#pragma once

#include <memory>
#include <string>

#include "base/signal/GObservedTree.h"
#include "base/signal/GTreeNode.h"
#include "base/string/GString.h"
#include "monitor/config/GQXMUEditorPane.h"
#include "monitor/widgets/GauTreeString.h"

class GauListBox;
template <class T>
class GauTree;
class NimUIPaneButton;

// The last page of the editor: the configuration errors and warnings the error tool found, and
// every setting of the hot folder as a tree of readable lines, which the user can copy to the
// clipboard as indented text. It changes nothing.
class GQXMUEditorPaneSummary : public GQXMUEditorPane {
 public:
  using Item = GTreeNode<GString>;

  GQXMUEditorPaneSummary(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, NimUIPane* containingPane);
  ~GQXMUEditorPaneSummary() override;

  void Update(GSubject* subject, int property) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // The summary of the editor's hot folder under a root item "Root".
  static Item* BuildSummary(GQXMTHotFolderEditor* editor);
  // The tree in pre-order, one line per item: a tab per level below the root, the text, a line
  // feed.
  static std::u16string SummaryText(const Item* root);

  const Item* GetSummary() const { return mSummary.get(); }
  GauListBox* GetProblemList() const { return mProblems; }
  GauTree<GauTreeString>* GetTreeView() const { return mTreeView; }
  NimUIPaneButton* GetCopyButton() const { return mCopy; }

 private:
  GauListBox* mProblems = nullptr;
  GObservedTree<GauTreeString> mTree;
  GauTree<GauTreeString>* mTreeView = nullptr;
  NimUIPaneButton* mCopy = nullptr;
  std::unique_ptr<Item> mSummary;
  bool mBuilt = false;
};
