/*
 * Holds one path as two texts, the folder in parent and the leaf in name, and edits or queries it.
 * setPath makes its input absolute on the text alone and then asks the disk whether the last part
 * is a folder. moveUp works on the text, while exists, isFolder, setFileName and the 16-bit
 * getName go through refresh, which can move name into parent or clear both, so a query may change
 * the spec. The folder flag and lastError are shared by these methods and survive clear.
 */
#include "sysframework/file/NoxFileSpec.h"

#include <vector>

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/core/NimSysText.h"
#include "sysframework/file/PPosixNoxFileSystem.h"

namespace NimSys {
namespace {
// refresh clears the spec on these three codes and keeps the path on any other error.
constexpr uint32_t kPathNotFound = 3;
constexpr uint32_t kInvalidName = 123;
constexpr uint32_t kFilenameTooLong = 206;

// A text wrapped in double quotes (as a shell or a drop hands it over) names what is inside them.
// Quotes elsewhere are legal in a file name here and stay.
std::u16string Unquoted(const char16_t* text) {
  std::u16string s = text != nullptr ? std::u16string(text) : std::u16string();
  // The length test keeps a lone quote, which is both front and back, as a one-character name.
  if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"') return s.substr(1, s.size() - 2);
  return s;
}

// The absolute form of a path, "." and ".." taken on the text; a trailing "/" is kept. Empty
// when the text cannot be resolved.
std::u16string Resolve(const std::u16string& text) {
  if (text.empty()) return std::u16string();
  std::u16string absolute = text;
  if (text[0] != u'/') {
    std::string current;
    std::u16string wide;
    if (!PPosixNoxFileSystem::GetCurrentFolder(current) || !Utf8ToWide(current, wide)) return std::u16string();
    absolute = wide + u"/" + text;
  }
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (start <= absolute.size()) {
    size_t end = absolute.find(u'/', start);
    if (end == std::u16string::npos) end = absolute.size();
    std::u16string part = absolute.substr(start, end - start);
    if (part == u"..") {
      // At the root ".." has nothing to drop, so "/../a" gives "/a". Links are not followed:
      // "/a/b/../c" is "/a/c" even when b is a link to elsewhere.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::u16string resolved;
  for (const auto& part : parts) resolved += u"/" + part;
  // The kept slash tells setPath that a folder is meant: "/a/b/" stays as it is, while "/a/b/.."
  // gives "/a" without one. A path with no parts left becomes the root.
  if (resolved.empty() || absolute.back() == u'/') resolved += u"/";
  return resolved;
}
}  // namespace

NoxFileSpec::NoxFileSpec() : NoxFileSpecBase(kMaxPathLength, kMaxPathLength), folder(false), lastError(0) {}

NoxFileSpec::NoxFileSpec(const char* path) : NoxFileSpec() { setPath(MakeWString(path).c_str()); }

NoxFileSpec::NoxFileSpec(const char16_t* path) : NoxFileSpec() { setPath(path); }

NoxFileSpec::NoxFileSpec(const NoxFileSpec& other)
    : NoxFileSpecBase(other), folder(other.folder), lastError(0), parent(other.parent), name(other.name) {}

NoxFileSpec& NoxFileSpec::operator=(const NoxFileSpec& other) {
  if (this != &other) {
    NoxFileSpecBase::operator=(other);
    folder = other.folder;
    parent = other.parent;
    name = other.name;
  }
  return *this;
}

// "/a/b" gives "/a" and "b"; "/a" gives "/" and "a", since the root must keep its slash to stay
// non-empty.
bool NoxFileSpec::splitPath(const std::u16string& path, std::u16string& parentPart, std::u16string& namePart) {
  size_t slash = path.rfind(u'/');
  if (slash == std::u16string::npos || path == u"/") {
    parentPart = path;
    namePart.clear();
    return false;
  }
  namePart = path.substr(slash + 1);
  parentPart = slash == 0 ? std::u16string(u"/") : path.substr(0, slash);
  return true;
}

void NoxFileSpec::setPath(const char16_t* text) {
  std::u16string resolved = Resolve(Unquoted(text));
  if (resolved.empty() || resolved.size() > kMaxResolvedLength) {
    clear();
    return;
  }
  // A trailing slash settles the matter without a disk query, so a folder that does not exist yet
  // can be named. "/a/b/" is stored as "/a/b"; the root keeps its only slash.
  if (resolved.back() == u'/') {
    if (resolved.size() > 1) resolved.pop_back();
    parent = resolved;
    name.clear();
    folder = true;
    return;
  }
  // The whole path goes into parent first, which is already the final form for a folder.
  // Otherwise, also when the query fails, the last part becomes the name. lastError is not
  // touched.
  parent = resolved;
  name.clear();
  folder = false;
  PPosixNoxFileSystem::Status status;
  if (PPosixNoxFileSystem::GetStatus(WideToUtf8(resolved), true, status) == 0) folder = status.isFolder;
  if (folder) return;
  splitPath(resolved, parent, name);
}

// The pointer refers to fullPathCache and holds until the next call that rebuilds it; nativePath,
// getPath and refresh do so too.
const char16_t* NoxFileSpec::fullPath() {
  fullPathCache = parent;
  if (!parent.empty() && parent.back() != u'/') fullPathCache += u'/';
  fullPathCache += name;
  return fullPathCache.c_str();
}

std::string NoxFileSpec::nativePath() { return WideToUtf8(fullPath()); }

std::u16string NoxFileSpec::childPath(const std::u16string& child) const {
  if (!parent.empty() && parent.back() == u'/') return parent + child;
  return parent + u"/" + child;
}

void NoxFileSpec::refresh() {
  lastError = 0;
  PPosixNoxFileSystem::Status status;
  lastError = PPosixNoxFileSystem::GetStatus(nativePath(), true, status);
  if (lastError != 0) {
    if (lastError == kPathNotFound || lastError == kInvalidName || lastError == kFilenameTooLong) clear();
    return;
  }
  if (status.isFolder) {
    // A name that is a folder on disk joins the folder text: parent "/a" with name "b" becomes
    // "/a/b" with no name. The folder flag is raised here but not lowered when the item is
    // something else.
    if (!name.empty()) {
      parent = childPath(name);
      name.clear();
    }
    folder = true;
  }
}

bool NoxFileSpec::isValid() { return !parent.empty() || !name.empty(); }

// lastError stays, so the reason for a clear made by refresh can still be read.
bool NoxFileSpec::clear() {
  parent.clear();
  name.clear();
  return true;
}

bool NoxFileSpec::exists() {
  refresh();
  return isValid() && lastError == 0;
}

bool NoxFileSpec::isFolder() {
  refresh();
  return isValid() && folder;
}

bool NoxFileSpec::isLink() {
  if (!isValid()) return false;
  std::u16string path = fullPath();
  // With a trailing slash POSIX would follow the link and describe its target, so the slash goes,
  // except for the root.
  if (path.size() > 1 && path.back() == u'/') path.pop_back();
  PPosixNoxFileSystem::Status status;
  return PPosixNoxFileSystem::GetStatus(WideToUtf8(path), false, status) == 0 && status.isLink;
}

bool NoxFileSpec::isReadOnly() {
  if (!isValid()) return false;
  PPosixNoxFileSystem::Status status;
  if (PPosixNoxFileSystem::GetStatus(nativePath(), true, status) != 0) return false;
  return !status.isWritable;
}

bool NoxFileSpec::isVisible() {
  if (!isValid() || !exists()) return true;
  std::u16string shown;
  if (folder) {
    getFolderName(shown);
  } else {
    getName(shown);
  }
  return !shown.empty() && shown[0] != u'.';
}

bool NoxFileSpec::hasSubfolder(const char16_t* subfolder) {
  PPosixNoxFileSystem::Status status;
  uint32_t error = PPosixNoxFileSystem::GetStatus(WideToUtf8(childPath(subfolder != nullptr ? subfolder : u"")), true, status);
  if (error != 0) {
    // lastError is written on failure only, which is why enterSubfolder zeroes it first. An
    // existing item that is not a folder gives false with no error.
    lastError = error;
    return false;
  }
  return status.isFolder;
}

bool NoxFileSpec::hasSubfolder(const char* subfolder) { return hasSubfolder(MakeWString(subfolder).c_str()); }

bool NoxFileSpec::setName(const char16_t* newName) {
  name = Unquoted(newName);
  return true;
}

bool NoxFileSpec::setName(const char* newName) { return setName(MakeWString(newName).c_str()); }

bool NoxFileSpec::setFileName(const char16_t* newName) {
  if (newName == nullptr || newName[0] == 0) {
    clear();
    return false;
  }
  // The refresh decides where the new name goes. With parent "/a" and name "b", setting "c" gives
  // "/a/b/c" if b is a folder on disk and "/a/c" if it is a file.
  refresh();
  // A spec whose folder went away stays cleared: a bare name would be taken relative to whatever
  // the current folder is.
  if (!isValid()) return false;
  name = Unquoted(newName);
  folder = false;
  return true;
}

bool NoxFileSpec::setFileName(const char* newName) { return setFileName(MakeWString(newName).c_str()); }

bool NoxFileSpec::removeName() {
  name.clear();
  return true;
}

bool NoxFileSpec::toContainingFolder() {
  if (isFolder()) return true;
  folder = true;
  name.clear();
  return true;
}

// Removes the last part of parent and the leaf name as well, so "/a/b" with name "c" becomes "/a"
// with none. At the root it answers false and changes nothing.
bool NoxFileSpec::moveUp() {
  if (!isValid()) return false;
  std::u16string up;
  std::u16string leaf;
  if (!splitPath(parent, up, leaf)) return false;
  parent = up;
  name.clear();
  folder = true;
  return true;
}

bool NoxFileSpec::enterSubfolder(const char16_t* subfolder, bool create) {
  if (subfolder == nullptr || subfolder[0] == 0) return true;
  if (!isValid()) return false;
  lastError = 0;
  bool present = hasSubfolder(subfolder);
  if (!present && !create) {
    clear();
    return false;
  }
  parent = childPath(Unquoted(subfolder));
  if (!present) {
    std::u16string made = parent;
    // Success overwrites the error that hasSubfolder may have stored for the missing folder. On
    // failure parent already names the folder that was not made, and lastError tells why.
    lastError = PPosixNoxFileSystem::MakeFolder(WideToUtf8(made));
    if (lastError != 0) return false;
  }
  return true;
}

bool NoxFileSpec::enterSubfolder(const char* subfolder, bool create) {
  return enterSubfolder(MakeWString(subfolder).c_str(), create);
}

bool NoxFileSpec::getName(char16_t* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) return false;
  buffer[0] = 0;
  if (!isValid() || isFolder()) return false;
  Core::Uni16CopyN(buffer, name.c_str(), capacity);
  return true;
}

// Unlike the 16-bit form this gives the stored name without asking the disk, and answers true even
// when it is empty.
bool NoxFileSpec::getName(char* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) return false;
  buffer[0] = 0;
  Uni16ToAnsi(name.c_str(), buffer, capacity);
  return true;
}

bool NoxFileSpec::getFolderName(char16_t* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) return false;
  buffer[0] = 0;
  if (!isValid()) return false;
  if (isFolder() && !name.empty()) {
    Core::Uni16CopyN(buffer, name.c_str(), capacity);
    return true;
  }
  std::u16string up;
  std::u16string leaf;
  // The folder's own name is the last part of parent: "/a/b" gives "b". The root has no leaf and
  // answers "/". If isFolder cleared the spec, both texts are empty and the answer is false.
  splitPath(parent, up, leaf);
  const std::u16string& answer = !leaf.empty() ? leaf : up;
  if (answer.empty()) return false;
  Core::Uni16CopyN(buffer, answer.c_str(), capacity);
  return true;
}

bool NoxFileSpec::getPath(std::u16string& out) {
  out = isValid() ? std::u16string(fullPath()) : std::u16string();
  return true;
}

bool NoxFileSpec::getPath(std::string& out) {
  std::u16string wide;
  if (!getPath(wide)) {
    out.clear();
    return false;
  }
  out = WideToNarrowString(wide);
  return true;
}

bool NoxFileSpec::setRoot(const char16_t* component) {
  std::u16string text = u"/";
  if (component != nullptr) text += component;
  text += u"/";
  // The closing slash makes setPath take the text as a folder without a disk query; a null or
  // empty component gives the root.
  setPath(text.c_str());
  return isValid();
}

bool NoxFileSpec::setRoot(const char* component) { return setRoot(MakeWString(component).c_str()); }

bool NoxFileSpec::setUrlRoot(const std::u16string& component, const std::string&, const NoxUrlHost& host) {
  // There are no shares to reach by a host name: a URL of another machine names nothing here.
  if (!host.host.empty() && host.host != u"localhost") {
    clear();
    return false;
  }
  return setRoot(component.c_str());
}
}  // namespace NimSys
