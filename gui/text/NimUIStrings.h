#pragma once

#include <cstdint>
#include <string>

#include "gui/core/NimUIDescription.h"

// The framework's texts come from the localisation tables under keys of three parts joined by
// '/': the context code, the kind code ('wind' window texts, 'menu' menu texts, 'supp' support
// texts) and the text's name, for example main/wind/OK. An empty table means the default table,
// an empty language the preferred one; a missing key comes back as the key itself.

// The key: each four-character code written as its four characters, most significant first.
std::string BuildStringKey(uint32_t kind, uint32_t context, const std::string& name);
std::u16string GetLocalizedString(uint32_t kind, uint32_t context, const std::string& name,
                                  const std::string& table = std::string(),
                                  const std::string& language = std::string());
// The name is the one paired with the id in the table, "UNTITLED" for an id the table lacks.
std::u16string GetLocalizedStringByID(uint32_t kind, uint32_t context, uint32_t id, const NimUIIdName* idTable,
                                      const std::string& table = std::string(),
                                      const std::string& language = std::string());
// The text of <context>/<kind>/<key> in the named table with the default language.
std::u16string GetFrameworkText(uint32_t kind, uint32_t context, const std::string& key, const std::string& table);
