#pragma once

#include <memory>

class NimUIClipboardImp;
class NimUIMimeDataMap;

// The process-wide clipboard front, made on first use.
class NimUIClipboard {
 public:
  static NimUIClipboard* Get();
  // Deletes the front (a test back end that is installed anew).
  static void Reset();

  NimUIClipboard(const NimUIClipboard&) = delete;
  NimUIClipboard& operator=(const NimUIClipboard&) = delete;
  virtual ~NimUIClipboard();

  // Hands the map to the platform, which owns it from now on. A frame pointer is dropped from it
  // first: it means nothing outside the drag that made it. Null is ignored.
  void SetData(NimUIMimeDataMap* map);
  // The clipboard's contents, or null; not owned by the caller and valid until the next call.
  NimUIMimeDataMap* GetData();

  NimUIClipboardImp* GetImp() const { return mImp.get(); }

 private:
  NimUIClipboard();

  std::unique_ptr<NimUIClipboardImp> mImp;
};
