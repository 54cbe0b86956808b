#pragma once

#include <cstdint>

#include "gui/pane/NimUIPane.h"

class NimUIPaneCustomImp;

// The base of owner-drawn panes (kind 'pane'): subclasses paint in Draw. Towards the mouse it acts
// as a button: a press and a release both inside the pane, while it is enabled and visible, give
// one hit.
class NimUIPaneCustom : public NimUIPane {
 public:
  NimUIPaneCustom(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);

  void Draw(const NimUIRect& updateRect) override = 0;
  void MouseButton(const NimUIMouseRecord& mouse) override;

  void SetBestRect(const NimUIRect& rect);
  bool IsPressed() const { return mPressed; }

 private:
  bool mPressed;
  NimUIPaneCustomImp* mCustomImp;
};
