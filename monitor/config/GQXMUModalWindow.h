#pragma once

#include <cstdint>
#include <memory>

#include "monitor/widgets/GauWindow.h"

class NimUIApplicationModalLoop;

// A configuration window that lives on its caller's stack: it is shown application-modal and runs
// its own modal loop, made on the first show, until it closes. Closing only hides it, so that the
// caller can read its answers after RunModal returns and destroy it itself.
class GQXMUModalWindow : public GauWindow {
 public:
  GQXMUModalWindow(uint32_t attributes, uint32_t windowID);
  ~GQXMUModalWindow() override;

  // Shows the window over the whole application and returns when it has closed.
  void RunModal();
  // Hides the window and ends its loop.
  void Close();

  void DidShow() override;
  // The close box closes only when AllowClose agrees; Close always does.
  bool QueryClose() override;

 protected:
  // Asked when the user clicks the close box.
  virtual bool AllowClose() { return true; }

 private:
  std::unique_ptr<NimUIApplicationModalLoop> mModalLoop;
  bool mClosing = false;
};
