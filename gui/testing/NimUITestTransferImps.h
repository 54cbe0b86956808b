#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/core/NimUIGeometry.h"
#include "gui/dragdrop/NimUIClipboardImp.h"
#include "gui/dragdrop/NimUIDragSourceImp.h"
#include "gui/dragdrop/NimUIMimeData.h"

class NimUIMimeDataMap;
class NimUIPane;

// An item as a receiving program sees it: the bytes the sender's item gave, read once. Reading
// bytes into it does nothing, as for data offered by another program.
class NimUITestMimeDataProxy : public NimUIMimeData {
 public:
  NimUITestMimeDataProxy(const std::string& mimeType, std::vector<uint8_t> bytes);
  std::vector<uint8_t> GetData() override { return mBytes; }
  void SetData(const std::vector<uint8_t>&) override {}

  // A new map with one proxy per item of the source map.
  static NimUIMimeDataMap* CopyAsProxies(NimUIMimeDataMap* source);

 private:
  std::vector<uint8_t> mBytes;
};

// Where the next drag ends: over a pane of this program that accepts drops (at a point in its
// local coordinates, with the modifiers held then), or outside it (target null), where another
// program performs an action (0: the drag is cancelled there).
struct NimUITestDrop {
  NimUIPane* target = nullptr;
  NimUIPoint point;
  uint32_t modifiers = 0;
  int32_t foreignAction = 0;
};

// The platform drag: the scripted drop runs through a NimUIDropTarget over proxies of the data,
// as a drop from another process would arrive.
class NimUITestDragSourceImp : public NimUIDragSourceImp {
 public:
  explicit NimUITestDragSourceImp(NimUIPane* pane) : NimUIDragSourceImp(pane) {}
  ~NimUITestDragSourceImp() override;

  void SetMimeData(NimUIMimeDataMap* map) override;
  int32_t DoDrag(int32_t actions) override;

  // The drop that the following drags end in, until set again.
  static void SetNextDrop(const NimUITestDrop& drop);
  static int32_t GetDragCount();
  static int32_t GetLastAllowedActions();
  static void Reset();

 private:
  NimUIMimeDataMap* mWaiting = nullptr;
};

// The platform clipboard: it keeps the map it was given and answers readers with proxies of it,
// made afresh on every read, as another program reading the clipboard would see them.
class NimUITestClipboardImp : public NimUIClipboardImp {
 public:
  NimUITestClipboardImp();
  ~NimUITestClipboardImp() override;
  void SetData(NimUIMimeDataMap* map) override;
  NimUIMimeDataMap* GetData() override;

 private:
  std::unique_ptr<NimUIMimeDataMap> mHeld;
  std::unique_ptr<NimUIMimeDataMap> mRead;
};

namespace NimUITestTransfer {
// The MIME types registered with the back end, in the order they came.
const std::vector<std::string>& GetRegisteredTypes();
// Installs the transfer factory of the test back end and forgets scripts and registrations.
void Install();
void Uninstall();
}  // namespace NimUITestTransfer
