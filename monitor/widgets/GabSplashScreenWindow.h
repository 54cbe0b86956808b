#pragma once

#include <cstdint>
#include <memory>

#include "base/signal/GReceiver.h"
#include "base/time/GDateTime.h"
#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class GauLabeledImage;
class NimUIApplicationModalLoop;

// The splash screen's window: the splash picture with the version on it, borderless and modal
// over the application. It stays up until the start-up work is done and the minimum display time
// is over; a click ends the minimum time at once. A closable window closes itself then; the
// start-up's window is not closable and is taken down by its splash screen.
class GabSplashScreenWindow : public GauWindow {
 public:
  static constexpr uint32_t kAttributes = 0x309;
  static constexpr uint32_t kWindowID = NimSys::FourCharCode("SPLA");
  static constexpr uint32_t kWorkDone = 1;
  static constexpr uint32_t kTimeOver = 2;
  static constexpr int32_t kMinimumSeconds = 2;

  // Ends the minimum display time on the repeater signal (101) once the seconds have passed since
  // its window was made, counted in whole clock seconds.
  class QuitSplashScreen : public GReceiver<> {
   public:
    QuitSplashScreen(GabSplashScreenWindow* window, int32_t seconds);
    ~QuitSplashScreen() override;
    void Receive(int number, GEmptyMessage& message) override;

   private:
    GabSplashScreenWindow* mWindow;
    GDateTime mStart;
    int32_t mSeconds;
  };

  explicit GabSplashScreenWindow(bool closable);
  ~GabSplashScreenWindow() override;

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;
  // A closable window runs its own loop once it is on screen.
  void DidShow() override;

  // Sets state bits; a closable window closes when both are set.
  void SetStateBits(uint32_t bits);
  uint32_t GetState() const { return mState; }
  bool IsFinished() const { return (mState & (kWorkDone | kTimeOver)) == (kWorkDone | kTimeOver); }
  GauLabeledImage* GetPicture() const { return mPicture; }

 private:
  std::unique_ptr<NimUIApplicationModalLoop> mModalLoop;
  GauLabeledImage* mPicture;
  bool mClosable;
  uint32_t mState;
  std::unique_ptr<QuitSplashScreen> mQuit;
};
