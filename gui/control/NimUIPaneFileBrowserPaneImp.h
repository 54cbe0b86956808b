#pragma once

#include <cstdint>

// The file-browser interface of a pane imp: a container (its imp is also a
// NimUIPaneContainingImp, whose create operation makes the window) with one question of its own.
class NimUIPaneFileBrowserPaneImp {
 public:
  virtual ~NimUIPaneFileBrowserPaneImp() = default;
  // Whether the native browser handles the given command itself; none does here, so it answers
  // false and the pane's own handling runs.
  virtual bool HandlesCommand(uint32_t command) = 0;
};
