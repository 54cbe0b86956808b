#pragma once

#include <cstdint>

#include "base/path/GPathName.h"
#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class NimUIPaneDataEntry;
class NimUIPaneImagePushButton;
class NimUIPaneRadioButton;
class NimUIPaneYesNo;

// The "Create Basic Setup" dialog of the Folders page: a base folder and whether to create all
// output sub-folders or the minimal set.
class GQXMUEditorFolderFillWindow : public GauWindow {
 public:
  static constexpr uint32_t kAttributes = 4872;
  static constexpr uint32_t kWindowID = NimSys::FourCharCode("QXef");
  enum Result : int32_t { eCancelled = 0, eCreateAll = 1, eCreateMinimal = 2 };

  GQXMUEditorFolderFillWindow(const NimUIWindow* parent, const GPathName& baseFolder, int32_t initialChoice);

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  int32_t GetResult() const { return mResult; }
  const GPathName& GetBaseFolder() const { return mBaseFolder; }
  NimUIPaneRadioButton* GetAllButton() const { return mAll; }
  NimUIPaneRadioButton* GetMinimalButton() const { return mMinimal; }
  NimUIPaneDataEntry* GetBaseField() const { return mBaseField; }
  NimUIPaneImagePushButton* GetBrowseButton() const { return mBrowse; }
  NimUIPaneYesNo* GetButtons() const { return mButtons; }

 private:
  int32_t mResult;
  GPathName mBaseFolder;
  NimUIPaneRadioButton* mAll;
  NimUIPaneRadioButton* mMinimal;
  NimUIPaneDataEntry* mBaseField;
  NimUIPaneImagePushButton* mBrowse;
  NimUIPaneYesNo* mButtons;
};

// Runs the dialog for a call from advanced mode (type 1) or simple mode (type 2), preselecting the
// choice last made in that mode; answers 0, 1 or 2. The base folder the dialog ends with is
// copied back, also when it was cancelled.
int32_t RunBasicSetup(const NimUIWindow* parent, GPathName& baseFolder, int32_t type);
