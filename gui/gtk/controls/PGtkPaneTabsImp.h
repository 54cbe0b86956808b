#pragma once

#include "gui/control/NimUIPaneTabsImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The tab control: a pane box that holds the pages (sub-panes made with NimUIPaneTabs::NewPage),
// with a GtkNotebook of empty pages laid under them across the whole box, which draws the tab row
// and the frame. The content insets are the notebook's tab row and frame. A tab the user picks
// reports ValueEdited; tabs the program selects report nothing. Without a name of its own the tab
// row is named by its tabs' titles. The keyboard focus of the control is the notebook's, which draws
// it on the current tab as a native tab row does.
class PGtkPaneTabsImp : public NimUIPaneTabsImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneTabsImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  NimUIPaneContaining* InsertTab(int32_t index, const std::u16string& title) override;
  void RemoveTab(int32_t index) override;
  void SelectTab(int32_t index) override;
  int32_t GetSelectedTab() const override;

  GtkWidget* GetChildContainer() const override { return GetWidget(); }
  // The notebook's tab row holds the keyboard, as GTK's page tab list.
  GtkWidget* GetFocusWidget() const override { return mNotebook != nullptr ? GTK_WIDGET(mNotebook) : GetWidget(); }
  void SetBounds(const NimUIRect& rect) override;
  void GetContentInsets(NimUIRect* insets) const override;
  void SetFocus(bool take) override;

  GtkNotebook* GetNotebook() const { return mNotebook; }

 private:
  void NameByTabs();
  static void HandleSwitched(GtkNotebook* notebook, GtkWidget* page, guint index, gpointer data);

  GtkNotebook* mNotebook = nullptr;
  mutable int32_t mTabRowHeight = 0;
};
