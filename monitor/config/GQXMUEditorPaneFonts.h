#pragma once

#include "monitor/config/GQXMUEditorPane.h"

class GauListBox;
class NimUIPaneButton;

// The page of the hot folder's own font folders, with a way to the font folders of the
// preferences. Fonts are looked up in the system's font folder, then in the preferences' folders,
// last in the hot folder's.
class GQXMUEditorPaneFonts : public GQXMUEditorPane {
 public:
  GQXMUEditorPaneFonts(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, NimUIPane* containingPane);
  ~GQXMUEditorPaneFonts() override;

  void Update(GSubject* subject, int property) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  GauListBox* GetList() const { return mList; }
  NimUIPaneButton* GetAddButton() const { return mAdd; }
  NimUIPaneButton* GetRemoveButton() const { return mRemove; }
  NimUIPaneButton* GetModifyButton() const { return mModify; }

 private:
  GauListBox* mList = nullptr;
  NimUIPaneButton* mAdd = nullptr;
  NimUIPaneButton* mRemove = nullptr;
  NimUIPaneButton* mModify = nullptr;
  bool mBuilt = false;
  // While the page refills the list, the list's selection messages are its own.
  bool mRefreshing = false;
};
