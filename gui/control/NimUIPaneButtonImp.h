#pragma once

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The push-button interface of a pane imp. A click reports a hit to the pane.
class NimUIPaneButtonImp {
 public:
  virtual ~NimUIPaneButtonImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  // The look of the window's default (Enter) button.
  virtual void SetDefault(bool isDefault) = 0;
  // The window's cancel (Escape) button; desktops show nothing for it.
  virtual void SetCancel(bool isCancel) = 0;
};
