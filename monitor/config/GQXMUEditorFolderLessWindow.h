#pragma once

#include <cstdint>

#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class NimUIPaneCheckBox;
class NimUIPaneYesNo;

// The "Switching To Simple Mode" question of the Folders page: switching loses the advanced
// folders; the user may switch the question off.
class GQXMUEditorFolderLessWindow : public GauWindow {
 public:
  static constexpr uint32_t kAttributes = 776;
  static constexpr uint32_t kWindowID = NimSys::FourCharCode("QXel");

  explicit GQXMUEditorFolderLessWindow(const NimUIWindow* parent);

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // 0 no, 1 yes.
  int32_t GetResult() const { return mResult; }
  NimUIPaneCheckBox* GetDontAskBox() const { return mDontAsk; }
  NimUIPaneYesNo* GetButtons() const { return mButtons; }

 private:
  int32_t mResult;
  NimUIPaneCheckBox* mDontAsk;
  NimUIPaneYesNo* mButtons;
};

// True to switch: at once when the user switched the question off (confirmation 1), else the
// user's answer.
bool AskSwitchToSimpleMode(const NimUIWindow* parent);
