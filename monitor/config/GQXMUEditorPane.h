#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "monitor/shell/GQXMUToolObserver.h"

class GQXMTHotFolderEditor;
class GQXMUEditorWindow;
class NimUICardLayout;

// A node of the editor window's navigation tree: a page and the nodes of its sub-pages.
struct GQXMUEditorPaneNode {
  class GQXMUEditorPane* pane = nullptr;
  GTable<GQXMUEditorPaneNode*> children;
  ~GQXMUEditorPaneNode() {
    for (int i = children.Count() - 1; i >= 0; --i) delete children[i];
  }
};

// The base of every page of the hot folder editor window: a containing pane that holds the page's
// controls, with a title for the navigation tree, a help text for the window's help area, a card
// in the window's card layout and optional sub-pages. A page observes its editor only while it is
// the one shown; starting to observe refreshes it from the editor (property 10).
class GQXMUEditorPane : public NimUIPaneContaining, public GQXMUToolObserver {
 public:
  GQXMUEditorPane(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, NimUIPane* containingPane);
  ~GQXMUEditorPane() override;

  void SetTitle(const GString& title) { mTitle = title; }
  const GString& GetTitle() const { return mTitle; }
  void SetHelpTextId(int32_t id) { mHelpTextId = id; }
  int32_t GetHelpTextId() const { return mHelpTextId; }
  int32_t GetCardIndex() const { return mCardIndex; }
  const GTable<GQXMUEditorPane*>& GetSubPanes() const { return mSubPanes; }
  bool HasSubPanes() const { return !mSubPanes.IsEmpty(); }
  void AddSubPane(GQXMUEditorPane* pane) { mSubPanes.Append(pane); }

  // Adds the page and then its sub-pages, depth first, from the first index; answers the number of
  // cards added.
  int32_t AddCards(NimUICardLayout* cards, int32_t firstIndex);
  // The page's node with the nodes of its sub-pages; the caller owns it.
  virtual GQXMUEditorPaneNode* BuildTreeNode();

 protected:
  // Whether a notification comes from this page's own editor.
  bool IsOwnEditor(GSubject* subject) const;

  GQXMTHotFolderEditor* mEditor;

 private:
  GTable<GQXMUEditorPane*> mSubPanes;
  GQXMUEditorWindow* mEditorWindow;
  GString mTitle;
  int32_t mCardIndex;
  int32_t mHelpTextId;
};
