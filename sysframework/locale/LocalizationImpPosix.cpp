/*
 * Answers lookups from tables that are built per language on first use, out of the folder on top
 * of the stack. Pushing or popping a folder clears the tables, so the next lookup reads the new
 * top. Texts and files follow the same path: check the folder, find or build the table, then fall
 * back to English if the table is empty. No locking happens here; callers have to provide it.
 */
#include "sysframework/locale/LocalizationImpPosix.h"

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/NoxSpecialFolders.h"
#include "sysframework/locale/Localization.h"

namespace NimSys {
namespace Localization {
namespace {
constexpr char kDefaultTable[] = "Localizable";
constexpr char kEnglish[] = "English";

// Leads from the program to its resources. Whether the folder exists is not checked here but when
// it is pushed.
NoxFileSpec DefaultResourceFolder() {
  NoxFileSpec folder;
  if (!getApplicationSpec(folder)) return NoxFileSpec();
  if (!folder.isFolder()) folder.toContainingFolder();
  folder.enterSubfolder("Contents", false);
  folder.enterSubfolder("Resources", false);
  return folder;
}
}  // namespace

// The virtual call runs this class's own version, since a constructor does not reach overrides in
// derived classes.
LocalizationImpPosix::LocalizationImpPosix() { pushResourceFolder(DefaultResourceFolder()); }

LocalizationImpPosix::LocalizationImpPosix(const NoxFileSpec& defaultFolder) { pushResourceFolder(defaultFolder); }

LocalizationImpPosix::~LocalizationImpPosix() = default;

bool LocalizationImpPosix::HasValidFolder() { return !mFolders.empty() && mFolders.back().isValid(); }

std::u16string LocalizationImpPosix::getLocalizedString(const std::string& key, const std::string& table,
                                                        const std::string& language) {
  if (!HasValidFolder()) return MakeWString(key.c_str());
  const std::string tableName = table.empty() ? kDefaultTable : table;
  const std::string languageName = language.empty() ? preferredLanguageName() : language;
  auto found = mStringTables.find(languageName);
  if (found == mStringTables.end()) {
    // The entry is added before it is filled, so a language without any texts is remembered as an
    // empty table and its folder is not walked again on each lookup.
    found = mStringTables.emplace(languageName, StringTable()).first;
    buildStringTables(found->second, mFolders.back(), languageName);
  }
  if (!found->second.empty()) {
    auto entry = found->second.find(std::make_pair(tableName, key));
    return entry != found->second.end() ? entry->second : MakeWString(key.c_str());
  }
  // Reached only with an empty table. The language test stops the recursion after one step, and
  // the call stays inside this class, so the caller's lock is not taken twice.
  if (languageName != kEnglish) return getLocalizedString(key, table, kEnglish);
  return MakeWString(key.c_str());
}

NoxFileSpec LocalizationImpPosix::getLocalizedFileSpec(const std::string& name, const std::string& language) {
  if (!HasValidFolder()) return NoxFileSpec();
  const std::string languageName = language.empty() ? preferredLanguageName() : language;
  auto found = mFileTables.find(languageName);
  if (found == mFileTables.end()) {
    found = mFileTables.emplace(languageName, FileSpecTable()).first;
    buildFileSpecTable(found->second, mFolders.back(), languageName);
  }
  if (!found->second.empty()) {
    auto entry = found->second.find(name);
    return entry != found->second.end() ? entry->second : NoxFileSpec();
  }
  if (languageName != kEnglish) return getLocalizedFileSpec(name, kEnglish);
  return NoxFileSpec();
}

void LocalizationImpPosix::pushResourceFolder(const NoxFileSpec& folder) {
  mStringTables.clear();
  mFileTables.clear();
  NoxFileSpec copy = folder;
  // An unusable folder still takes its place on the stack, as an empty spec, so that each push can
  // be undone by one pop.
  if (!copy.isFolder() || !copy.exists()) copy.clear();
  mFolders.push_back(copy);
}

void LocalizationImpPosix::popResourceFolder() {
  mStringTables.clear();
  mFileTables.clear();
  // With an empty stack the pop only clears the tables, and lookups then answer the key or an
  // empty spec.
  if (!mFolders.empty()) mFolders.pop_back();
}

NoxFileSpec LocalizationImpPosix::currentResourceFolder() {
  return mFolders.empty() ? NoxFileSpec() : mFolders.back();
}
}  // namespace Localization
}  // namespace NimSys
