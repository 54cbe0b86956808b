#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class GString;
class NimUIPaneCheckBox;
class NimUIPaneEditText;
class NimUIPaneYesNo;

// The "Missing Folders" question the editor window asks when the user confirms a hot folder whose
// folders do not exist yet: it lists them and asks whether to create them, optionally remembering
// the answer.
class GQXMUEditorCreateWindow : public GauWindow {
 public:
  static constexpr uint32_t kAttributes = 4872;
  static constexpr uint32_t kWindowID = NimSys::FourCharCode("QXec");
  enum Result : int32_t { eCancel = 0, eDontCreate = 1, eCreate = 2 };

  GQXMUEditorCreateWindow(const NimUIWindow* parent, const GTable<GString>& folders);

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  int32_t GetResult() const { return mResult; }
  NimUIPaneYesNo* GetButtons() const { return mButtons; }
  NimUIPaneCheckBox* GetRememberBox() const { return mRemember; }
  NimUIPaneEditText* GetFolderList() const { return mList; }

 private:
  int32_t mResult;
  NimUIPaneYesNo* mButtons;
  NimUIPaneCheckBox* mRemember;
  NimUIPaneEditText* mList;
};

// 2 create, 1 go on without creating, 0 back to the editor; the remembered answer
// ("RememberToMakeHFs") answers without the dialog.
int32_t AskCreateMissingFolders(const NimUIWindow* parent, const GTable<GString>& folders);
