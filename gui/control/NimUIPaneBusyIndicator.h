#pragma once

#include <cstdint>

#include "gui/pane/NimUIPane.h"

class NimUIPaneBusyIndicatorImp;

// A busy indicator: shows that work goes on. It has no native control of its own (its imp makes
// none), so showing and hiding it change nothing on the screen. ('busy')
class NimUIPaneBusyIndicator : public NimUIPane {
 public:
  NimUIPaneBusyIndicator(NimUIPane* superPane, uint32_t id);

  uint32_t GetPaneKind() const override;

 private:
  NimUIPaneBusyIndicatorImp* mBusyIndicatorImp;
};
