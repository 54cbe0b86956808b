#pragma once

#include <cstdint>

#include "gui/layout/NimUIYesNoLayoutImp.h"

class NimUIBorderLayout;
class NimUIGridLayout;

// The answer row of desktop dialogs: the buttons sit at the right in the order yes, no, cancel,
// then the two further slots, 12 pixels apart, each at its own width and centred vertically at
// its minimum height. An empty slot takes no room. Pure arithmetic over a border layout whose
// right item is a one-row grid of five weight-0 columns, so every back end shares it.
class NimUIYesNoLayoutRowImp : public NimUIYesNoLayoutImp {
 public:
  static constexpr int32_t kButtonSpacing = 12;

  NimUIYesNoLayoutRowImp();
  ~NimUIYesNoLayoutRowImp() override;

  void SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void GetMinimumSize(int32_t* width, int32_t* height) override;
  void SetYesPane(NimUIPane* button) override { SetSlot(0, button); }
  void SetNoPane(NimUIPane* button) override { SetSlot(1, button); }
  void SetCancelPane(NimUIPane* button) override { SetSlot(2, button); }
  void SetFourthPane(NimUIPane* button) override { SetSlot(3, button); }
  void SetFifthPane(NimUIPane* button) override { SetSlot(4, button); }

 private:
  void SetSlot(int32_t column, NimUIPane* button);

  NimUIBorderLayout* mBorder;
  // Owned by the border layout.
  NimUIGridLayout* mRow;
};
