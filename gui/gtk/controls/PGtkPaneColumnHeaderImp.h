#pragma once

#include <string>

#include "gui/control/NimUIPaneColumnHeaderImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The one-column header: the header row of a GtkTreeView that shows no rows, with one column as
// wide as the pane whose title is the pane's text. It prefers the extent of its title, or its
// current size while the title is empty.
class PGtkPaneColumnHeaderImp : public NimUIPaneColumnHeaderImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneColumnHeaderImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void SetText(const std::u16string& text) override;
  void GetText(std::u16string* text) const override;
  void SetBounds(const NimUIRect& rect) override;
  void GetBestRect(NimUIRect* rect) const override;

  GtkTreeViewColumn* GetColumn() const { return mColumn; }

 private:
  GtkTreeViewColumn* mColumn = nullptr;
};
