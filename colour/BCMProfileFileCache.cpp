/*
 * Maps profile contents to temporary files through two hash tables, one for profiles and one for
 * device links. A lookup goes from the content hash to a list of entries and then compares
 * contents; a miss writes a new file and opens a profile on it. The cache owns those profiles, so
 * the pointers it returns are valid until Flush or Destroy.
 */
#include "colour/BCMProfileFileCache.h"

#include <exception>

#include "base/error/GThrowHelpers.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/string/GBuffer.h"
#include "colour/BCMICCProfile.h"

namespace {
constexpr int kTempFolder = -2;
BCMProfileFileCache* gCache = nullptr;
}  // namespace

BCMProfileFileCache::BCMProfileFileCache() : mProfiles(7), mDeviceLinks(7) {}

BCMProfileFileCache::~BCMProfileFileCache() {
  // An exception leaving a destructor would end the process.
  try {
    Flush();
  } catch (...) {
    // A file that cannot be removed now stays behind in the temporary folder.
  }
}

BCMProfileFileCache& BCMProfileFileCache::Get() {
  if (gCache == nullptr) gCache = new BCMProfileFileCache;
  return *gCache;
}

BCMProfileFileCache* BCMProfileFileCache::Peek() { return gCache; }

void BCMProfileFileCache::Destroy() {
  BCMProfileFileCache* cache = gCache;
  // Cleared first, so Peek returns null while the cache is being deleted.
  gCache = nullptr;
  delete cache;
}

int BCMProfileFileCache::Count() const {
  int n = 0;
  for (const Table* table : {&mProfiles, &mDeviceLinks}) {
    GHashTableIterator<uint32_t, EntryList*> it(*table);
    while (it.Next()) n += it.Value()->Count();
  }
  return n;
}

BCMICCProfile* BCMProfileFileCache::GetProfileFile(BCMICCProfile* profile) { return Find(mProfiles, profile); }

BCMICCProfile* BCMProfileFileCache::GetDeviceLinkFile(BCMICCProfile* profile) { return Find(mDeviceLinks, profile); }

BCMICCProfile* BCMProfileFileCache::Find(Table& table, BCMICCProfile* profile) {
  if (profile == nullptr) return nullptr;
  const uint32_t key = profile->Hash();
  EntryList** found = table.Find(key);
  if (found != nullptr) {
    // Different profiles can share a hash. They then sit in one list, each with its own file, and
    // the comparison tells them apart.
    for (Entry& entry : **found) {
      if (entry.profile->IsSameProfile(*profile)) return entry.profile;
    }
  }
  GBuffer bytes;
  profile->ReadAll(bytes);
  GPathName folder = GGetSpecialFolderPath(kTempFolder);
  GPathName path = WriteNewFile(folder, bytes);
  BCMICCProfile* copy = nullptr;
  try {
    copy = new BCMICCProfile(path);
    if (found == nullptr) {
      EntryList* list = new EntryList;
      try {
        table.Insert(key, list);
      } catch (...) {
        delete list;
        throw;
      }
      // Looked up again because found must point at the table's own slot for the append below.
      found = table.Find(key);
    }
    (*found)->Append(Entry{path, copy});
  } catch (...) {
    // Nothing refers to the copy or its file yet, so both go. A list already inserted may stay
    // behind empty, which a later lookup handles like any other.
    delete copy;
    GTryDeleteFile(path);
    throw;
  }
  return copy;
}

void BCMProfileFileCache::FlushTable(Table& table) {
  // Every entry goes, also when a file cannot be removed; the first failure is raised after.
  std::exception_ptr failure;
  {
    GHashTableIterator<uint32_t, EntryList*> it(table);
    while (it.Next()) {
      EntryList* list = it.Value();
      for (Entry& entry : *list) {
        delete entry.profile;
        try {
          // Inside the try, so a relative path counts as a failure and its file is not touched.
          ThrowIfRelativePath(entry.path);
          GDeleteFile(entry.path);
        } catch (...) {
          if (!failure) failure = std::current_exception();
        }
      }
      delete list;
    }
  }
  // The lists are deleted by now, so the table must drop its pointers even after a failure. A file
  // that could not be removed is forgotten.
  table.RemoveAll();
  if (failure) std::rethrow_exception(failure);
}

void BCMProfileFileCache::Flush() {
  std::exception_ptr failure;
  for (Table* table : {&mProfiles, &mDeviceLinks}) {
    // A failure in the first table must not keep the second from being flushed.
    try {
      FlushTable(*table);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}
