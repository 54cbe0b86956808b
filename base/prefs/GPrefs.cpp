/*
 * Looks settings up in a list of stores, one for each registered level, kept in a single State for
 * the process. The list is searched from the front and the first store holding the key answers, so
 * the order of registration is the order of precedence. Groups marked "true" in the PrefSharing
 * group are read from the shared store instead, and writes to the user level follow them there.
 * Typed setters turn their value into text and pass it to SetString. Shutdown flushes the stores,
 * deletes the owned ones and empties the list. Nothing here takes a lock.
 */
#include "base/prefs/GPrefs.h"

#include <cstdio>
#include <exception>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/encoding/GEncodingRef.h"
#include "base/error/GException.h"
#include "base/path/GPathName.h"
#include "base/prefs/GMemoryPrefsStore.h"
#include "base/prefs/GPrefsFile.h"
#include "base/file/GSpecialFolders.h"
#include "base/prefs/GPrefsFileAccess.h"
#include "base/prefs/GSharedPrefsFile.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"

namespace {
// The owned flag decides whether RegisterLevel, on replacement, and Shutdown delete the store.
struct Level {
  int level;
  GPrefsStore* store;
  bool owned;
};

struct State {
  GTable<Level> levels;
  GEncodingRef fileEncoding;
};

// Never destroyed: stores may still be flushed by code that runs during exit.
State& S() {
  static State* state = new State;
  return *state;
}

int IndexOf(int level) {
  const GTable<Level>& levels = S().levels;
  for (int i = 0; i < levels.Count(); ++i) {
    if (levels[i].level == level) return i;
  }
  return -1;
}

GEncoding* FileEncoding() {
  GEncoding* encoding = S().fileEncoding.Get();
  return encoding != nullptr ? encoding : GEncoding::GetUnicode();
}

GPathName LevelPath(const GPathName& folder, const GString& relative) {
  GPathName path(folder);
  path.AppendString(relative);
  return path;
}

const GBuffer& SharingGroup() {
  static const GBuffer* group = new GBuffer("PrefSharing");
  return *group;
}
}  // namespace

// Has to run before InitializeIn, which reads the encoding once while it creates the user and
// system files.
void GPrefs::InitFileEncoding(GEncoding* encoding) { S().fileEncoding.Set(encoding); }

void GPrefs::Initialize(const GString& productName, int flags) {
  InitializeIn(GGetSpecialFolderPath(GPrefsFileAccess::kUserPrefsFolder),
               GGetSpecialFolderPath(GPrefsFileAccess::kCommonPrefsFolder), productName,
               flags);
}

// The blocks run in order of precedence: user, shared, system, defaults. Moving one changes which
// level wins when a key is set in several.
void GPrefs::InitializeIn(const GPathName& userFolder, const GPathName& commonFolder, const GString& productName,
                          int flags) {
  // The files of these levels may hold passwords (the SMTP login, the settings lock), so they
  // are written readable by their owner only.
  if (flags & kUserFlag) {
    GPathName path = LevelPath(userFolder, GStringConcat(productName, GString(".uprefs")));
    RegisterLevel(kUserLevel, new GPrefsFile(path, FileEncoding(), true), true);
  }
  if (flags & kSharedUserFlag) {
    GPathName path = LevelPath(userFolder, GString("Corvane.uprefs"));
    // Does not follow InitFileEncoding: this file is opened as Unicode whatever the other files
    // use.
    RegisterLevel(kSharedUserLevel, new GSharedPrefsFile(path, GEncoding::GetUnicode(), true), true);
  }
  if (flags & kSystemFlag) {
    GPathName path = LevelPath(commonFolder, GStringConcat(productName, GString(".sprefs")));
    RegisterLevel(kSystemLevel, new GPrefsFile(path, FileEncoding(), true), true);
  }
  if (flags & kDefaultsFlag) RegisterLevel(kDefaultsLevel, new GMemoryPrefsStore(), true);
}

// A level registered again keeps its place in the list, and so its precedence.
void GPrefs::RegisterLevel(int level, GPrefsStore* store, bool owned) {
  GTable<Level>& levels = S().levels;
  int index = IndexOf(level);
  if (index < 0) {
    levels.Append(Level{level, store, owned});
    return;
  }
  Level& entry = levels[index];
  // Registering the same store again must not delete it; then just the owned flag changes.
  if (entry.owned && entry.store != store) delete entry.store;
  entry.store = store;
  entry.owned = owned;
}

GPrefsStore* GPrefs::GetLevel(int level) {
  int index = IndexOf(level);
  return index < 0 ? nullptr : S().levels[index].store;
}

