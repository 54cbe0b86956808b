/*
 * Keeps one record for each string table file it has met, with the file's language and that
 * language's names for itself. Open reads the records from the list file, FindByPath answers from
 * them or reads the string file and adds a record, and Save writes them all back. The names of a
 * new record come from the language's table in GLocalization, which is filled by reading the file,
 * so that read has to come first.
 */
#include "base/locale/GLanguageRegistry.h"

#include "base/encoding/GEncoding.h"
#include "base/file/GFileSystem.h"
#include "base/locale/GLocalization.h"
#include "base/locale/GStringTable.h"
#include "base/locale/GStringTableFile.h"
#include "base/prefs/GPrefsFileAccess.h"
#include "base/prefs/GStringDictionary.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GByteSource.h"
#include "base/stream/GFileInputStream.h"
#include "base/stream/GTextWriter.h"
#include "base/system/GSystem.h"
#include "base/text/GTextReader.h"

namespace {
// Owned here: a pointer got from Get is dead once Set puts another registry in its place.
GLanguageRegistry* gRegistry = nullptr;

const char* const kPathKey = "PathName";
const char* const kIdKey = "LanguageID";
const char* const kRomanKey = "LanguageNameRomanScript";
const char* const kJapaneseKey = "LanguageNameJapaneseScript";
// The blocks are written from a dictionary of this size, so their keys keep one order.
constexpr int kBlockSize = 7;

// "Busy" as the list file's readers and writers mean it: another program holds it locked.
bool IsBusy(const GPathName& path) { return GFileExists(path) && GIsFileInUse(path); }
}  // namespace

GLanguageRegistry::GLanguageRegistry() : mJapaneseScript(GSystem::IsJapaneseCodePage()) {}

GLanguageRegistry::~GLanguageRegistry() {
  try {
    Save();
  } catch (...) {
    // The list is a cache of what the string files say: losing it costs a reread, nothing more.
  }
}

GLanguageRegistry* GLanguageRegistry::Get() { return gRegistry; }

void GLanguageRegistry::Set(GLanguageRegistry* registry) {
  // Without this test, setting the current registry again would delete it and leave gRegistry
  // dangling.
  if (registry == gRegistry) return;
  GLanguageRegistry* old = gRegistry;
  // The new registry is in place before the old one's destructor runs and saves.
  gRegistry = registry;
  delete old;
}

void GLanguageRegistry::Open(const GPathName& path) {
  mPath = path;
  Load();
}

void GLanguageRegistry::Load() {
  if (mPath.IsEmpty() || !GFileExists(mPath) || GIsFileInUse(mPath)) return;
  GFileInputStream input(mPath);
  GByteSource source(&input, GByteSource::kTextChunkSize);
  GTextReader reader(&source, nullptr);
  for (;;) {
    GStringDictionary block(kBlockSize);
    if (!block.ReadText(reader)) break;
    const GString* path = block.Find(GString(kPathKey));
    const GString* id = block.Find(GString(kIdKey));
    const GString* roman = block.Find(GString(kRomanKey));
    const GString* japanese = block.Find(GString(kJapaneseKey));
    // A block without all four keys gives no record, so its string file is simply read again when
    // FindByPath is asked for it.
    if (path == nullptr || id == nullptr || roman == nullptr || japanese == nullptr) continue;
    GLanguageInfo info;
    info.mPathName.SetNativePath(*path);
    info.mLanguageID = *id;
    info.mLanguageNameRomanScript = *roman;
    info.mLanguageNameJapaneseScript = *japanese;
    mRecords.Append(info);
  }
}

void GLanguageRegistry::Save() {
  // A list file that does not exist yet is not busy, so the first save can create it.
  if (mPath.IsEmpty() || IsBusy(mPath)) return;
  GBuffer bytes;
  {
    // The inner scope ends both writers before the bytes are handed on.
    GBufferWriter out(bytes);
    // Unicode, because one list holds names in Roman and in Japanese script.
    GTextWriter writer(&out, GEncoding::GetUnicode());
    for (const GLanguageInfo& info : mRecords) {
      GStringDictionary block(kBlockSize);
      block.Set(GString(kPathKey), info.mPathName.GetNativePath());
      block.Set(GString(kIdKey), info.mLanguageID);
      block.Set(GString(kRomanKey), info.mLanguageNameRomanScript);
      block.Set(GString(kJapaneseKey), info.mLanguageNameJapaneseScript);
      block.WriteText(writer);
    }
  }
  // Written beside the old list and renamed over it, so a crash leaves one list or the other.
  GPrefsFileAccess::WriteReplacing(mPath, bytes, false);
}

GLanguageInfo GLanguageRegistry::FindByPath(const GPathName& path) {
  for (const GLanguageInfo& info : mRecords) {
    if (GPathNameEqual(info.mPathName, path)) return info;
  }
  // Reading the file also loads its strings; its last block names its language.
  GStringTableFile file(path);
  // If this throws, no record has been added yet, and the next call tries the file again.
  file.Read();
  GLanguageInfo info;
  info.mPathName = path;
  info.mLanguageID = file.GetLanguage();
  // A file that names no language gets a record without names; it is still added, so it is not
  // read a second time.
  GStringTable* table = info.mLanguageID.IsEmpty() ? nullptr : GLocalization::GetLanguageTable(info.mLanguageID);
  if (table != nullptr) {
    table->Lookup(kRomanNameId, info.mLanguageNameRomanScript);
    table->Lookup(kJapaneseNameId, info.mLanguageNameJapaneseScript);
  }
  mRecords.Append(info);
  // Returned as a copy, so it does not depend on where the table keeps its records as it grows.
  return info;
}

bool GLanguageRegistry::FindByLanguage(const GString& code, GLanguageInfo& info) const {
  for (const GLanguageInfo& record : mRecords) {
    if (GStringEqual(record.mLanguageID, code)) {
      info = record;
      return true;
    }
  }
  return false;
}

void GLanguageRegistry::GetDisplayName(const GString& code, GString& name) const {
  GLanguageInfo info;
  if (FindByLanguage(code, info)) {
    // A record settles the name, even an empty one; the tables are asked only when no record has
    // the code.
    name = mJapaneseScript ? info.mLanguageNameJapaneseScript : info.mLanguageNameRomanScript;
    return;
  }
  // May load the language's string files first, and leaves the name empty when the language has no
  // table.
  GLocalization::FindLanguageString(code, mJapaneseScript ? kJapaneseNameId : kRomanNameId, name);
}
