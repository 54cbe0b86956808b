#pragma once

#include "gui/repeater/NimUIRepeaterBase.h"

// An action run once, at the first idle moment after a delay: the first tick comes after the
// delay and is retried every 0.2 seconds until no events wait. It can be started again after it
// fired.
class NimUIOneShotOnIdleTime : public NimUIRepeaterBase {
 public:
  static constexpr double kRetryInterval = 0.2;

  explicit NimUIOneShotOnIdleTime(double delay);
  // As Stop; see NimUIIdleRepeater about DidStop during destruction.
  ~NimUIOneShotOnIdleTime() override;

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
