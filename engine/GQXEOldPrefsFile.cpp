/*
 * Gives typed reads over one old preference file. Text fetches the stored value, and Integer,
 * Count, Path and Flag convert what it returns; a key may be a name or a number, which Key turns
 * into decimal text. Set hands a value to the store, and Save has the store write it.
 */
#include "engine/GQXEOldPrefsFile.h"

#include <string>

#include "base/encoding/GEncoding.h"
#include "base/file/GFileSystem.h"
#include "base/prefs/GPrefsFile.h"
#include "base/container/GTable.h"
#include "base/string/GBuffer.h"

namespace {
GBuffer Key(int key) { return GBuffer(std::to_string(key).c_str()); }

// With 5 keys in the group, a stored 3 stays 3, 1000000 becomes 5 and -2 becomes 0. The key that
// holds the count is one of those counted, so this is a ceiling and not the exact number of
// entries.
int32_t Clamped(const GPrefsStore& store, const char* group, int32_t count) {
  if (count <= 0) return 0;
  GTable<GBuffer> keys;
  store.GetKeys(GBuffer(group), keys);
  return count < keys.Count() ? count : keys.Count();
}
}  // namespace

// Existence is noted here and not updated, so a later Save does not change Exists.
GQXEOldPrefsFile::GQXEOldPrefsFile(const GPathName& path)
    : mStore(new GPrefsFile(path, GEncoding::GetUnicode())), mExists(GFileExists(path)) {}

GQXEOldPrefsFile::~GQXEOldPrefsFile() = default;

bool GQXEOldPrefsFile::Contains(const char* group, const char* key) const {
  return mStore->Contains(GBuffer(group), GBuffer(key));
}
bool GQXEOldPrefsFile::Contains(const char* group, int key) const { return mStore->Contains(GBuffer(group), Key(key)); }

GString GQXEOldPrefsFile::Text(const char* group, const char* key) const {
  return mStore->GetValue(GBuffer(group), GBuffer(key));
}
GString GQXEOldPrefsFile::Text(const char* group, int key) const { return mStore->GetValue(GBuffer(group), Key(key)); }

int32_t GQXEOldPrefsFile::Integer(const char* group, const char* key) const { return Text(group, key).ToInt(); }
int32_t GQXEOldPrefsFile::Integer(const char* group, int key) const { return Text(group, key).ToInt(); }

int32_t GQXEOldPrefsFile::Count(const char* group, const char* key) const {
  return Clamped(*mStore, group, Integer(group, key));
}
int32_t GQXEOldPrefsFile::Count(const char* group, int key) const {
  return Clamped(*mStore, group, Integer(group, key));
}

GPathName GQXEOldPrefsFile::Path(const char* group, const char* key) const { return GPathName(Text(group, key)); }
GPathName GQXEOldPrefsFile::Path(const char* group, int key) const { return GPathName(Text(group, key)); }

bool GQXEOldPrefsFile::Flag(const char* group, const char* key) const { return Text(group, key) == GString("true"); }

void GQXEOldPrefsFile::Set(const char* group, const char* key, const GString& value) {
  mStore->SetValue(GBuffer(group), GBuffer(key), value);
}

void GQXEOldPrefsFile::Save() { mStore->Save(); }
