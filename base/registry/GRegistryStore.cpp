/*
 * Holds the installed registry store, which it owns, and falls back to a store of built-in
 * defaults, made on first need.
 */
#include "base/registry/GRegistryStore.h"

#include "base/registry/GRegistryFileStore.h"

namespace {
GRegistryStore* sInstalled = nullptr;
}  // namespace

const GRegistryStore& GRegistryStore::Get() {
  if (sInstalled != nullptr) return *sInstalled;
  static const GRegistryFileStore* defaults = new GRegistryFileStore;  // never destroyed
  return *defaults;
}

void GRegistryStore::Set(GRegistryStore* store) {
  GRegistryStore* old = sInstalled;
  sInstalled = store;
  // Installing the same store again must not delete it, because sInstalled still points to it.
  if (old != store) delete old;
}

const char* GRegistryStore::RootName(uint32_t root) {
  switch (root) {
    case kClassesRoot:
      return "HKEY_CLASSES_ROOT";
    case kCurrentUser:
      return "HKEY_CURRENT_USER";
    case kLocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case kUsers:
      return "HKEY_USERS";
    case kCurrentConfig:
      return "HKEY_CURRENT_CONFIG";
    default:
      return nullptr;
  }
}
