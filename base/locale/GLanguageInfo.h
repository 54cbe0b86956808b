#pragma once

#include "base/path/GPathName.h"
#include "base/string/GString.h"

// What one string table file told about its language: the file, the language code ("deDE") and
// the language's own name in Roman and in Japanese script.
struct GLanguageInfo {
  GPathName mPathName;
  GString mLanguageID;
  GString mLanguageNameRomanScript;
  GString mLanguageNameJapaneseScript;
};
