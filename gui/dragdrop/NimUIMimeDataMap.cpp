/*
 * Stores the items in a sorted map of owning pointers, so replacing, removing or clearing an entry
 * destroys its item.
 */
#include "gui/dragdrop/NimUIMimeDataMap.h"

#include <iterator>

#include "gui/dragdrop/NimUIMimeData.h"

NimUIMimeDataMap::NimUIMimeDataMap() = default;

NimUIMimeDataMap::~NimUIMimeDataMap() = default;

void NimUIMimeDataMap::Put(NimUIMimeData* item) {
  if (item == nullptr) return;
  std::unique_ptr<NimUIMimeData>& slot = mItems[item->GetMimeType()];
  // Resetting the slot to the pointer it already holds would delete the item and leave the slot
  // dangling.
  if (slot.get() == item) return;
  slot.reset(item);
}

bool NimUIMimeDataMap::Contains(const std::string& mimeType) const { return mItems.count(mimeType) != 0; }

NimUIMimeData* NimUIMimeDataMap::Get(const std::string& mimeType) const {
  auto found = mItems.find(mimeType);
  return found != mItems.end() ? found->second.get() : nullptr;
}

std::string NimUIMimeDataMap::GetTypeAt(int32_t index) const {
  // With two items the valid positions are 0 and 1; the check keeps std::next from running past
  // the end.
  if (index < 0 || index >= Count()) return std::string();
  return std::next(mItems.begin(), index)->first;
}

void NimUIMimeDataMap::Remove(const std::string& mimeType) { mItems.erase(mimeType); }

void NimUIMimeDataMap::Clear() { mItems.clear(); }
