#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

struct NimUISliderValues {
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t position = 0;

  bool operator==(const NimUISliderValues& other) const {
    return minimum == other.minimum && maximum == other.maximum && position == other.position;
  }
};

// The slider interface of a pane imp: a thumb on a track from the minimum to the maximum. Every
// move by the user reports ValueEdited to the pane; a step by key or page click and the end of a
// drag report ValueAccepted after it.
class NimUIPaneSliderImp {
 public:
  virtual ~NimUIPaneSliderImp() = default;
  // Horizontal when the flag is set, vertical otherwise.
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect, bool horizontal) = 0;
  virtual void SetValues(const NimUISliderValues& values) = 0;
  virtual void GetValues(NimUISliderValues* values) const = 0;
};
