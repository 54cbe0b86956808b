#pragma once

#include <cstdint>

#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class GabAboutTabs;
class GauLabeledImage;
class NimUIPaneButton;

// The about box: the product's picture on the left, the tabs on the right, "Quit" and "OK"
// below them. Modal over the application.
class GabAboutDialogImp : public GauWindow {
 public:
  static constexpr uint32_t kAttributes = 0x308;
  static constexpr uint32_t kWindowID = NimSys::FourCharCode("ABOU");
  static constexpr uint32_t kOKButtonID = NimSys::FourCharCode("okay");
  static constexpr uint32_t kQuitButtonID = NimSys::FourCharCode("quit");

  GabAboutDialogImp();

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // True until the user presses "OK".
  bool GetResult() const { return mResult; }
  GabAboutTabs* GetTabs() const { return mTabs; }
  GauLabeledImage* GetPicture() const { return mPicture; }
  NimUIPaneButton* GetOKButton() const { return mOKButton; }

 private:
  GauLabeledImage* mPicture;
  GabAboutTabs* mTabs;
  NimUIPaneButton* mOKButton;
  NimUIPaneButton* mQuitButton;
  bool mResult;
};
