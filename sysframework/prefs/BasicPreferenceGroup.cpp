/*
 * Keeps the typed items of one preference group in memory and answers lookups by keyword. Setters
 * go through one helper that finds or creates the item and converts it to the wanted type, which
 * clears the old value first; getters go through another that treats an item of a different type
 * as absent. Sub-groups are counted objects, so the tree holds one reference to each while callers
 * may hold more. Lookups scan the items in order, so the first of a repeated keyword wins.
 */
#include "sysframework/prefs/BasicPreferenceGroup.h"

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/prefs/PreferenceFile.h"

namespace NimSys {
// Setting the same type again keeps the value, so a sub-group survives a repeated call. A real
// change clears first, because several types share the text field and a group would otherwise lose
// its release.
void PreferenceItem::SetType(int32_t newType) {
  if (newType == type) return;
  ClearValue();
  type = newType;
}

// A group goes through its count rather than being deleted outright, so that a reference
// someone still holds stays usable (the group is then detached from the store).
void PreferenceItem::ClearValue() {
  if (group != nullptr) {
    BasicPreferenceGroup* old = group;
    // Cleared before the release, so that a second call, such as the destructor's after an
    // explicit one, does not release the group twice.
    group = nullptr;
    if (old->RemoveReference() <= 0) delete old;
  }
  text.clear();
  unicodeText.clear();
  integer = 0;
  floating = 0.0;
  boolean = false;
  unknownTypeName.clear();
  unknownData.clear();
}

// The new object already counts one reference, which belongs to whoever called new: an item for a
// sub-group, the store for the root. That owner must balance it with RemoveReference.
BasicPreferenceGroup::BasicPreferenceGroup() { AddReference(); }

BasicPreferenceGroup::~BasicPreferenceGroup() = default;

// The pointer stays good while other items are appended, since the vector holds pointers to items
// and not the items themselves. It ends when the item is removed or the group is destroyed.
PreferenceItem* BasicPreferenceGroup::FindItem(const std::string& keyword) {
  for (auto& item : mItems) {
    if (item->keyword == keyword) return item.get();
  }
  return nullptr;
}

PreferenceItem* BasicPreferenceGroup::FindOrCreateItem(const std::string& keyword) {
  PreferenceItem* item = FindItem(keyword);
  return item != nullptr ? item : &AppendItem(keyword);
}

PreferenceItem& BasicPreferenceGroup::AppendItem(const std::string& keyword) {
  mItems.push_back(std::make_unique<PreferenceItem>(keyword));
  return *mItems.back();
}

PreferenceItem& BasicPreferenceGroup::TypedItem(const std::string& keyword, int32_t type) {
  PreferenceItem* item = FindOrCreateItem(keyword);
  item->SetType(type);
  return *item;
}

PreferenceItem* BasicPreferenceGroup::FindTyped(const std::string& keyword, int32_t type) {
  PreferenceItem* item = FindItem(keyword);
  return item != nullptr && item->type == type ? item : nullptr;
}

int32_t BasicPreferenceGroup::GetType(const std::string& keyword) {
  PreferenceItem* item = FindItem(keyword);
  return item != nullptr ? item->type : kPrefNone;
}

NoxPreferencesGroupRef BasicPreferenceGroup::GetGroup(const std::string& keyword) {
  PreferenceItem* item = FindTyped(keyword, kPrefGroup);
  return NoxPreferencesGroupRef::Share(item != nullptr ? item->group : nullptr);
}

NoxPreferencesGroupRef BasicPreferenceGroup::GetOrCreateGroup(const std::string& keyword) {
  PreferenceItem* item = FindOrCreateItem(keyword);
  if (item->type == kPrefNone) {
    // An untyped item may carry a type name and data from the file; both are dropped here, since
    // the item is a group from now on.
    item->ClearValue();
    item->type = kPrefGroup;
    // The constructor's reference becomes the item's own, so none is added here.
    item->group = new BasicPreferenceGroup();
  }
  if (item->type != kPrefGroup) return NoxPreferencesGroupRef();
  return NoxPreferencesGroupRef::Share(item->group);
}

// Removes the first match only. If a file repeated the keyword, the next item of that name answers
// from then on. Erasing also releases a sub-group through the item's destructor.
void BasicPreferenceGroup::RemoveItem(const std::string& keyword) {
  for (auto it = mItems.begin(); it != mItems.end(); ++it) {
    if ((*it)->keyword == keyword) {
      mItems.erase(it);
      return;
    }
  }
}

bool BasicPreferenceGroup::SetText(const std::string& keyword, const std::string& value) {
  TypedItem(keyword, kPrefText).text = value;
  return true;
}

std::string BasicPreferenceGroup::GetText(const std::string& keyword) {
  PreferenceItem* item = FindTyped(keyword, kPrefText);
  return item != nullptr ? item->text : std::string();
}

bool BasicPreferenceGroup::SetUnicodeText(const std::string& keyword, const std::u16string& value) {
  TypedItem(keyword, kPrefUnicodeText).unicodeText = value;
  return true;
}

std::u16string BasicPreferenceGroup::GetUnicodeText(const std::string& keyword) {
  PreferenceItem* item = FindTyped(keyword, kPrefUnicodeText);
  return item != nullptr ? item->unicodeText : std::u16string();
}

bool BasicPreferenceGroup::SetEncryptedUnicodeText(const std::string& keyword, const std::u16string& value) {
  // A UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair four for its two units;
  // one more byte holds the terminator. Ten units get 31 bytes.
  std::vector<char> utf8(value.size() * 3 + 1);
  Uni16ToUtf8(value.c_str(), utf8.data(), static_cast<int32_t>(utf8.size()));
  TypedItem(keyword, kPrefEncryptedUnicodeText).text = HexEncodeUpper(ScramblePreferenceText(utf8.data()));
  return true;
}

// Undoes the setter's steps in reverse: hexadecimal to bytes, bytes to UTF-8, UTF-8 to UTF-16.
std::u16string BasicPreferenceGroup::GetEncryptedUnicodeText(const std::string& keyword) {
  PreferenceItem* item = FindTyped(keyword, kPrefEncryptedUnicodeText);
  if (item == nullptr) return std::u16string();
  std::u16string value;
  Utf8ToWide(UnscramblePreferenceText(HexDecode(item->text)), value);
  return value;
}

bool BasicPreferenceGroup::SetInteger(const std::string& keyword, int32_t value) {
  TypedItem(keyword, kPrefInteger).integer = value;
  return true;
}

// A stored 0 and an absent item look alike here; GetType tells them apart.
int32_t BasicPreferenceGroup::GetInteger(const std::string& keyword) {
  PreferenceItem* item = FindTyped(keyword, kPrefInteger);
  return item != nullptr ? item->integer : 0;
}

bool BasicPreferenceGroup::SetFloat(const std::string& keyword, double value) {
  TypedItem(keyword, kPrefFloat).floating = value;
  return true;
}

double BasicPreferenceGroup::GetFloat(const std::string& keyword) {
  PreferenceItem* item = FindTyped(keyword, kPrefFloat);
  return item != nullptr ? item->floating : 0.0;
}

bool BasicPreferenceGroup::SetBool(const std::string& keyword, bool value) {
  TypedItem(keyword, kPrefBool).boolean = value;
  return true;
}

bool BasicPreferenceGroup::GetBool(const std::string& keyword) {
  PreferenceItem* item = FindTyped(keyword, kPrefBool);
  return item != nullptr && item->boolean;
}

bool BasicPreferenceGroup::SetBinary(const std::string& keyword, const std::string& value) {
  TypedItem(keyword, kPrefBinary).text = value;
  return true;
}

std::string BasicPreferenceGroup::GetBinary(const std::string& keyword) {
  PreferenceItem* item = FindTyped(keyword, kPrefBinary);
  return item != nullptr ? item->text : std::string();
}
}  // namespace NimSys
