#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sysframework/prefs/NoxPreferences.h"

namespace NimSys {
class BasicPreferenceGroup;

// One typed item of a group. An untyped item (type 0) read from a file with a type name this
// program does not know keeps that name and its data text, so that saving writes them back.
struct PreferenceItem {
  explicit PreferenceItem(const std::string& itemKeyword) : keyword(itemKeyword) {}
  PreferenceItem(const PreferenceItem&) = delete;
  PreferenceItem& operator=(const PreferenceItem&) = delete;
  ~PreferenceItem() { ClearValue(); }

  // Drops the value of the old type and takes the new type.
  void SetType(int32_t newType);
  void ClearValue();

  int32_t type = kPrefNone;
  std::string keyword;
  BasicPreferenceGroup* group = nullptr;  // one counted reference held by the item
  std::string text;  // Text, Binary, and the hexadecimal scrambled form of EncryptedUnicodeText
  std::u16string unicodeText;
  int32_t integer = 0;
  double floating = 0.0;
  bool boolean = false;
  std::string unknownTypeName;
  std::string unknownData;
};

// The group of a preference store: items in order of creation. The first item of a keyword
// answers; a file may repeat a keyword, and every item is written back.
class BasicPreferenceGroup : public NoxPreferencesGroup {
 public:
  // The creator holds the first reference.
  BasicPreferenceGroup();
  ~BasicPreferenceGroup() override;

  using NoxPreferencesGroup::GetGroup;
  using NoxPreferencesGroup::GetOrCreateGroup;

  int32_t GetType(const std::string& keyword) override;
  NoxPreferencesGroupRef GetGroup(const std::string& keyword) override;
  NoxPreferencesGroupRef GetOrCreateGroup(const std::string& keyword) override;
  void RemoveItem(const std::string& keyword) override;
  bool SetText(const std::string& keyword, const std::string& value) override;
  std::string GetText(const std::string& keyword) override;
  bool SetUnicodeText(const std::string& keyword, const std::u16string& value) override;
  std::u16string GetUnicodeText(const std::string& keyword) override;
  bool SetEncryptedUnicodeText(const std::string& keyword, const std::u16string& value) override;
  std::u16string GetEncryptedUnicodeText(const std::string& keyword) override;
  bool SetInteger(const std::string& keyword, int32_t value) override;
  int32_t GetInteger(const std::string& keyword) override;
  bool SetFloat(const std::string& keyword, double value) override;
  double GetFloat(const std::string& keyword) override;
  bool SetBool(const std::string& keyword, bool value) override;
  bool GetBool(const std::string& keyword) override;
  bool SetBinary(const std::string& keyword, const std::string& value) override;
  std::string GetBinary(const std::string& keyword) override;

  PreferenceItem* FindItem(const std::string& keyword);
  PreferenceItem* FindOrCreateItem(const std::string& keyword);
  // Appends an untyped item, also when the keyword is already there (the file reader's way).
  PreferenceItem& AppendItem(const std::string& keyword);
  const std::vector<std::unique_ptr<PreferenceItem>>& Items() const { return mItems; }

 private:
  PreferenceItem& TypedItem(const std::string& keyword, int32_t type);
  PreferenceItem* FindTyped(const std::string& keyword, int32_t type);

  std::vector<std::unique_ptr<PreferenceItem>> mItems;
};
}  // namespace NimSys
