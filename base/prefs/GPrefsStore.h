#pragma once

#include "base/container/GHashTable.h"
#include "base/encoding/GEncodingRef.h"
#include "base/prefs/GDictionary.h"
#include "base/string/GBuffer.h"

class GEncoding;
class GString;
class GTextReader;
class GTextWriter;
template <class T>
class GTable;

// Settings as groups of key/value texts, with nested transactions and a modified flag. Group
// names and keys are ASCII byte strings compared exactly. Changes stay in memory until Flush;
// destruction never saves. One thread at a time uses a store.
class GPrefsStore {
 public:
  using Groups = GHashTable<GBuffer, GDictionary>;

  // A null encoding is allowed; stores that write files need one.
  explicit GPrefsStore(GEncoding* encoding);
  GPrefsStore(const GPrefsStore&) = delete;
  GPrefsStore& operator=(const GPrefsStore&) = delete;
  virtual ~GPrefsStore();

  virtual void Flush();
  virtual void Revert();
  // The outermost call takes a copy of the groups to roll back to.
  virtual void BeginTransaction();
  virtual bool IsModified() const;
  virtual void SetModified(bool modified);
  // A commit at any level commits the whole transaction; only the outermost end rolls back. An
  // end without an open transaction does nothing.
  virtual void EndTransaction(bool commit);
  virtual bool Contains(const GBuffer& group, const GBuffer& key) const;
  // The value, or a shared empty string; never null.
  virtual const GString& GetValue(const GBuffer& group, const GBuffer& key) const;
  virtual void SetValue(const GBuffer& group, const GBuffer& key, const GString& value);
  // As SetValue, and the change also survives a rollback of the open transaction.
  virtual void SetValueKeep(const GBuffer& group, const GBuffer& key, const GString& value);
  // The number of groups left, or -1 when the group was absent.
  virtual int RemoveGroup(const GBuffer& group);
  virtual void SetEncoding(GEncoding* encoding);
  // Append in slot order, without emptying the table first.
  virtual void GetGroupNames(GTable<GBuffer>& names) const;
  virtual void GetKeys(const GBuffer& group, GTable<GBuffer>& keys) const;
  // Marks the store modified even when nothing is removed; the group's entry count left, or -1
  // when group or key was absent.
  virtual int RemoveKey(const GBuffer& group, const GBuffer& key);
  // SetValue of every entry of the other store, in slot order.
  virtual void MergeFrom(const GPrefsStore& other);
  virtual void Load() = 0;
  virtual void Save() = 0;

  GEncoding* GetEncoding() const { return mEncoding.Get(); }
  const Groups& GetGroups() const { return mGroups; }

  // The preference text: "#BEGINPREFS", per non-empty group a blank line, the quoted group name
  // and its dictionary block, then a blank line and "#ENDPREFS".
  void WriteText(GTextWriter& writer) const;
  // Replaces the groups with those read; reading stops quietly at the first bad line, keeping
  // the groups read completely before it.
  void ReadText(GTextReader& reader);

  static const GString& EmptyValue();

 protected:
  void RemoveAllGroups() { mGroups.RemoveAll(); }

  int mTransactionDepth;
  bool mCommitRequested;
  Groups mGroups;
  Groups* mRollback;
  bool mModified;
  bool mSavedModified;
  GEncodingRef mEncoding;
};
