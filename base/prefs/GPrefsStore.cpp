/*
 * Keeps settings as a table of dictionaries and handles their transactions and text form. Setters
 * change the live groups at once; an outermost BeginTransaction copies groups and modified flag,
 * and the matching end either drops that copy or puts it back. Derived classes supply Load and
 * Save, to which Revert and Flush lead. ReadText and WriteText convert the groups only and leave
 * the modified flag to their callers.
 */
#include "base/prefs/GPrefsStore.h"

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/stream/GTextWriter.h"
#include "base/string/GString.h"
#include "base/text/GTextReader.h"

namespace {
// Takes the table as a parameter so that SetValueKeep can apply the same change to the rollback
// copy. A missing group is inserted empty and looked up again, to fill the dictionary inside the
// table.
void SetIn(GPrefsStore::Groups& groups, const GBuffer& group, const GBuffer& key, const GString& value) {
  GDictionary* dict = groups.Find(group);
  if (dict == nullptr) {
    groups.Insert(group, GDictionary());
    dict = groups.Find(group);
  }
  dict->Set(key, value);
}
}  // namespace

GPrefsStore::GPrefsStore(GEncoding* encoding)
    : mTransactionDepth(0), mCommitRequested(false), mRollback(nullptr), mModified(false), mSavedModified(false),
      mEncoding(encoding) {}

GPrefsStore::~GPrefsStore() { delete mRollback; }

// One static object backs each missing value, so GetValue can return a reference that stays valid
// after the call.
const GString& GPrefsStore::EmptyValue() {
  static const GString empty;
  return empty;
}

void GPrefsStore::Flush() { Save(); }

void GPrefsStore::Revert() { Load(); }

void GPrefsStore::BeginTransaction() {
  if (mTransactionDepth == 0) {
    // Copied before any member changes: if the copy throws, the depth is still 0 and the store is
    // as before.
    Groups* copy = new Groups(mGroups);
    delete mRollback;
    mRollback = copy;
    mSavedModified = mModified;
    mCommitRequested = false;
  }
  ++mTransactionDepth;
}

bool GPrefsStore::IsModified() const { return mModified; }

void GPrefsStore::SetModified(bool modified) { mModified = modified; }

void GPrefsStore::EndTransaction(bool commit) {
  if (mTransactionDepth <= 0) return;
  // Remembered across nested ends: with depth 2, an inner end with true and an outer end with
  // false still keep the changes.
  mCommitRequested = mCommitRequested || commit;
  if (--mTransactionDepth > 0) return;
  if (!mCommitRequested && mRollback != nullptr) {
    mGroups = *mRollback;
    mModified = mSavedModified;
  }
  delete mRollback;
  mRollback = nullptr;
}

bool GPrefsStore::Contains(const GBuffer& group, const GBuffer& key) const {
  const GDictionary* dict = mGroups.Find(group);
  return dict != nullptr && dict->Contains(key);
}

const GString& GPrefsStore::GetValue(const GBuffer& group, const GBuffer& key) const {
  const GDictionary* dict = mGroups.Find(group);
  const GString* value = dict != nullptr ? dict->Find(key) : nullptr;
  return value != nullptr ? *value : EmptyValue();
}

void GPrefsStore::SetValue(const GBuffer& group, const GBuffer& key, const GString& value) {
  mModified = true;
  SetIn(mGroups, group, key, value);
}

void GPrefsStore::SetValueKeep(const GBuffer& group, const GBuffer& key, const GString& value) {
  SetValue(group, key, value);
  // Without this second write a rollback would restore the copy and lose the value. The saved flag
  // is raised too, so that the store still counts as modified after the rollback and the kept
  // value gets saved.
  if (mRollback != nullptr) {
    SetIn(*mRollback, group, key, value);
    mSavedModified = true;
  }
}

int GPrefsStore::RemoveGroup(const GBuffer& group) {
  // Set before the lookup, so even removing an absent group leads to a write at the next Save.
  mModified = true;
  if (!mGroups.Contains(group)) return -1;
  mGroups.Remove(group);
  return mGroups.Count();
}

void GPrefsStore::SetEncoding(GEncoding* encoding) { mEncoding.Set(encoding); }

void GPrefsStore::GetGroupNames(GTable<GBuffer>& names) const {
  GHashTableIterator<GBuffer, GDictionary> it(mGroups);
  while (it.Next()) names.Append(it.Key());
}

void GPrefsStore::GetKeys(const GBuffer& group, GTable<GBuffer>& keys) const {
  const GDictionary* dict = mGroups.Find(group);
  if (dict == nullptr) return;
  GHashTableIterator<GBuffer, GString> it(*dict);
  while (it.Next()) keys.Append(it.Key());
}

int GPrefsStore::RemoveKey(const GBuffer& group, const GBuffer& key) {
  mModified = true;
  GDictionary* dict = mGroups.Find(group);
  if (dict == nullptr || !dict->Contains(key)) return -1;
  dict->Remove(key);
  return dict->Count();
}

void GPrefsStore::MergeFrom(const GPrefsStore& other) {
  // Merging a store into itself would set values in the very tables being iterated.
  if (&other == this) return;
  GHashTableIterator<GBuffer, GDictionary> groups(other.mGroups);
  while (groups.Next()) {
    GHashTableIterator<GBuffer, GString> entries(groups.Value());
    while (entries.Next()) SetValue(groups.Key(), entries.Key(), entries.Value());
  }
}

void GPrefsStore::WriteText(GTextWriter& writer) const {
  writer.Write("#BEGINPREFS");
  writer.WriteLineEnd();
  GHashTableIterator<GBuffer, GDictionary> it(mGroups);
  while (it.Next()) {
    // A group without entries is not written, so it is gone after a save and a load.
    if (it.Value().IsEmpty()) continue;
    writer.WriteLineEnd();
    writer.WriteQuoted(GString(it.Key(), GEncoding::GetASCII()));
    writer.WriteLineEnd();
    it.Value().WriteText(writer);
  }
  writer.WriteLineEnd();
  writer.Write("#ENDPREFS");
  writer.WriteLineEnd();
}

void GPrefsStore::ReadText(GTextReader& reader) {
  RemoveAllGroups();
  GString token;
  if (!reader.ReadWord(token) || token != GString("#BEGINPREFS")) return;
  for (;;) {
    reader.SkipBlanks(true);
    GString name;
    // Any word in place of a quoted group name ends the file, "#ENDPREFS" or not.
    if (!reader.ReadQuotedToken(name)) return;
    GBuffer group;
    name.ConvertTo(group, GEncoding::GetASCII());
    // The dictionary is read in place within the table. When a group name occurs twice, the later
    // block replaces the earlier one instead of adding to it.
    mGroups.Insert(group, GDictionary());
    if (!mGroups.Find(group)->ReadText(reader)) {
      // A group whose block is bad is dropped whole, including entries read before the bad line.
      mGroups.Remove(group);
      return;
    }
  }
}
