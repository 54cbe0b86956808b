#pragma once

#include <string>
#include <vector>

// The framework's own texts live in the table "NimUIFramework" of the resource folder, under keys
// <context>/<kind>/<name> (NimUIStrings.h). Every text the framework shows from it is named here
// once, so that the table shipped with the program can be checked against the code.
namespace NimUIFrameworkTexts {
extern const char kTable[];

struct Text {
  const char* context;
  const char* kind;
  const char* name;
};

extern const Text kClipboardCut;
extern const Text kClipboardCopy;
extern const Text kClipboardPaste;
extern const Text kHelpMenu;
extern const Text kAboutItem;
extern const Text kWindowMenu;

std::string Key(const Text& text);
// The text in the preferred language; the key itself when the table lacks it.
std::u16string Get(const Text& text);
// Every key the framework asks its table for: the texts above and the display name of every unit
// of the unit table ("unit/supp/<unit name>").
std::vector<std::string> AllKeys();
}  // namespace NimUIFrameworkTexts
