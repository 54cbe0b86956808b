/*
 * Translates between real folder paths and texts that start with a folder variable. Both
 * directions use one table of variables, built anew at each call so that it follows the folders of
 * the moment. Substitute looks for the longest folder that leads the path, and Expand for the
 * variable that leads the text; without a match, either one keeps the text as it is.
 */
#include "engine/GQXEFolderVariables.h"

#include <string>
#include <utility>
#include <vector>

#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/string/GUTF8String.h"

namespace {

constexpr int kSharedPreferencesFolder = 33;
constexpr int kResourcesFolder = 11;

GPathName UnderRoot(const char* path) {
  GPathName root;
  GGetRootFolder(root);
  GPathName folder(root);
  folder.AppendString(GString(path));
  return folder;
}

// The application data folder's parent serves as the home: data in /home/u/.config leads to
// /home/u/.local/share/color/icc.
GPathName UserColorFolder() {
  GPathName home;
  GGetAppDataFolder(home);
  GPathName folder(home.GetParent());
  folder.AppendString(GString(".local/share/color/icc"));
  return folder;
}

// Variables and their folders, in the order the substitution tries them: the preference folders
// first, then the colour folders (the colour folders may lie below the resource folder).
std::vector<std::pair<std::string, std::string>> Variables() {
  std::vector<std::pair<std::string, std::string>> table;
  auto add = [&table](const char* name, const GPathName& folder) {
    // A folder the system cannot name is left out, so its variable is neither written nor
    // expanded.
    if (!folder.IsEmpty()) table.emplace_back(name, GUTF8String(folder.GetInternalString()));
  };
  add("%CorvaneGlobalPreferences%", GGetSpecialFolderPath(kSharedPreferencesFolder));
  add("%CorvaneResourceFolder%", GGetSpecialFolderPath(kResourcesFolder));
  add("%SystemColorFolder%", UnderRoot("usr/share/color/icc"));
  add("%LocalColorFolder%", UnderRoot("usr/local/share/color/icc"));
  add("%NetworkColorFolder%", UnderRoot("srv/color/icc"));
  add("%UserColorFolder%", UserColorFolder());
  return table;
}

// With folder "/srv/color", the text "/srv/color/a" matches and "/srv/colors/a" does not, because
// the next character must be a slash unless the folder already ends in one.
bool LeadsWith(const std::string& text, const std::string& folder) {
  if (folder.empty() || text.compare(0, folder.size(), folder) != 0) return false;
  return text.size() == folder.size() || text[folder.size()] == '/' || folder.back() == '/';
}

}  // namespace

GString GQXEFolderVariables::Substitute(const GPathName& path) {
  const std::string text = GUTF8String(path.GetInternalString());
  // The longest matching folder wins, so a colour folder inside the resource folder keeps its
  // own variable.
  const std::pair<std::string, std::string>* best = nullptr;
  // Kept in a local because best points into it.
  const auto table = Variables();
  for (const auto& entry : table)
    if (LeadsWith(text, entry.second) && (best == nullptr || entry.second.size() > best->second.size())) best = &entry;
  if (best == nullptr) return path.GetInternalString();
  // The rest keeps its leading slash: "/srv/color/icc/a.icc" becomes "%NetworkColorFolder%/a.icc".
  const std::string result = best->first + text.substr(best->second.size());
  return GString::FromUTF8(result.data(), static_cast<int>(result.size()));
}

GPathName GQXEFolderVariables::Expand(const GString& value) {
  const std::string text = GUTF8String(value);
  for (const auto& entry : Variables()) {
    // The closing percent sign ends the name, so no boundary test is needed.
    if (text.compare(0, entry.first.size(), entry.first) != 0) continue;
    const std::string result = entry.second + text.substr(entry.first.size());
    return GPathName(GString::FromUTF8(result.data(), static_cast<int>(result.size())));
  }
  return GPathName(value);
}
