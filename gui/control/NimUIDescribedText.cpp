/*
 * Finds a text in a pane description and turns it into a UTF-16 string. Find picks the first key
 * present and notes its kind, and Resolve then reads the same integer value as a string id or as a
 * pointer, according to that kind.
 */
#include "gui/control/NimUIDescribedText.h"

#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysConvert.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace NimUIDescribedText {
std::u16string Resolve(Kind kind, intptr_t value, NimUIWindow* window) {
  switch (kind) {
    case Kind::kStringID:
      return window != nullptr ? window->GetStringByID(static_cast<uint32_t>(value)) : std::u16string();
    case Kind::kNarrow: {
      // The value is a pointer here and must lead to a zero-terminated text; null gives an empty
      // one.
      const char* narrow = reinterpret_cast<const char*>(value);
      return narrow != nullptr ? NimSys::NarrowToWString(std::string(narrow)) : std::u16string();
    }
    case Kind::kWide: {
      const char16_t* wide = reinterpret_cast<const char16_t*>(value);
      return wide != nullptr ? std::u16string(wide) : std::u16string();
    }
  }
  return std::u16string();
}

bool Find(uint32_t owner, uint32_t idKey, uint32_t narrowKey, uint32_t wideKey,
          const NimUIDescriptionEntry* description, NimUIWindow* window, std::u16string* text, intptr_t* raw) {
  intptr_t value = 0;
  Kind kind = Kind::kStringID;
  // The first key present wins even if its text turns out empty; later keys are not tried then.
  if (NimUIDescription::FindProperty(owner, idKey, &value, description)) {
    kind = Kind::kStringID;
  } else if (NimUIDescription::FindProperty(owner, narrowKey, &value, description)) {
    kind = Kind::kNarrow;
  } else if (NimUIDescription::FindProperty(owner, wideKey, &value, description)) {
    kind = Kind::kWide;
  } else {
    // Neither output is written on this path, so a caller's default text survives.
    return false;
  }
  if (text != nullptr) *text = Resolve(kind, value, window);
  if (raw != nullptr) *raw = value;
  return true;
}

bool FindTitle(uint32_t owner, const NimUIDescriptionEntry* description, NimUIWindow* window, std::u16string* text,
               intptr_t* raw) {
  return Find(owner, FourCharCode("titl"), FourCharCode("tits"), FourCharCode("titu"), description, window, text, raw);
}
}  // namespace NimUIDescribedText
