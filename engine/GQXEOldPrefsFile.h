#pragma once

#include <cstdint>
#include <memory>

#include "base/path/GPathName.h"
#include "base/string/GString.h"

class GPrefsFile;

// A preference file of an earlier server version, read as untrusted input: an absent key reads as
// the empty text, a malformed number as 0. Saving replaces the file atomically.
class GQXEOldPrefsFile {
 public:
  explicit GQXEOldPrefsFile(const GPathName& path);
  ~GQXEOldPrefsFile();
  GQXEOldPrefsFile(const GQXEOldPrefsFile&) = delete;
  GQXEOldPrefsFile& operator=(const GQXEOldPrefsFile&) = delete;

  // Whether the file stood at its path when it was opened.
  bool Exists() const { return mExists; }
  bool Contains(const char* group, const char* key) const;
  bool Contains(const char* group, int key) const;
  GString Text(const char* group, const char* key) const;
  GString Text(const char* group, int key) const;
  int32_t Integer(const char* group, const char* key) const;
  int32_t Integer(const char* group, int key) const;
  GPathName Path(const char* group, const char* key) const;
  GPathName Path(const char* group, int key) const;
  // A number of entries: never below 0 and never more than the group has keys, so a damaged
  // count cannot make the upgrade create entries by the billion.
  int32_t Count(const char* group, const char* key) const;
  int32_t Count(const char* group, int key) const;
  // True only for the exact text "true".
  bool Flag(const char* group, const char* key) const;
  void Set(const char* group, const char* key, const GString& value);
  void Save();
  GPrefsFile& GetStore() { return *mStore; }

 private:
  std::unique_ptr<GPrefsFile> mStore;
  bool mExists;
};
