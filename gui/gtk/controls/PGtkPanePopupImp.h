#pragma once

#include <vector>

#include "gui/control/NimUIPanePopupImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The popup: a GtkComboBox over a list of texts whose disabled entries are insensitive rows and
// whose empty texts are separator rows. The control keeps the selection away from disabled
// entries: a choice of one (by pointer or key) puts the previous selection back; a choice of an
// enabled entry becomes the selection and reports ValueEdited.
class PGtkPanePopupImp : public NimUIPanePopupImp, public PGtkPaneImp {
 public:
  explicit PGtkPanePopupImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void RemoveAllItems() override;
  void InsertItems(int32_t index, const std::vector<std::u16string>& texts) override;
  void GetItems(std::vector<std::u16string>* texts) const override { *texts = mTexts; }
  void SetItemEnabled(int32_t index, bool enabled) override;
  bool IsItemEnabled(int32_t index) const override;
  void SetSelectedIndex(int32_t index) override;
  int32_t GetSelectedIndex() const override { return mSelected; }

  void GetBestRect(NimUIRect* rect) const override;

  GtkComboBox* GetComboBox() const { return GetWidget() != nullptr ? GTK_COMBO_BOX(GetWidget()) : nullptr; }

 protected:
  bool OnKeyPress(const GdkEventKey* event) override;

 private:
  enum Column { kText = 0, kSensitive = 1 };
  // The nearest enabled entry after (or before) the start, else the start.
  int32_t NextEnabled(int32_t start) const;
  int32_t PreviousEnabled(int32_t start) const;
  void ShowSelection();
  void Commit();
  static void HandleChanged(GtkComboBox* combo, gpointer data);

  GtkListStore* mStore = nullptr;
  std::vector<std::u16string> mTexts;
  std::vector<bool> mEnabled;
  int32_t mSelected = -1;
  mutable NimUIRect mBest;
};
