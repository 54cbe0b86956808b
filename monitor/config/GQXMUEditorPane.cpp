/*
 * Gives the window's pages their shared mechanics: each page keeps the one editor it was built
 * with, and two recursive walks over the sub-pages number the cards and build the navigation tree.
 */
#include "monitor/config/GQXMUEditorPane.h"

#include "gui/layout/NimUICardLayout.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"

GQXMUEditorPane::GQXMUEditorPane(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, NimUIPane* containingPane)
    : NimUIPaneContaining(containingPane, 0, nullptr),
      mEditor(editor),
      mEditorWindow(window),
      mTitle("Unknown"),
      mCardIndex(-1),
      mHelpTextId(-1) {
  GQXMUEditorStringsInit();
  AddTool(editor);
}

GQXMUEditorPane::~GQXMUEditorPane() { StopObservingIfNeeded(); }

int32_t GQXMUEditorPane::AddCards(NimUICardLayout* cards, int32_t firstIndex) {
  mCardIndex = firstIndex;
  cards->AddCard(firstIndex, this);
  int32_t added = 1;
  // Each sub-page starts after the cards added so far, deeper pages included: from index 5, if the
  // first sub-page adds 2 cards, the second starts at 8.
  for (GQXMUEditorPane* sub : mSubPanes) added += sub->AddCards(cards, firstIndex + added);
  return added;
}

GQXMUEditorPaneNode* GQXMUEditorPane::BuildTreeNode() {
  auto* node = new GQXMUEditorPaneNode;
  node->pane = this;
  for (GQXMUEditorPane* sub : mSubPanes) node->children.Append(sub->BuildTreeNode());
  return node;
}

bool GQXMUEditorPane::IsOwnEditor(GSubject* subject) const {
  return subject != nullptr && subject == static_cast<GSubject*>(mEditor);
}