void GPrefs::FlushAll() {
  std::exception_ptr first;
  GTable<Level>& levels = S().levels;
  for (int i = 0; i < levels.Count(); ++i) {
    // A GException from one store does not keep the others from being flushed; the first one is
    // thrown again after the loop.
    try {
      levels[i].store->Flush();
    } catch (const GException&) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void GPrefs::Shutdown() {
  // The failure is held back until the stores are deleted and the list is empty, so the caller
  // hears of it but nothing is left registered. Pointers that GetLevel gave out for owned stores
  // are invalid from then on.
  std::exception_ptr failure;
  try {
    FlushAll();
  } catch (const GException&) {
    failure = std::current_exception();
  }
  State& s = S();
  for (int i = 0; i < s.levels.Count(); ++i) {
    if (s.levels[i].owned) delete s.levels[i].store;
  }
  s.levels.RemoveAll();
  s.fileEncoding.Release();
  if (failure) std::rethrow_exception(failure);
}

const GString& GPrefs::FindValue(const GBuffer& group, const GBuffer& key) {
  const GTable<Level>& levels = S().levels;
  for (int i = 0; i < levels.Count(); ++i) {
    // Shared values count for shared groups alone, and GetString fetches those itself.
    if (levels[i].level == kSharedUserLevel) continue;
    if (levels[i].store->Contains(group, key)) return levels[i].store->GetValue(group, key);
  }
  return GPrefsStore::EmptyValue();
}

// Counts the shared level too, which FindValue skips.
bool GPrefs::Contains(const GBuffer& group, const GBuffer& key) {
  const GTable<Level>& levels = S().levels;
  for (int i = 0; i < levels.Count(); ++i) {
    if (levels[i].store->Contains(group, key)) return true;
  }
  return false;
}

bool GPrefs::ContainsAt(int level, const GBuffer& group, const GBuffer& key) {
  GPrefsStore* store = GetLevel(level);
  return store != nullptr && store->Contains(group, key);
}

const GString& GPrefs::GetValueAt(int level, const GBuffer& group, const GBuffer& key) {
  GPrefsStore* store = GetLevel(level);
  return store != nullptr ? store->GetValue(group, key) : GPrefsStore::EmptyValue();
}

bool GPrefs::IsSharedGroup(const GBuffer& group) {
  // The group that holds the marks is itself not shared, even if it has an entry under its own
  // name.
  if (group == SharingGroup()) return false;
  return FindValue(SharingGroup(), group) == GString("true");
}

GString GPrefs::GetString(const GBuffer& group, const GBuffer& key) {
  GPrefsStore* shared = GetLevel(kSharedUserLevel);
  // There is no fallback: a key missing from the shared store is not looked up in the other
  // levels.
  if (shared != nullptr && IsSharedGroup(group)) return shared->GetValue(group, key);
  return FindValue(group, key);
}

// Reads leading blanks, one optional sign and digits up to the first other character: " -12px"
// gives -12, while empty text or "abc" gives 0.
int GPrefs::GetInteger(const GBuffer& group, const GBuffer& key) {
  GBuffer text;
  GetString(group, key).ConvertTo(text, GEncoding::GetASCII());
  int n = text.Length();
  int i = 0;
  while (i < n && (text.ByteAt(i) == ' ' || (text.ByteAt(i) >= '\t' && text.ByteAt(i) <= '\r'))) ++i;
  bool negative = false;
  if (i < n && (text.ByteAt(i) == '+' || text.ByteAt(i) == '-')) negative = text.ByteAt(i++) == '-';
  // Accumulated in 64 bits and cut to 32, as the C runtime's conversion does for long texts.
  uint64_t value = 0;
  // Unsigned arithmetic wraps without undefined behaviour: "4294967297" is 2^32 + 1, and its low
  // 32 bits give 1.
  for (; i < n && text.ByteAt(i) >= '0' && text.ByteAt(i) <= '9'; ++i) value = value * 10 + (text.ByteAt(i) - '0');
  if (negative) value = 0 - value;
  return static_cast<int>(static_cast<uint32_t>(value));
}

// Anything other than the exact text "true" is false, a missing value included.
bool GPrefs::GetBoolean(const GBuffer& group, const GBuffer& key) { return GetString(group, key) == GString("true"); }

// Sends user-level writes of a shared group to the store GetString reads them from. Without a
// shared level both fall back to the ordinary levels.
GPrefsStore* GPrefs::StoreFor(int level, const GBuffer& group) {
  if (level == kUserLevel && IsSharedGroup(group)) {
    GPrefsStore* shared = GetLevel(kSharedUserLevel);
    if (shared != nullptr) return shared;
  }
  GPrefsStore* store = GetLevel(level);
  if (store == nullptr) throw GSimpleException(kUnknownLevel);
  return store;
}

void GPrefs::SetString(int level, const GBuffer& group, const GBuffer& key, const GString& value) {
  StoreFor(level, group)->SetValue(group, key, value);
}

void GPrefs::SetUnsigned(int level, const GBuffer& group, const GBuffer& key, uint32_t number) {
  char text[16];
  // Written as a signed number, so 4294967295 is stored as "-1"; GetInteger returns -1, which
  // converts back to the same unsigned value. The longest text, "-2147483648", needs 12 bytes with
  // its terminator.
  int n = std::snprintf(text, sizeof text, "%d", static_cast<int>(number));
  SetString(level, group, key, GString(text, n, GEncoding::GetASCII()));
}

void GPrefs::SetBoolean(int level, const GBuffer& group, const GBuffer& key, bool flag) {
  SetString(level, group, key, GString(flag ? "true" : "false"));
}

void GPrefs::SetDate(int level, const GBuffer& group, const GBuffer& key, const GDateTime& date) {
  GString text;
  date.ToPdfDateString(text);
  SetString(level, group, key, text);
}

void GPrefs::SetIfMissing(int level, const GBuffer& group, const GBuffer& key, const GString& value) {
  // Checked first because StoreFor could otherwise send a shared group to the shared store
  // although the user level is not registered.
  if (GetLevel(level) == nullptr) throw GSimpleException(kUnknownLevel);
  if (!ContainsAt(level, group, key)) SetString(level, group, key, value);
}
