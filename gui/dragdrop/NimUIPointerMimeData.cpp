/*
 * Turns a pointer into its raw bytes and back for the template in the header.
 */
#include "gui/dragdrop/NimUIPointerMimeData.h"

#include <cstring>

NimUIPointerMimeDataBase::NimUIPointerMimeDataBase() : NimUIMimeData(kMimeType) {}

std::vector<uint8_t> NimUIPointerMimeDataBase::Encode(const void* pointer) {
  std::vector<uint8_t> bytes(sizeof(pointer));
  std::memcpy(bytes.data(), &pointer, sizeof(pointer));
  return bytes;
}

bool NimUIPointerMimeDataBase::Decode(const std::vector<uint8_t>& bytes, uintptr_t* value) {
  // This check must come first, because the copy below reads sizeof(void*) bytes whatever the
  // vector holds.
  if (bytes.size() != sizeof(void*)) return false;
  const void* pointer = nullptr;
  std::memcpy(&pointer, bytes.data(), sizeof(pointer));
  *value = reinterpret_cast<uintptr_t>(pointer);
  return true;
}
