/*
 * Reads descriptions, flat arrays of id/key/value entries in which a nested list lies inline
 * between its opening entry and its own terminator. Lookups advance through NextEntry, so they see
 * one level only. Finding a list yields a pointer into the same array, which the caller passes
 * back in as the description for the next level down. Two registries sit beside this, one of
 * creator wrappers and one of pane classes; both are searched linearly and have no lock or
 * removal.
 */
#include "gui/core/NimUIDescription.h"

#include <utility>
#include <vector>

#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace NimUIDescription {
namespace {
std::vector<std::pair<NimUIPaneCreator, NimUIPaneCreator>>& CreatorWrappers() {
  static std::vector<std::pair<NimUIPaneCreator, NimUIPaneCreator>> wrappers;
  return wrappers;
}

std::vector<std::pair<uint32_t, NimUIPaneCreator>>& PaneClasses() {
  static std::vector<std::pair<uint32_t, NimUIPaneCreator>> classes;
  return classes;
}
}  // namespace

// The value plays no part, so an ordinary entry with id 0 is fine as long as its key is not 0.
bool IsEndEntry(const NimUIDescriptionEntry* entry) { return entry->id == 0 && entry->key == 0; }

bool OpensList(uint32_t key) { return ListNameOf(key) != 0; }

uint32_t ListNameOf(uint32_t openingKey) {
  if (openingKey == FourCharCode("pani")) return FourCharCode("pane");
  if (openingKey == FourCharCode("meni")) return FourCharCode("menu");
  if (openingKey == FourCharCode("coni")) return FourCharCode("cont");
  if (openingKey == FourCharCode("tnfi")) return FourCharCode("tnfo");
  return 0;
}

const NimUIDescriptionEntry* NextEntry(const NimUIDescriptionEntry* entry) {
  if (!OpensList(entry->key)) return entry + 1;
  // Nested lists may nest further: every opening entry met raises the depth, every terminator
  // lowers it.
  int32_t depth = 1;
  // For pani, a, coni, b, end, c, end the depth goes 1, 2, 1, 0, and the cursor stops just after
  // the second end. Nothing bounds the walk but the terminators: a list without one is read past
  // its array.
  const NimUIDescriptionEntry* cursor = entry + 1;
  while (depth > 0) {
    if (IsEndEntry(cursor)) {
      --depth;
    } else if (OpensList(cursor->key)) {
      ++depth;
    }
    ++cursor;
  }
  return cursor;
}

bool FindProperty(uint32_t id, uint32_t key, intptr_t* value, const NimUIDescriptionEntry* description) {
  if (description == nullptr) return false;
  for (const NimUIDescriptionEntry* entry = description; !IsEndEntry(entry); entry = NextEntry(entry)) {
    if (entry->id != id) continue;
    // An opening entry answers only to its list name, so a search for 'pani' itself finds nothing.
    // On failure the caller's value stays untouched.
    if (OpensList(entry->key)) {
      if (ListNameOf(entry->key) == key) {
        if (value != nullptr) *value = reinterpret_cast<intptr_t>(entry + 1);
        return true;
      }
    } else if (entry->key == key) {
      if (value != nullptr) *value = entry->value;
      return true;
    }
  }
  return false;
}

bool FindIntegerProperty(uint32_t id, uint32_t key, int32_t* value, const NimUIDescriptionEntry* description) {
  intptr_t found = 0;
  if (!FindProperty(id, key, &found, description)) return false;
  // Keeps the low 32 bits only: 0x7FFF12345678 would come back as 0x12345678, so addresses must be
  // read with FindProperty.
  if (value != nullptr) *value = static_cast<int32_t>(found);
  return true;
}

const char* FindIdName(uint32_t id, const NimUIIdName* table) {
  if (table == nullptr || id == 0) return nullptr;
  for (const NimUIIdName* pair = table; pair->id != 0 || pair->name != nullptr; ++pair) {
    if (pair->id == id) return pair->name;
  }
  return nullptr;
}

void RegisterCreatorWrapper(NimUIPaneCreator creator, NimUIPaneCreator wrapper) {
  for (auto& pair : CreatorWrappers()) {
    if (pair.first == creator) {
      // The latest wrapper wins, unlike pane classes, where the first creator stays. A null
      // wrapper keeps the pair but counts as having none.
      pair.second = wrapper;
      return;
    }
  }
  CreatorWrappers().emplace_back(creator, wrapper);
}

NimUIPane* CallRegisteredCreator(NimUIPaneCreator creator, NimUIPane* parent, uint32_t id,
                                 const NimUIDescriptionEntry* description) {
  for (const auto& pair : CreatorWrappers()) {
    if (pair.first == creator && pair.second != nullptr) return pair.second(parent, id, description);
  }
  // A wrapper that itself answers null looks the same to the caller as a missing one.
  return nullptr;
}

void RegisterPaneClass(uint32_t classCode, NimUIPaneCreator creator) {
  if (creator == nullptr || FindPaneClass(classCode) != nullptr) return;
  PaneClasses().emplace_back(classCode, creator);
}

NimUIPaneCreator FindPaneClass(uint32_t classCode) {
  for (const auto& pair : PaneClasses()) {
    if (pair.first == classCode) return pair.second;
  }
  return nullptr;
}
}  // namespace NimUIDescription
