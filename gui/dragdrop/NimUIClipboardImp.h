#pragma once

class NimUIMimeDataMap;

// The platform clipboard.
class NimUIClipboardImp {
 public:
  NimUIClipboardImp() = default;
  NimUIClipboardImp(const NimUIClipboardImp&) = delete;
  NimUIClipboardImp& operator=(const NimUIClipboardImp&) = delete;
  virtual ~NimUIClipboardImp() = default;

  // Puts the map on the clipboard; the platform owns it from now on and lets the previous
  // contents go.
  virtual void SetData(NimUIMimeDataMap* map) = 0;
  // The current contents, or null; owned by the imp and valid until the next call.
  virtual NimUIMimeDataMap* GetData() = 0;
};
