/*
 * Finds texts by id in one string table per language code, and fills the tables from built-in
 * arrays or from string files that are read when a language is first asked for. A lookup by id
 * alone tries the neutral, the current and the default table in turn; a lookup by code asks that
 * one table and may run the loader first. All methods share one State, and where both locks are
 * needed the load lock is taken before the state lock. Until Init has run, the three table
 * pointers are null and lookups by id find nothing.
 */
#include "base/locale/GLocalization.h"

#include <cstring>
#include <mutex>
#include <shared_mutex>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/encoding/GCodePageRegistry.h"
#include "base/encoding/GEncoding.h"
#include "base/locale/GStringFileLoader.h"
#include "base/locale/GStringTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"

const char* const GLocalization::kNeutral = "Neutral";
const char* const GLocalization::kDefault = "enUS";

namespace {
// Lookups come from every thread (exception messages), while a thread that asks for a language
// may load its string files; the state lock guards the map, the lists and the pointers, each
// table guards its own texts. Loading a language is serialised by its own recursive lock, held
// without the state lock, because the loader calls back in to create and fill tables.
struct DeferredFiles {
  GPathName folder;
  GString prefix;
  int lowest = 0;
  int highest = 0;
  int digits = 0;
};

struct State {
  // Held shared to read and exclusively to change. It is not recursive, so a method must drop it
  // before calling another one that takes it.
  std::shared_mutex lock;
  std::recursive_mutex loadLock;
  // Owns the tables; the three pointers below lead to tables in this map and are cleared together
  // with it.
  GHashTable<GString, GStringTable*> tables;
  // Codes in the order their tables were made, without the neutral one.
  GTable<GString> registered;
  // Codes whose loading has been started from GetLanguageTable, whether or not it gave a table.
  // They are not tried again there until Shutdown.
  GTable<GString> attempted;
  // Means something only once installedComputed is set.
  GTable<GString> installed;
  bool installedComputed = false;
  GString currentCode;
  GStringTable* neutralTable = nullptr;
  GStringTable* currentTable = nullptr;
  GStringTable* defaultTable = nullptr;
  bool deferred = false;
  DeferredFiles files;
  GString dumpPrefix;
  GStringFileLoader* loader = nullptr;
};

State& S() {
  // Never destroyed: exceptions may look up messages while static objects are torn down.
  static State* state = new State;
  return *state;
}

// One shared object for every miss, never destroyed, so a reference to it stays good to the end of
// the process.
const GString& EmptyString() {
  static const GString* empty = new GString;
  return *empty;
}

GStringTable* FindTableLocked(State& s, const GString& code) {
  GStringTable** found = s.tables.Find(code);
  return found == nullptr ? nullptr : *found;
}

// The caller holds the state lock exclusively, since both the map and the list of codes may
// change.
GStringTable* GetOrCreateTableLocked(State& s, const GString& code) {
  GStringTable* table = FindTableLocked(s, code);
  if (table != nullptr) return table;
  table = new GStringTable;
  try {
    s.tables.Insert(code, table);
  } catch (...) {
    // The map does not own the table until Insert has succeeded.
    delete table;
    throw;
  }
  if (!GStringEqual(code, GString(GLocalization::kNeutral)) && !s.registered.Contains(code)) s.registered.Append(code);
  return table;
}

const GStringTable::Entry* FindEntry(int id) {
  State& s = S();
  std::shared_lock<std::shared_mutex> lock(s.lock);
  // With "deDE" current, an id that neither the neutral nor the German table has is answered in
  // English. A neutral text comes first, so no language can override it.
  GStringTable* tables[] = {s.neutralTable, s.currentTable, s.defaultTable};
  for (GStringTable* table : tables) {
    if (table == nullptr) continue;
    const GStringTable::Entry* entry = table->Find(id);
    if (entry != nullptr) return entry;
  }
  return nullptr;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Pairs of hexadecimal digits, one byte each. An escaped "n" or "t" (after a backslash, or after
// the bytes 80 or A5 that stand for it in some code pages) becomes CR LF or a tab.
void DecodeHexText(const char* text, GBuffer& out) {
  out.SetBytes(nullptr, 0);
  // -1 means that no first digit is waiting. A single digit left over at the end is dropped.
  int high = -1;
  for (const char* p = text; *p != 0; ++p) {
    int digit = HexDigit(*p);
    // Other characters are skipped even inside a pair, so "4 1" still gives the byte 41.
    if (digit < 0) continue;
    if (high < 0) {
      high = digit;
      continue;
    }
    unsigned char byte = static_cast<unsigned char>(high * 16 + digit);
    high = -1;
    int n = out.Length();
    unsigned char previous = n > 0 ? out.ByteAt(n - 1) : 0;
    bool escape = n > 0 && (previous == '\\' || previous == 0x80 || previous == 0xA5);
    if (escape && byte == 'n') {
      // For "5C6E" the backslash 5C is already in the output when 6E, an "n", arrives: CR
      // overwrites it and LF follows.
      out.Data()[n - 1] = '\r';
      out.AppendChar('\n');
    } else if (escape && byte == 't') {
      out.Data()[n - 1] = '\t';
    } else {
      out.AppendChar(static_cast<char>(byte));
    }
  }
}

// CR, LF and CR LF each become CR LF, the library's line end.
void RewriteLineEnds(const char* text, GBuffer& out) {
  out.SetBytes(nullptr, 0);
  for (const char* p = text; *p != 0; ++p) {
    if (*p == '\r') {
      out.Append("\r\n", 2);
      // Skips the LF of a pair, which would otherwise give a second line end. At the end of the
      // text p[1] is the closing zero, so the read stays inside the string.
      if (p[1] == '\n') ++p;
    } else if (*p == '\n') {
      out.Append("\r\n", 2);
    } else {
      out.AppendChar(*p);
    }
  }
}
}  // namespace

void GLocalization::Init() {
  State& s = S();
  std::unique_lock<std::shared_mutex> lock(s.lock);
  GString code(kDefault);
  // A table already made under this code is kept with its texts.
  s.defaultTable = GetOrCreateTableLocked(s, code);
  s.currentTable = s.defaultTable;
  s.currentCode = code;
  s.neutralTable = GetOrCreateTableLocked(s, GString(kNeutral));
}

void GLocalization::Shutdown() {
  State& s = S();
  // Waits until a load in another thread is done, so that tables and loader are not deleted under
  // it.
  std::lock_guard<std::recursive_mutex> loading(s.loadLock);
  std::unique_lock<std::shared_mutex> lock(s.lock);
  {
    // The inner scope ends the iterator before the map is emptied.
    GHashTableIterator<GString, GStringTable*> it(s.tables);
    while (it.Next()) delete it.Value();
  }
  s.tables.RemoveAll();
  s.registered.RemoveAll();
  s.attempted.RemoveAll();
  s.installed.RemoveAll();
  s.installedComputed = false;
  s.currentCode.Clear();
  s.neutralTable = s.currentTable = s.defaultTable = nullptr;
  s.deferred = false;
  s.files = DeferredFiles();
  s.dumpPrefix.Clear();
  delete s.loader;
  s.loader = nullptr;
}

bool GLocalization::LookupString(int id, GString& text) {
  const GStringTable::Entry* entry = FindEntry(id);
  if (entry == nullptr) {
    // Cleared on a miss, so the caller never goes on with an older text.
    text.Clear();
    return false;
  }
  text = entry->text;
  return true;
}

// The reference leads into the table itself and is used after the lock is dropped, so it must not
// be kept beyond Shutdown.
const GString& GLocalization::GetString(int id) {
  const GStringTable::Entry* entry = FindEntry(id);
  return entry == nullptr ? EmptyString() : entry->text;
}

void GLocalization::GetCurrentLanguageCode(GString& code) {
  State& s = S();
  std::shared_lock<std::shared_mutex> lock(s.lock);
  code = s.currentCode;
}

GStringTable* GLocalization::GetLanguageTable(const GString& code) {
  State& s = S();
  {
    // A language that already has a table is answered here without the load lock, so it need not
    // wait for another language's load.
    std::shared_lock<std::shared_mutex> lock(s.lock);
    GStringTable* table = FindTableLocked(s, code);
    if (table != nullptr) return table;
  }
  std::lock_guard<std::recursive_mutex> loading(s.loadLock);
  {
    std::unique_lock<std::shared_mutex> lock(s.lock);
    GStringTable* table = FindTableLocked(s, code);
    // Asked again because another thread may have made the table while this one waited. The list
    // of attempts also stops the loader, which can come back in on this thread, from starting the
    // same load twice.
    if (table != nullptr || s.attempted.Contains(code)) return table;
    s.attempted.Append(code);
  }
  LoadDeferredStringFiles(code);
  std::shared_lock<std::shared_mutex> lock(s.lock);
  // The table decides, not the loader's result: null when the files had nothing for this code.
  return FindTableLocked(s, code);
}

bool GLocalization::FindLanguageString(const GString& code, int id, GString& text) {
  GStringTable* table = GetLanguageTable(code);
  if (table == nullptr) {
    text.Clear();
    return false;
  }
  return table->Lookup(id, text);
}

const GString& GLocalization::GetLanguageString(const GString& code, int id) {
  GStringTable* table = GetLanguageTable(code);
  const GStringTable::Entry* entry = table == nullptr ? nullptr : table->Find(id);
  return entry == nullptr ? EmptyString() : entry->text;
}

bool GLocalization::SetLanguage(const GString& code) {
  // Must come before the state lock, which GetLanguageTable takes for itself.
  GStringTable* table = GetLanguageTable(code);
  State& s = S();
  std::unique_lock<std::shared_mutex> lock(s.lock);
  if (table != nullptr) {
    s.currentCode = code;
    s.currentTable = table;
    return true;
  }
  // A failed call changes the language as well: with "deDE" current, an unknown code leads back to
  // "enUS".
  s.currentCode = GString(kDefault);
  s.currentTable = s.defaultTable;
  return false;
}

GStringTable* GLocalization::GetOrCreateTable(const GString& code) {
  State& s = S();
  std::unique_lock<std::shared_mutex> lock(s.lock);
  return GetOrCreateTableLocked(s, code);
}

void GLocalization::GetTableCodes(GTable<GString>& codes) {
  State& s = S();
  std::shared_lock<std::shared_mutex> lock(s.lock);
  // Appends to what the caller's list already holds and includes the neutral table, unlike the
  // registered codes.
  GHashTableIterator<GString, GStringTable*> it(s.tables);
  while (it.Next()) codes.Append(it.Key());
}

// Worked out once and then kept until Shutdown, so a language added later does not appear. As the
// list no longer changes, the reference can be read without the lock.
const GTable<GString>& GLocalization::GetInstalledLanguages() {
  State& s = S();
  {
    std::shared_lock<std::shared_mutex> lock(s.lock);
    if (s.installedComputed) return s.installed;
  }
  std::lock_guard<std::recursive_mutex> loading(s.loadLock);
  GTable<GString> codes;
  GStringFileLoader* loader = nullptr;
  DeferredFiles files;
  {
    std::shared_lock<std::shared_mutex> lock(s.lock);
    // Another thread may have finished the list while this one waited for the load lock.
    if (s.installedComputed) return s.installed;
    codes.CopyFrom(s.registered);
    // The pointer stays good after the state lock is dropped, because replacing or deleting the
    // loader needs the load lock held here.
    if (s.deferred) loader = s.loader;
    files = s.files;
  }
  // The loader may read files (and so register their tables): it runs without the state lock.
  GTable<GString> fileCodes;
  if (loader != nullptr) {
    loader->AddFileLanguages(files.folder, files.prefix, files.lowest, files.highest, files.digits, fileCodes);
  }
  for (const GString& code : fileCodes) {
    // Registered codes come first: "enUS", "jaJP" with "jaJP", "deDE" from the files gives "enUS",
    // "jaJP", "deDE".
    if (!codes.Contains(code)) codes.Append(code);
  }
  std::unique_lock<std::shared_mutex> lock(s.lock);
  s.installed.CopyFrom(codes);
  s.installedComputed = true;
  return s.installed;
}

// Names are matched exactly, case included; null or an unknown name gives null, which
// RegisterStringTable accepts.
GEncoding* GLocalization::GetEncodingByName(const char* name) {
  if (name == nullptr) return nullptr;
  if (std::strcmp(name, "WinAnsiEncoding") == 0) return GEncoding::GetWinAnsi();
  if (std::strcmp(name, "MacRomanEncoding") == 0) return GEncoding::GetMacRoman();
  if (std::strcmp(name, "UnicodeEncoding") == 0) return GEncoding::GetUnicode();
  if (std::strcmp(name, "ShiftJISEncoding") == 0) return GCodePageRegistry::Get().GetShiftJISEncoding();
  return nullptr;
}

void GLocalization::RegisterStringTable(const char* code, const char* encodingName, const GBuiltInString* entries,
                                        int count, bool hexadecimal) {
  GEncoding* encoding = GetEncodingByName(encodingName);
  // A table without a known encoding still keeps its texts: they are read in the system's code
  // page (the encoding of this platform's source files) and carry no source encoding.
  GEncoding* textEncoding = encoding != nullptr ? encoding : GEncoding::GetSystem();
  // The code is a plain byte string, which a Unicode encoding would misread, so ASCII stands in
  // for it there.
  GString languageCode(code, encoding != nullptr && encoding->GetKind() != GEncoding::kUnicode ? encoding
                                                                                                : GEncoding::GetASCII());
  GStringTable* table = GetOrCreateTable(languageCode);
  int previous = -1;
  GBuffer bytes;
  for (int i = 0; i < count; ++i) {
    // An entry of -1 at the very start gets id 0, since previous begins at -1.
    int id = entries[i].id == -1 ? previous + 1 : entries[i].id;
    previous = id;
    if (hexadecimal) {
      DecodeHexText(entries[i].text, bytes);
    } else {
      RewriteLineEnds(entries[i].text, bytes);
    }
    table->AddIfAbsent(id, GString(bytes, textEncoding), encoding);
  }
}

void GLocalization::SetDeferredStringFiles(const GPathName& folder, const GString& prefix, int lowest, int highest,
                                           int digitCount) {
  State& s = S();
  std::unique_lock<std::shared_mutex> lock(s.lock);
  // Only notes where the files are; reading waits until a language without a table, or the list of
  // installed ones, is asked for.
  s.deferred = true;
  s.files.folder = folder;
  s.files.prefix = prefix;
  s.files.lowest = lowest;
  s.files.highest = highest;
  s.files.digits = digitCount;
}

void GLocalization::ForgetDeferredStringFiles() {
  State& s = S();
  std::unique_lock<std::shared_mutex> lock(s.lock);
  // Stops later loads only: the tables filled so far and the loader stay.
  s.deferred = false;
  s.files = DeferredFiles();
}

bool GLocalization::HasDeferredStringFiles() {
  State& s = S();
  std::shared_lock<std::shared_mutex> lock(s.lock);
  return s.deferred;
}

void GLocalization::SetStringFileLoader(GStringFileLoader* loader) {
  State& s = S();
  // Waits for a running load, which still uses the old loader.
  std::lock_guard<std::recursive_mutex> loading(s.loadLock);
  std::unique_lock<std::shared_mutex> lock(s.lock);
  // Takes ownership of the loader. Setting the same one again must not delete it.
  if (s.loader != loader) delete s.loader;
  s.loader = loader;
}

int GLocalization::LoadDeferredStringFiles(const GString& code) {
  State& s = S();
  // GetLanguageTable already holds this lock when it calls, which is why the lock has to be
  // recursive.
  std::lock_guard<std::recursive_mutex> loading(s.loadLock);
  GStringFileLoader* loader = nullptr;
  DeferredFiles files;
  {
    std::shared_lock<std::shared_mutex> lock(s.lock);
    // Without noted files or a loader there is nothing to load, and the result is 0. The list of
    // attempts is not consulted, so a direct call runs the loader each time.
    if (!s.deferred || s.loader == nullptr) return 0;
    loader = s.loader;
    // Copied, so that the loader can run without the state lock while another thread changes the
    // settings.
    files = s.files;
  }
  return loader->LoadStringFiles(files.folder, files.prefix, files.lowest, files.highest, files.digits, code);
}

void GLocalization::SetStringFilePrefix(const GString& prefix) {
  State& s = S();
  std::unique_lock<std::shared_mutex> lock(s.lock);
  // Separate from the prefix of the deferred files: neither setting touches the other.
  s.dumpPrefix = prefix;
}

void GLocalization::GetStringFilePrefix(GString& prefix) {
  State& s = S();
  std::shared_lock<std::shared_mutex> lock(s.lock);
  prefix = s.dumpPrefix;
}

// An unknown id gives the shared empty string.
const GString& GGetString(int id) { return GLocalization::GetString(id); }

void GGetCurrentLanguageCode(GString& code) { GLocalization::GetCurrentLanguageCode(code); }
