#pragma once

#include <cstdint>
#include <string>

class GString;

// The texts of the hot folder editor, its panes and dialogs ("enUS", WinAnsiEncoding). Registering
// is cheap and repeatable (the first text of an id wins), so every entry point of the editor calls
// it and the editor works whether or not the monitor's start-up registered it first.
void GQXMUEditorStringsInit();

// The text of the string id in the current language.
std::u16string GQXMUEditorText(int32_t stringID);
// The text of the string id with "%1" (and "%2", ...) filled in.
std::u16string GQXMUEditorFormat(int32_t stringID, const std::u16string& a1);
std::u16string GQXMUEditorFormat(int32_t stringID, const std::u16string& a1, const std::u16string& a2);
GString GQXMUEditorFormatG(int32_t stringID, const GString& a1);
