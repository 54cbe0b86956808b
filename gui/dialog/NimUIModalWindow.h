#pragma once

#include <cstdint>

#include "gui/window/NimUIWindow.h"

// A window on a platform window that its subclass makes itself (the file browser's chooser), able
// to run modally. The modal parameter is kept for the window's creator.
class NimUIModalWindow : public NimUIWindow {
 public:
  NimUIModalWindow(int32_t modalParameter, NimUIWindowImp* imp);
};
