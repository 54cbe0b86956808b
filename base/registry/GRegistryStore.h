#pragma once

#include <cstdint>

class GString;

// The registry that the system reads (document types, the browser's command): a read-only store
// of keys below the predefined roots, each key with named text values ("" names the default
// value). Key paths are separated by '\'; keys and value names compare without regard to case.
class GRegistryStore {
 public:
  // The predefined roots, with the numbers that callers pass as parent keys.
  static constexpr uint32_t kClassesRoot = 0x80000000u;
  static constexpr uint32_t kCurrentUser = 0x80000001u;
  static constexpr uint32_t kLocalMachine = 0x80000002u;
  static constexpr uint32_t kUsers = 0x80000003u;
  static constexpr uint32_t kCurrentConfig = 0x80000005u;

  GRegistryStore() = default;
  GRegistryStore(const GRegistryStore&) = delete;
  GRegistryStore& operator=(const GRegistryStore&) = delete;
  virtual ~GRegistryStore() = default;

  // A key exists when it or a key below it was given.
  virtual bool HasKey(uint32_t root, const GString& path) const = 0;
  virtual bool GetValue(uint32_t root, const GString& path, const GString& name, GString& value) const = 0;

  // The installed store; before one is installed (and after Set(null)) a store that holds only
  // the built-in defaults.
  static const GRegistryStore& Get();
  // Installs the store (or none) and deletes the one installed before.
  static void Set(GRegistryStore* store);

  // "HKEY_CLASSES_ROOT" and so on; null for a number that is no root.
  static const char* RootName(uint32_t root);
};
