#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIPane.h"

class NimUIPaneLabelledGroupImp;

// A titled group box ('lgrp') around sub-panes. Its content insets depend on the title, so a new
// title lays the group out again.
class NimUIPaneLabelledGroup : public NimUIPane {
 public:
  NimUIPaneLabelledGroup(NimUIPane* superPane, uint32_t id, const std::u16string& label);

  uint32_t GetPaneKind() const override;
  bool ChangeText(const std::u16string& text) override;

 private:
  NimUIPaneLabelledGroupImp* mGroupImp;
};
