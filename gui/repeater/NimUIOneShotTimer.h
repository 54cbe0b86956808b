#pragma once

#include "gui/repeater/NimUIRepeaterBase.h"

// An action run once, one delay after StartOnce, whether or not events wait. It can be started
// again after it fired.
class NimUIOneShotTimer : public NimUIRepeaterBase {
 public:
  explicit NimUIOneShotTimer(double delay);
  // As Stop; see NimUIIdleRepeater about DidStop during destruction.
  ~NimUIOneShotTimer() override;

  void Tick() override;
  virtual bool CanStart() { return true; }
  virtual void DidStop() {}
  virtual void Action() {}

  // False when running (the delay is not restarted) or when CanStart refuses.
  bool StartOnce();
  void Stop();
  bool IsRunning() const { return mRunning; }
  double GetDelay() const { return mDelay; }

 private:
  double mDelay;
  bool mRunning;
};
