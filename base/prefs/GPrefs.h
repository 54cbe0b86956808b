#pragma once

#include <cstdint>

class GBuffer;
class GDateTime;
class GEncoding;
class GPathName;
class GPrefsStore;
class GString;

// The process's preferences: stores registered under level numbers and searched in registration
// order, with typed access on top. The library's levels are the user's file (-3), the file shared
// by all programs of the user (-2), the machine's system file (-4) and built-in defaults (-5);
// other code registers further stores under numbers of its own. A group named with the value
// "true" in the group "PrefSharing" is shared: it is read from level -2 only, and writes that
// name level -3 go to -2. The main thread uses the preferences; there is no lock.
class GPrefs {
 public:
  static constexpr int kUserLevel = -3;
  static constexpr int kSharedUserLevel = -2;
  static constexpr int kSystemLevel = -4;
  static constexpr int kDefaultsLevel = -5;
  // Flags of Initialize.
  static constexpr int kDefaultsFlag = 1;
  static constexpr int kSystemFlag = 2;
  static constexpr int kUserFlag = 4;
  static constexpr int kSharedUserFlag = 8;
  // A setter named a level that is not registered.
  static constexpr int kUnknownLevel = 2450;

  // The encoding of the user and system files; library start-up sets the Unicode encoding.
  static void InitFileEncoding(GEncoding* encoding);
  // Creates the levels whose flags are set, in the order -3, -2, -4, -5; each file loads at once.
  // The product name may hold a sub-folder ("Quarrix Server/QuarrixServerEngine8").
  static void Initialize(const GString& productName, int flags);
  // As Initialize, with the user's and the machine's preference folders given.
  static void InitializeIn(const GPathName& userFolder, const GPathName& commonFolder, const GString& productName,
                           int flags);
  // A registered level keeps its place and gets the new store (an owned old one is deleted);
  // a new level is appended.
  static void RegisterLevel(int level, GPrefsStore* store, bool owned);
  static GPrefsStore* GetLevel(int level);
  // Flushes every store in table order. When one fails the others are still flushed; the first
  // error is raised afterwards.
  static void FlushAll();
  // FlushAll, then deletes the owned stores and forgets every level and the file encoding, also
  // when flushing failed; the flush error is raised after that.
  static void Shutdown();

  // The first store in table order, level -2 left out, that holds the key; else the empty string.
  static const GString& FindValue(const GBuffer& group, const GBuffer& key);
  // Any store, level -2 included.
  static bool Contains(const GBuffer& group, const GBuffer& key);
  // One level, without the sharing rule; an unknown level holds nothing.
  static bool ContainsAt(int level, const GBuffer& group, const GBuffer& key);
  static const GString& GetValueAt(int level, const GBuffer& group, const GBuffer& key);
  static bool IsSharedGroup(const GBuffer& group);

  // Getters read level -2 for a shared group, FindValue otherwise. Without a level -2 no group
  // counts as shared.
  static GString GetString(const GBuffer& group, const GBuffer& key);
  // Leading blanks, an optional sign and the digits up to the first other character; 0 without
  // digits ("12abc" is 12).
  static int GetInteger(const GBuffer& group, const GBuffer& key);
  // True only for the exact text "true".
  static bool GetBoolean(const GBuffer& group, const GBuffer& key);

  // Setters write to the given level (-2 in place of -3 for a shared group) and mark that store
  // modified; nothing reaches the disk before a flush. An unknown level raises
  // GSimpleException kUnknownLevel.
  static void SetString(int level, const GBuffer& group, const GBuffer& key, const GString& value);
  // Written with "%d": 4294967295 is stored as "-1".
  static void SetUnsigned(int level, const GBuffer& group, const GBuffer& key, uint32_t number);
  static void SetBoolean(int level, const GBuffer& group, const GBuffer& key, bool flag);
  static void SetDate(int level, const GBuffer& group, const GBuffer& key, const GDateTime& date);
  // SetString, only when the given level itself does not hold the key yet.
  static void SetIfMissing(int level, const GBuffer& group, const GBuffer& key, const GString& value);

 private:
  static GPrefsStore* StoreFor(int level, const GBuffer& group);
};
