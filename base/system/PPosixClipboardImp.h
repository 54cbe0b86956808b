#pragma once

#include "base/system/GClipboard.h"

// Until the window system exists the clipboard is the process's own: one Unicode text and one
// 8-bit text shared by every clipboard object of the process, guarded for use from any thread.
class PPosixClipboardImp : public GClipboard {
 public:
  int GetTextLength() override;
  void GetText(GString& text) override;
  void SetText(const GString& text) override;
  void SetBytes(const GBuffer& bytes) override;
};
