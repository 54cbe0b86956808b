#pragma once

#include <cstdint>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/path/GPathName.h"

class BCMICCProfile;
class GBuffer;

// Gives every distinct profile that the engine holds one temporary file for the life of the
// cache, because the colour system opens profiles by file: equal contents become one object.
// Created on first use, flushed by the ICC modules, destroyed when the engine stops.
class BCMProfileFileCache {
 public:
  struct Entry {
    GPathName path;
    BCMICCProfile* profile;
    bool operator==(const Entry& other) const { return profile == other.profile; }
  };
  using EntryList = GTable<Entry>;

  static BCMProfileFileCache& Get();
  // The cache when it exists, else null (never creates it).
  static BCMProfileFileCache* Peek();
  static void Destroy();

  // A profile opened on a temporary file with the same content (owned by the cache); null for
  // null. The file is made by exclusive creation with mode 0600 and never through a link.
  BCMICCProfile* GetProfileFile(BCMICCProfile* profile);
  BCMICCProfile* GetDeviceLinkFile(BCMICCProfile* profile);
  // Deletes every cached profile and its file.
  void Flush();
  int Count() const;

  // Writes the bytes into a new file named from the template ("ColorManip_XXXXXX.tmp", the run
  // of X replaced by a number until the name is free) in the folder: created exclusively, mode
  // 0600, not through a link; a failed write removes the file and raises.
  static GPathName WriteNewFile(const GPathName& folder, const GBuffer& bytes);

 private:
  using Table = GHashTable<uint32_t, EntryList*>;

  BCMProfileFileCache();
  ~BCMProfileFileCache();
  BCMProfileFileCache(const BCMProfileFileCache&) = delete;
  BCMProfileFileCache& operator=(const BCMProfileFileCache&) = delete;

  BCMICCProfile* Find(Table& table, BCMICCProfile* profile);
  void FlushTable(Table& table);

  Table mProfiles;
  Table mDeviceLinks;
};
