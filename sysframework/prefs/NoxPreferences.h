#pragma once

#include <cstdint>
#include <string>

#include "sysframework/broadcast/GIntrusiveRef.h"
#include "sysframework/broadcast/RefObject.h"

namespace NimSys {
class NoxPreferencesGroup;
using NoxPreferencesGroupRef = GIntrusiveRef<NoxPreferencesGroup>;

// Item types of a preference group, as the preference file names them.
enum NoxPreferenceType : int32_t {
  kPrefNone = 0,
  kPrefGroup = 1,
  kPrefText = 2,
  kPrefUnicodeText = 3,
  kPrefInteger = 4,
  kPrefFloat = 5,
  kPrefBool = 6,
  kPrefBinary = 7,
  kPrefEncryptedUnicodeText = 8,
};

// A group of typed items under narrow keywords, compared byte for byte. Getters never create
// an item and answer the empty or zero value for an absent item or one of another type; setters
// create the item or convert it, whatever its type was.
class NoxPreferencesGroup : public RefObject {
 public:
  ~NoxPreferencesGroup() override = default;

  virtual int32_t GetType(const std::string& keyword) = 0;
  // Null when absent or not a group.
  virtual NoxPreferencesGroupRef GetGroup(const std::string& keyword) = 0;
  // An absent or untyped item becomes an empty group; null for an item of another type, which
  // stays as it is.
  virtual NoxPreferencesGroupRef GetOrCreateGroup(const std::string& keyword) = 0;
  virtual void RemoveItem(const std::string& keyword) = 0;
  virtual bool SetText(const std::string& keyword, const std::string& value) = 0;
  virtual std::string GetText(const std::string& keyword) = 0;
  virtual bool SetUnicodeText(const std::string& keyword, const std::u16string& value) = 0;
  virtual std::u16string GetUnicodeText(const std::string& keyword) = 0;
  // Kept scrambled; only the first 255 bytes of the UTF-8 form are kept.
  virtual bool SetEncryptedUnicodeText(const std::string& keyword, const std::u16string& value) = 0;
  virtual std::u16string GetEncryptedUnicodeText(const std::string& keyword) = 0;
  virtual bool SetInteger(const std::string& keyword, int32_t value) = 0;
  virtual int32_t GetInteger(const std::string& keyword) = 0;
  virtual bool SetFloat(const std::string& keyword, double value) = 0;
  virtual double GetFloat(const std::string& keyword) = 0;
  virtual bool SetBool(const std::string& keyword, bool value) = 0;
  virtual bool GetBool(const std::string& keyword) = 0;
  virtual bool SetBinary(const std::string& keyword, const std::string& value) = 0;
  virtual std::string GetBinary(const std::string& keyword) = 0;

  // Numbered groups (per-instance window settings) are keyed by the number's decimal text.
  NoxPreferencesGroupRef GetGroup(int32_t keyword) { return GetGroup(std::to_string(keyword)); }
  NoxPreferencesGroupRef GetOrCreateGroup(int32_t keyword) { return GetOrCreateGroup(std::to_string(keyword)); }
};

// A store of typed preferences behind one file.
class NoxPreferences {
 public:
  virtual ~NoxPreferences() = default;
  virtual bool Load() = 0;
  virtual bool Save() = 0;
  virtual NoxPreferencesGroupRef GetRootGroup() = 0;
};
}  // namespace NimSys
