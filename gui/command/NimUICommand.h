#pragma once

#include <cstdint>

class NimUIEvent;
class NimUIMenuItem;

// What travels down the command chain as a command: its four-character code and the event or
// menu item that carried it. Handlers decide on the code; the carrier is there for those that
// need more.
struct NimUICommand {
  uint32_t code = 0;
  NimUIEvent* event = nullptr;
  NimUIMenuItem* item = nullptr;
};
