/*
 * Keeps one shared front and forwards clipboard data to the platform object the factory made for
 * it. Without such an object, a map handed in is deleted and reading gives null.
 */
#include "gui/dragdrop/NimUIClipboard.h"

#include "gui/dragdrop/NimUIClipboardImp.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUIPointerMimeData.h"
#include "gui/dragdrop/NimUITransferImpFactory.h"

namespace {
std::unique_ptr<NimUIClipboard>& TheInstance() {
  static std::unique_ptr<NimUIClipboard> instance;
  return instance;
}
}  // namespace

NimUIClipboard* NimUIClipboard::Get() {
  if (TheInstance() == nullptr) TheInstance().reset(new NimUIClipboard());
  return TheInstance().get();
}

// Pointers from an earlier Get are invalid after this; the next Get asks the factory again.
void NimUIClipboard::Reset() { TheInstance().reset(); }

NimUIClipboard::NimUIClipboard() : mImp(NimUITransferImpFactory::Get()->CreateClipboardImp(this)) {}

NimUIClipboard::~NimUIClipboard() = default;

void NimUIClipboard::SetData(NimUIMimeDataMap* map) {
  if (map == nullptr) return;
  map->Remove(NimUIPointerMimeDataBase::kMimeType);
  if (mImp != nullptr) {
    mImp->SetData(map);
  } else {
    delete map;
  }
}

NimUIMimeDataMap* NimUIClipboard::GetData() { return mImp != nullptr ? mImp->GetData() : nullptr; }
