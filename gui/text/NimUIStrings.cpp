/*
 * Joins codes and a name into one key string and hands it to the localisation service; the lookups
 * by id and for the framework end in the same general lookup.
 */
#include "gui/text/NimUIStrings.h"

#include "sysframework/locale/Localization.h"

namespace {
void AppendCode(std::string& key, uint32_t code) {
  // Shifting from the top byte down gives reading order on any machine: 0x6D61696E yields 'm',
  // 'a', 'i', 'n'.
  for (int shift = 24; shift >= 0; shift -= 8) key.push_back(static_cast<char>((code >> shift) & 0xFF));
}
}  // namespace

std::string BuildStringKey(uint32_t kind, uint32_t context, const std::string& name) {
  // Built as a string of its own length: a long name can neither overrun nor be cut.
  std::string key;
  // Ten is two codes of four characters plus two slashes.
  key.reserve(10 + name.size());
  AppendCode(key, context);
  key.push_back('/');
  AppendCode(key, kind);
  key.push_back('/');
  key += name;
  return key;
}

std::u16string GetLocalizedString(uint32_t kind, uint32_t context, const std::string& name, const std::string& table,
                                  const std::string& language) {
  return NimSys::Localization::getLocalizedString(BuildStringKey(kind, context, name), table, language);
}

std::u16string GetLocalizedStringByID(uint32_t kind, uint32_t context, uint32_t id, const NimUIIdName* idTable,
                                      const std::string& table, const std::string& language) {
  const char* name = NimUIDescription::FindIdName(id, idTable);
  // The null check comes first because a std::string may not be built from a null pointer.
  return GetLocalizedString(kind, context, name != nullptr ? name : "UNTITLED", table, language);
}

std::u16string GetFrameworkText(uint32_t kind, uint32_t context, const std::string& key, const std::string& table) {
  return GetLocalizedString(kind, context, key, table);
}
