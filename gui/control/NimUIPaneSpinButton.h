#pragma once

#include <cstdint>

#include "gui/pane/NimUIPane.h"

class NimUIPaneSpinButtonImp;

// A spin button: an up and a down arrow. Each press steps it by +1 (up) or -1 (down); a step is
// a hit whose item is the step, so listeners hear 'phit' with it. ('spin')
class NimUIPaneSpinButton : public NimUIPane {
 public:
  NimUIPaneSpinButton(NimUIPane* superPane, uint32_t id);

  uint32_t GetPaneKind() const override;

  // Called by the imp for each press of an arrow.
  virtual void Step(int32_t delta);

 private:
  NimUIPaneSpinButtonImp* mSpinButtonImp;
};
