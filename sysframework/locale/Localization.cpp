/*
 * Offers the localisation service as free functions and maps language codes, locale names and
 * Windows locale ids to the few supported languages. Lookups take a lock and pass on to one
 * implementation object, which lives as long as the process. The language used by default comes
 * from a list of codes that is read once, so later changes to the environment have no effect on
 * it.
 */
#include "sysframework/locale/Localization.h"

#include <memory>

#include "sysframework/core/NimSysMutex.h"
#include "sysframework/locale/LocalizationImpPosix.h"

namespace NimSys {
namespace Localization {
namespace {
struct Language {
  const char* code;
  const char* name;
  uint32_t primaryId;
};
// The number is the low 10 bits of a Windows locale id: 0x0407 and 0x0807 both give 7, German.
const Language kLanguages[] = {{"zh", "Chinese", 4}, {"de", "German", 7},  {"en", "English", 9}, {"es", "Spanish", 10},
                               {"fr", "French", 12}, {"it", "Italian", 16}, {"nl", "Dutch", 19}};

// Texts and files can have separate locks because the implementation caches them in separate maps,
// and lookups only read the folder stack they share.
Mutex& StringLookupMutex() {
  static Mutex mutex;
  return mutex;
}

Mutex& FileLookupMutex() {
  static Mutex mutex;
  return mutex;
}

// Unlocks also when the lookup throws.
class Locked {
 public:
  explicit Locked(Mutex& mutex) : mMutex(mutex) { mMutex.Lock(); }
  ~Locked() { mMutex.Unlock(); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  Mutex& mMutex;
};
}  // namespace

LocalizationImp* getImp() {
  static std::unique_ptr<LocalizationImp> imp(new LocalizationImpPosix());
  return imp.get();
}

std::u16string getLocalizedString(const std::string& key, const std::string& table, const std::string& language) {
  Locked lock(StringLookupMutex());
  return getImp()->getLocalizedString(key, table, language);
}

NoxFileSpec getLocalizedFileSpec(const std::string& name, const std::string& language) {
  Locked lock(FileLookupMutex());
  return getImp()->getLocalizedFileSpec(name, language);
}

// Pushing clears both caches, so it must not overlap a lookup in another thread.
void pushResourceFolder(const NoxFileSpec& folder) { getImp()->pushResourceFolder(folder); }

std::string languageNameOfCodes(const std::vector<std::string>& codes) {
  // The codes form the outer loop so that their order decides, not the table's: "pt", "fr", "en"
  // gives "French".
  for (const std::string& code : codes) {
    for (const Language& language : kLanguages) {
      if (code == language.code) return language.name;
    }
  }
  return "English";
}

std::string preferredLanguageName() { return languageNameOfCodes(preferredLanguageCodes()); }

const std::vector<std::string>& preferredLanguageCodes() {
  static const std::vector<std::string> codes = {threadLanguageCode(), userLanguageCode(), systemLanguageCode()};
  return codes;
}

std::string languageCodeOfLCID(uint32_t lcid) {
  for (const Language& language : kLanguages) {
    if ((lcid & 0x3FF) == language.primaryId) return language.code;
  }
  return "en";
}

std::string languageCodeOfLocaleName(const std::string& name) {
  // Empty stays empty instead of becoming "en", which lets callers go on to their next source.
  if (name.empty()) return std::string();
  // Cuts "de_DE.UTF-8" to "de". Without a separator the whole name is kept, so "C" is looked up as
  // it is and ends as "en".
  std::string code = name.substr(0, name.find_first_of("_.@"));
  for (const Language& language : kLanguages) {
    if (code == language.code) return code;
  }
  return "en";
}
}  // namespace Localization
}  // namespace NimSys
