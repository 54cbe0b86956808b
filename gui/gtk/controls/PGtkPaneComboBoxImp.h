#pragma once

#include <string>
#include <vector>

#include "gui/control/NimUIPaneComboBoxImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The combo box: a GtkComboBoxText with an entry. Typing in the entry reports ValueEdited;
// picking an entry from the list reports ValueAccepted. Changes by program report nothing. Tab,
// Return and Escape in the entry belong to the framework (focus moves, default and cancel
// buttons), as in a data entry.
class PGtkPaneComboBoxImp : public NimUIPaneComboBoxImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneComboBoxImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void SetItems(const std::vector<std::u16string>& texts) override;

  void SetText(const std::u16string& text) override;
  void GetText(std::u16string* text) const override;
  void GetBestRect(NimUIRect* rect) const override;

  GtkComboBox* GetComboBox() const { return GetWidget() != nullptr ? GTK_COMBO_BOX(GetWidget()) : nullptr; }
  GtkEntry* GetEntry() const { return mEntry; }
  const std::vector<std::u16string>& GetItems() const { return mItems; }

 protected:
  bool OnKeyPress(const GdkEventKey* event) override;

 private:
  void Block(bool block);
  static void HandleComboChanged(GtkComboBox* combo, gpointer data);
  static void HandleEntryChanged(GtkEditable* editable, gpointer data);

  GtkEntry* mEntry = nullptr;
  std::vector<std::u16string> mItems;
};
