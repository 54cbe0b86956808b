#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/registry/GRegistryStore.h"
#include "base/string/GString.h"

class GBuffer;
class GPathName;
class GTextReader;

// The registry kept in preference text files: every group names a key by its full path
// ("HKEY_CLASSES_ROOT\.pdf"), every entry is a value of that key. The store starts with the
// built-in defaults (what opening a URL in the browser needs), then reads the system file and
// then the user file; a later value replaces an earlier one of the same key and name.
class GRegistryFileStore : public GRegistryStore {
 public:
  // Missing or unreadable files leave the store as it was; a malformed file adds the groups
  // read completely before the fault.
  GRegistryFileStore(const GPathName& systemFile, const GPathName& userFile);
  // The built-in defaults only.
  GRegistryFileStore();

  bool HasKey(uint32_t root, const GString& path) const override;
  bool GetValue(uint32_t root, const GString& path, const GString& name, GString& value) const override;

  // Adds the groups of a preference text (with or without byte-order mark).
  void AddText(const GBuffer& bytes);
  // One value; the key and its parents come into being.
  void AddValue(const GString& keyPath, const GString& name, const GString& value);

 private:
  void AddDefaults();
  void AddFile(const GPathName& file);
  void ReadGroups(GTextReader& reader);

  std::unordered_set<std::string> mKeys;
  std::unordered_map<std::string, GString> mValues;  // key path, '\0', value name -> value
};
