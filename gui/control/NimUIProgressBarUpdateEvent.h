#pragma once

#include "gui/core/NimUIEvent.h"
#include "sysframework/core/NimSysFourCharCode.h"

// A progress value on its way to a progress bar ('pbue'), possibly from another thread.
class NimUIProgressBarUpdateEvent : public NimUIEvent {
 public:
  NimUIProgressBarUpdateEvent(bool indeterminate, float value)
      : NimUIEvent(NimSys::FourCharCode("pbue")), mIndeterminate(indeterminate), mValue(value) {}

  bool IsIndeterminate() const { return mIndeterminate; }
  float GetValue() const { return mValue; }

 private:
  bool mIndeterminate;
  float mValue;
};
