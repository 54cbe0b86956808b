/*
 * Builds localisation keys from constant three-part descriptions, looks them up in one fixed table
 * and lists them for checking that table, with lookup and listing sharing one key builder.
 */
#include "gui/text/NimUIFrameworkTexts.h"

#include "gui/unit/UnitManager.h"
#include "sysframework/locale/Localization.h"

namespace NimUIFrameworkTexts {
const char kTable[] = "NimUIFramework";

const Text kClipboardCut{"copy", "menu", "CUT"};
const Text kClipboardCopy{"copy", "menu", "COPY"};
const Text kClipboardPaste{"copy", "menu", "PASTE"};
const Text kHelpMenu{"help", "menu", "HELP"};
const Text kAboutItem{"abou", "menu", "ABOUT"};
const Text kWindowMenu{"desk", "supp", "MENU-WINDOW"};

std::string Key(const Text& text) { return std::string(text.context) + "/" + text.kind + "/" + text.name; }

std::u16string Get(const Text& text) { return NimSys::Localization::getLocalizedString(Key(text), kTable); }

std::vector<std::string> AllKeys() {
  std::vector<std::string> keys;
  // This list is kept by hand: a text added above but not here would go unnoticed by a check of
  // the table.
  for (const Text* text : {&kClipboardCut, &kClipboardCopy, &kClipboardPaste, &kHelpMenu, &kAboutItem, &kWindowMenu})
    keys.push_back(Key(*text));
  for (const std::string& unit : UnitManager::GetUnitNames()) keys.push_back("unit/supp/" + unit);
  return keys;
}
}  // namespace NimUIFrameworkTexts
