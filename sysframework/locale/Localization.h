#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sysframework/file/NoxFileSpec.h"

// The localisation service of the framework: texts and files by language from the current
// resource folder. Lookups of texts are serialised by one lock and lookups of files by another;
// pushing a folder takes no lock (the application does it once while it starts).
namespace NimSys {
namespace Localization {
class LocalizationImp;

// The one service of the process, built on first use.
LocalizationImp* getImp();

std::u16string getLocalizedString(const std::string& key, const std::string& table = std::string(),
                                  const std::string& language = std::string());
NoxFileSpec getLocalizedFileSpec(const std::string& name, const std::string& language = std::string());
void pushResourceFolder(const NoxFileSpec& folder);

// "English", "German", "Dutch", "Spanish", "French", "Italian" or "Chinese", from the first of
// preferredLanguageCodes.
std::string preferredLanguageName();
// The name of the first supported code of the list; "English" when none is.
std::string languageNameOfCodes(const std::vector<std::string>& codes);
// The thread's, the user's and the system's codes, read once per process.
const std::vector<std::string>& preferredLanguageCodes();

// The code of a Windows locale id's primary language (its low 10 bits): zh, de, en, es, fr, it,
// nl; any other language gives en.
std::string languageCodeOfLCID(uint32_t lcid);
// The same for a POSIX locale name ("de_DE.UTF-8", "fr", "C"); empty for an empty name.
std::string languageCodeOfLocaleName(const std::string& name);
// The process's message locale: LC_ALL, else LC_MESSAGES, else LANG; the system's when none is
// set.
std::string threadLanguageCode();
// LANG; the system's when it is not set.
std::string userLanguageCode();
// The locale file of the machine under the root folder (etc/default/locale, then
// etc/locale.conf: LC_ALL, LC_MESSAGES, then LANG); en when it names none.
std::string systemLanguageCode();
}  // namespace Localization
}  // namespace NimSys
