#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/pane/NimUIPaneContaining.h"
#include "sysframework/core/NimSysFourCharCode.h"

class NimUIListSelection;
class NimUIPaneListView;
class NimUIStringListModel;

// A one-column list of texts: a container around a list view over its own string list. Its
// listeners hear the model's messages again from the list box, 'selc' when the selection changed,
// 'DbCl' for a double click on a row, and the mouse entering and leaving the list.
class GauListBox : public NimUIPaneContaining {
 public:
  static constexpr uint32_t kSelectionChanged = NimSys::FourCharCode("selc");
  static constexpr uint32_t kDoubleClicked = NimSys::FourCharCode("DbCl");

  // Selection modes 0 none, 1 single, 2 multiple; other values leave the list without a selector.
  GauListBox(NimUIPane* superPane, uint32_t paneID, int32_t selectionMode);
  ~GauListBox() override;

  void AddItem(const std::u16string& text);
  // Appends the texts behind the existing ones, with the model away from the view meanwhile and
  // one selection change at most.
  void SetItems(const std::vector<std::u16string>& texts);
  void RemoveAll();
  // For bulk changes by the owner: the view forgets the model until it is attached again.
  void DetachModel();
  void AttachModel();
  // A negative index clears the selection; any other adds the row to it.
  void SelectIndex(int32_t index);
  int32_t GetSelectedIndex() const;
  void ClearSelection();

  NimUIStringListModel* GetModel() const { return mModel; }
  NimUIPaneListView* GetListView() const { return mListView; }

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 private:
  bool mEntered;
  NimUIStringListModel* mModel;
  NimUIPaneListView* mListView;
  NimUIListSelection* mSelection;
};
