#pragma once

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The disclosure-button interface of a pane imp: a two-state triangle, closed or disclosed. On a
// left press the control toggles its state first and then reports the hit to the pane, so that
// listeners read the new state.
class NimUIPaneDisclosureButtonImp {
 public:
  virtual ~NimUIPaneDisclosureButtonImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  // Refreshes the pane when the state changes; nothing otherwise.
  virtual void SetDisclosed(bool disclosed) = 0;
  virtual bool IsDisclosed() const = 0;
};
