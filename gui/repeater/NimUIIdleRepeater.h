#pragma once

#include "gui/repeater/NimUIRepeaterBase.h"

// An action repeated every interval while the program is idle: it runs at once when started (if no
// events wait) and then at every interval at which no events wait; busy ticks are lost.
class NimUIIdleRepeater : public NimUIRepeaterBase {
 public:
  explicit NimUIIdleRepeater(double interval);
  // A running repeater is stopped first; DidStop here is this class's own (empty) one, so a
  // subclass that needs its DidStop calls Stop in its own destructor.
  ~NimUIIdleRepeater() override;

  void Tick() override;
  virtual bool CanStart() { return true; }
  virtual void DidStop() {}
  virtual void Action() {}

  // True at once when already running; false when CanStart refuses.
  bool Start();
  void Stop();
  bool IsRunning() const { return mRunning; }
  double GetInterval() const { return mInterval; }

 private:
  double mInterval;
  bool mRunning;
};
