#pragma once

#include <cstdint>

class NimUIPane;

// How a dialog's answer buttons are arranged: the platform's order and place. Five button slots,
// the first three the yes, no and cancel buttons; a null button empties its slot.
class NimUIYesNoLayoutImp {
 public:
  NimUIYesNoLayoutImp() = default;
  NimUIYesNoLayoutImp(const NimUIYesNoLayoutImp&) = delete;
  NimUIYesNoLayoutImp& operator=(const NimUIYesNoLayoutImp&) = delete;
  virtual ~NimUIYesNoLayoutImp() = default;

  virtual void SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void GetMinimumSize(int32_t* width, int32_t* height) = 0;
  virtual void SetYesPane(NimUIPane* button) = 0;
  virtual void SetNoPane(NimUIPane* button) = 0;
  virtual void SetCancelPane(NimUIPane* button) = 0;
  virtual void SetFourthPane(NimUIPane* button) = 0;
  virtual void SetFifthPane(NimUIPane* button) = 0;
};
