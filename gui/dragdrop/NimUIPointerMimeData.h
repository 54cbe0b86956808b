#pragma once

#include <cstdint>
#include <vector>

#include "gui/cursor/NimUIDragManager.h"
#include "gui/dragdrop/NimUIMimeData.h"

class NimUIPane;

// The part of the pointer item that does not depend on the frame class.
class NimUIPointerMimeDataBase : public NimUIMimeData {
 public:
  static constexpr const char* kMimeType = "application/vnd.nox.pointer";

 protected:
  NimUIPointerMimeDataBase();
  // The pointer's own bytes, sizeof(void*) of them, in memory order.
  static std::vector<uint8_t> Encode(const void* pointer);
  // False unless exactly sizeof(void*) bytes arrived.
  static bool Decode(const std::vector<uint8_t>& bytes, uintptr_t* value);
};

// The view frame that started a drag, as "application/vnd.nox.pointer": a bare address, which
// means something only inside this process and only while that frame's drag runs. Bytes are taken
// only when they name the pane the drag manager holds as the source of the drag in progress, so
// data from another program, or from a drag that has ended, never becomes a pointer. The
// clipboard drops the item (NimUIClipboard).
template <class Frame>
class NimUIPointerMimeData : public NimUIPointerMimeDataBase {
 public:
  explicit NimUIPointerMimeData(Frame* frame = nullptr) : mFrame(frame) {}

  std::vector<uint8_t> GetData() override { return Encode(mFrame); }
  // Other bytes leave the pointer as it was.
  void SetData(const std::vector<uint8_t>& bytes) override {
    uintptr_t value = 0;
    if (!Decode(bytes, &value)) return;
    Frame* source = dynamic_cast<Frame*>(NimUIDragManager::Get()->GetDragSourcePane());
    if (source != nullptr && reinterpret_cast<uintptr_t>(source) == value) mFrame = source;
  }

  Frame* GetPointer() const { return mFrame; }

 private:
  Frame* mFrame;
};
