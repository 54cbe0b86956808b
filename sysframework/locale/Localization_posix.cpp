/*
 * Finds the language codes of the process, the user and the machine from environment variables and
 * locale files. Each function tries its sources in order and takes the first that names a locale;
 * the thread's and the user's fall back on the system's, which ends at "en".
 */
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "sysframework/locale/Localization.h"

namespace NimSys {
namespace Localization {
namespace {
std::string Variable(const char* name) {
  // An unset variable and an empty one look the same to callers, and both let the search go on.
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string RootFolder() {
  GPathName root;
  GGetRootFolder(root);
  GBuffer bytes = root.GetNativePath().ToUTF8();
  std::string path(bytes.Data() != nullptr ? bytes.Data() : "", bytes.Length());
  // The slash lets relative names be appended: "/mnt" becomes "/mnt/".
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The value of LC_ALL, LC_MESSAGES or LANG in a file of "NAME=value" lines (quotes allowed).
std::string LocaleOfFile(const std::string& path) {
  // If the file cannot be opened, the first getline fails and the result is empty.
  std::ifstream file(path);
  std::string found[3];
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string line;
  while (std::getline(file, line)) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // The line contains an equals sign, so a character that is not blank is sure to be found.
    std::string name = line.substr(line.find_first_not_of(" \t"), std::string::npos);
    name = name.substr(0, name.find('='));
    std::string value = line.substr(equals + 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '"')) value.pop_back();
    if (!value.empty() && value.front() == '"') value.erase(0, 1);
    // Values are gathered first because the rank of the names decides, not the order of the lines:
    // LC_ALL wins even when LANG stands above it.
    for (int i = 0; i < 3; ++i) {
      if (name == names[i] && !value.empty()) found[i] = value;
    }
  }
  for (const std::string& value : found) {
    if (!value.empty()) return value;
  }
  return std::string();
}
}  // namespace

std::string threadLanguageCode() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string code = languageCodeOfLocaleName(Variable(name));
    // LC_ALL=C yields "en" and ends the search, even if LANG names German.
    if (!code.empty()) return code;
  }
  return systemLanguageCode();
}

std::string userLanguageCode() {
  std::string code = languageCodeOfLocaleName(Variable("LANG"));
  return code.empty() ? systemLanguageCode() : code;
}

std::string systemLanguageCode() {
  std::string root = RootFolder();
  for (const char* file : {"etc/default/locale", "etc/locale.conf"}) {
    std::string code = languageCodeOfLocaleName(LocaleOfFile(root + file));
    if (!code.empty()) return code;
  }
  return "en";
}
}  // namespace Localization
}  // namespace NimSys
