#include "base/registry/GRegistryFileStore.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/prefs/GDictionaryText.h"
#include "base/stream/GStringInputStream.h"
#include "base/string/GBuffer.h"
#include "base/text/GTextReader.h"

namespace {
// Keys and names compare without regard to case: they are looked up in lower case.
std::string Folded(const GString& text) {
  GBuffer bytes = text.ToUTF8();
  std::string folded(bytes.CStr(), static_cast<size_t>(bytes.Length()));
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// The folded full path of a key without separators at its ends; empty for a number that is no
// root.
std::string KeyOf(uint32_t root, const GString& path) {
  const char* rootName = GRegistryStore::RootName(root);
  if (rootName == nullptr) return std::string();
  std::string key = Folded(GString(rootName));
  std::string rest = Folded(path);
  size_t begin = rest.find_first_not_of('\\');
  size_t end = rest.find_last_not_of('\\');
  if (begin != std::string::npos) key += "\\" + rest.substr(begin, end - begin + 1);
  return key;
}

std::string ValueKey(const std::string& key, const GString& name) { return key + '\0' + Folded(name); }

bool IsWord(const GString& word, const char* expected) { return GStringEqual(word, GString(expected)); }

using Entries = std::vector<std::pair<GString, GString>>;

void AddEntry(void* target, const GString& name, const GString& value) {
  static_cast<Entries*>(target)->emplace_back(name, value);
}

// One dictionary block; a blank line or a line without its value ends it as a failure.
bool ReadBlock(GTextReader& reader, Entries& entries) { return GReadDictionaryBlock(reader, AddEntry, &entries); }
}  // namespace

GRegistryFileStore::GRegistryFileStore() { AddDefaults(); }

GRegistryFileStore::GRegistryFileStore(const GPathName& systemFile, const GPathName& userFile) {
  AddDefaults();
  AddFile(systemFile);
  AddFile(userFile);
}

void GRegistryFileStore::AddDefaults() {
  // The browser opener looks up the program for ".htm" (or ".html") files when it opens a local
  // page; without a registry of the desktop's own, the desktop's opener serves.
  AddValue(GString("HKEY_CLASSES_ROOT\\.htm"), GString(""), GString("htmlfile"));
  AddValue(GString("HKEY_CLASSES_ROOT\\.html"), GString(""), GString("htmlfile"));
  AddValue(GString("HKEY_CLASSES_ROOT\\htmlfile"), GString(""), GString("HTML Document"));
  AddValue(GString("HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command"), GString(""),
           GString("/usr/bin/xdg-open \"%1\""));
}

void GRegistryFileStore::AddValue(const GString& keyPath, const GString& name, const GString& value) {
  std::string key = Folded(keyPath);
  while (!key.empty() && key.back() == '\\') key.pop_back();
  if (key.empty()) return;
  mValues[ValueKey(key, name)] = value;
  for (size_t end = key.size(); end != std::string::npos && end > 0; end = key.rfind('\\', end - 1)) {
    if (!mKeys.insert(key.substr(0, end)).second) break;  // its parents are known already
  }
}

void GRegistryFileStore::AddText(const GBuffer& bytes) {
  GStringInputStream stream(bytes);
  GTextReader reader(&stream, nullptr);
  ReadGroups(reader);
}

// The preference text form: "#BEGINPREFS", then per group its quoted name and its dictionary
// block, then "#ENDPREFS". Reading stops at the first fault; the groups read completely before
// it count, and a group given twice counts with its later block.
void GRegistryFileStore::ReadGroups(GTextReader& reader) {
  GString word;
  reader.SkipBlanks(true);
  if (!reader.ReadWord(word) || !IsWord(word, "#BEGINPREFS")) return;
  std::vector<std::pair<GString, Entries>> groups;
  for (;;) {
    reader.SkipBlanks(true);
    GString group;
    if (!reader.ReadQuotedToken(group)) break;  // "#ENDPREFS", the end, or anything else
    Entries entries;
    if (!ReadBlock(reader, entries)) break;
    std::string folded = Folded(group);
    bool replaced = false;
    for (auto& known : groups) {
      if (Folded(known.first) == folded) {
        known.second = std::move(entries);
        replaced = true;
        break;
      }
    }
    if (!replaced) groups.emplace_back(group, std::move(entries));
  }
  for (const auto& group : groups) {
    for (const auto& entry : group.second) AddValue(group.first, entry.first, entry.second);
  }
}

bool GRegistryFileStore::HasKey(uint32_t root, const GString& path) const {
  std::string key = KeyOf(root, path);
  return !key.empty() && mKeys.count(key) != 0;
}

bool GRegistryFileStore::GetValue(uint32_t root, const GString& path, const GString& name, GString& value) const {
  std::string key = KeyOf(root, path);
  if (key.empty()) return false;
  auto found = mValues.find(ValueKey(key, name));
  if (found == mValues.end()) return false;
  value = found->second;
  return true;
}
