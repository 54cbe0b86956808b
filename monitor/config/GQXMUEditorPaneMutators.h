#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "monitor/config/GQXMUEditorPane.h"

class GauListBox;
class NimUIPaneDataEntry;
class NimUIPaneEditText;
class NimUIPaneImagePushButton;
class NimUIPaneStaticText;

// The page that chooses what the profile library runs on each PDF: the ordered action lists and at
// most one PDF profile, with the author, description and location of the selected entry.
class GQXMUEditorPaneMutators : public GQXMUEditorPane {
 public:
  // Kinds of entry the chooser offers.
  enum Kind : int32_t { ePdfProfile = 1, eActionList = 2 };

  GQXMUEditorPaneMutators(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, NimUIPane* containingPane);
  ~GQXMUEditorPaneMutators() override;

  void Update(GSubject* subject, int property) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // Runs the profile library's chooser for the kind; false when the user chose nothing. Where the
  // library has no chooser of its own (no window system), the application's file chooser offers
  // the kind's files instead.
  // The file chooser that stands in for the profile library's opens in the start folder.
  static bool RunChooser(int32_t kind, GTable<GPathName>& paths, const GPathName& startFolder = GPathName());

  GauListBox* GetActionList() const { return mList; }
  NimUIPaneStaticText* GetListAuthor() const { return mListAuthor; }
  NimUIPaneEditText* GetListDescription() const { return mListDescription; }
  NimUIPaneDataEntry* GetListLocation() const { return mListLocation; }
  NimUIPaneImagePushButton* GetUpButton() const { return mUp; }
  NimUIPaneImagePushButton* GetDownButton() const { return mDown; }
  NimUIPaneImagePushButton* GetAddListButton() const { return mAddList; }
  NimUIPaneImagePushButton* GetRemoveListButton() const { return mRemoveList; }
  NimUIPaneDataEntry* GetProfileName() const { return mProfileName; }
  NimUIPaneStaticText* GetProfileAuthor() const { return mProfileAuthor; }
  NimUIPaneEditText* GetProfileDescription() const { return mProfileDescription; }
  NimUIPaneDataEntry* GetProfileLocation() const { return mProfileLocation; }
  NimUIPaneImagePushButton* GetAddProfileButton() const { return mAddProfile; }
  NimUIPaneImagePushButton* GetRemoveProfileButton() const { return mRemoveProfile; }

 private:
  void SetButtonStates(int32_t selection, int32_t count);
  void ShowActionLists();
  void ShowActionListSelection();
  void ShowPdfProfile();

  GauListBox* mList = nullptr;
  NimUIPaneStaticText* mListAuthor = nullptr;
  NimUIPaneEditText* mListDescription = nullptr;
  NimUIPaneDataEntry* mListLocation = nullptr;
  NimUIPaneImagePushButton* mUp = nullptr;
  NimUIPaneImagePushButton* mDown = nullptr;
  NimUIPaneImagePushButton* mAddList = nullptr;
  NimUIPaneImagePushButton* mRemoveList = nullptr;
  NimUIPaneDataEntry* mProfileName = nullptr;
  NimUIPaneStaticText* mProfileAuthor = nullptr;
  NimUIPaneEditText* mProfileDescription = nullptr;
  NimUIPaneDataEntry* mProfileLocation = nullptr;
  NimUIPaneImagePushButton* mAddProfile = nullptr;
  NimUIPaneImagePushButton* mRemoveProfile = nullptr;
  bool mBuilt = false;
  // While the page refills the list from the editor, the list's selection messages are its own.
  bool mRefreshing = false;
};
