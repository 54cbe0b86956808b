/*
 * Keeps a URL as scheme, host and a list of decoded path components, and converts it to and from
 * NoxFileSpec. setUrl cuts the text and appendPathText fills the list; getUrl escapes the
 * components again and rebuilds the text. The folder flag tells whether the last component is a
 * folder or a file name, and the navigation methods choose the element to change by it. They work
 * on the list alone, while setFileSpec and toFileSpec reach the disk through the NoxFileSpec they
 * use.
 */
#include "sysframework/file/NoxFileSpecURL.h"

#include <cctype>
#include <vector>

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/core/NimSysText.h"

namespace NimSys {
namespace {
// Percent-decodes and UTF-8 decodes one component; false for a component that does not decode
// or decodes to a text holding "/" or a zero.
bool DecodeComponent(const std::string& piece, std::u16string& out) {
  std::string bytes(piece.size() + 1, '\0');
  int32_t n = UrlUnescape(piece.c_str(), &bytes[0], static_cast<int32_t>(piece.size()));
  if (n < 0) return false;
  bytes.resize(static_cast<size_t>(n));
  // The test has to follow the decoding, since "%2F" and "%00" only now show what they are. A
  // component "a/b" would turn into two levels in a file path, and a zero would end the text
  // early.
  if (bytes.find('\0') != std::string::npos || bytes.find('/') != std::string::npos) return false;
  return Utf8ToWide(bytes, out);
}

std::string EncodeComponent(const std::u16string& component) {
  std::string bytes = WideToUtf8(component);
  // An escaped byte takes three characters, "%" and two hex digits, and one more is for the
  // terminator: 2 bytes need up to 7.
  std::string escaped(3 * bytes.size() + 1, '\0');
  int32_t n = UrlEscape(bytes.c_str(), &escaped[0], static_cast<int32_t>(escaped.size()));
  escaped.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return escaped;
}

std::string Lower(std::string text) {
  // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

NoxFileSpecURL::NoxFileSpecURL() : NoxFileSpecBase(kMaxLength, kMaxLength), folder(true), relative(false) {}

NoxFileSpecURL::NoxFileSpecURL(const char* url) : NoxFileSpecURL() { setUrl(url); }

NoxFileSpecURL::NoxFileSpecURL(const NoxFileSpecURL& other)
    : NoxFileSpecBase(other),
      folder(other.folder),
      relative(other.relative),
      scheme(other.scheme),
      host(other.host),
      components(other.components) {}

NoxFileSpecURL& NoxFileSpecURL::operator=(const NoxFileSpecURL& other) {
  if (this != &other) {
    NoxFileSpecBase::operator=(other);
    folder = other.folder;
    relative = other.relative;
    scheme = other.scheme;
    host = other.host;
    components = other.components;
  }
  return *this;
}

bool NoxFileSpecURL::clear() {
  relative = false;
  components.clear();
  return true;
}

bool NoxFileSpecURL::appendPathText(const std::string& path) {
  // Only the closing slash tells a folder from a file: "a/b/" is a folder, "a/b" a file b in a.
  // ".." is kept as a component and becomes a moveUp in toFileSpec. If a piece fails to decode,
  // those before it have already been added.
  folder = path.empty() || path.back() == '/';
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string piece = path.substr(start, end - start);
    start = end + 1;
    if (piece.empty() || piece == ".") continue;
    std::u16string component;
    if (!DecodeComponent(piece, component)) return false;
    // An escaped "." names the same folder as a plain one.
    if (component == u".") continue;
    components.push_back(component);
  }
  return true;
}

void NoxFileSpecURL::setUrl(const char* text) {
  components.clear();
  if (text == nullptr) {
    clear();
    return;
  }
  std::string rest = text;
  size_t colon = rest.find(':');
  bool withHost = false;
  if (colon != std::string::npos) {
    scheme = Lower(rest.substr(0, colon));
    size_t at = colon + 1;
    if (rest.compare(at, 2, "//") == 0) {
      relative = false;
      rest = rest.substr(at + 2);
      withHost = true;
    } else {
      // Without "//" the rest is taken as relative and the scheme is dropped: "file:/a/b" gives
      // the components a and b, and getUrl writes "a/b".
      relative = true;
      scheme.clear();
      size_t skip = at;
      if (skip < rest.size() && rest[skip] == '/') ++skip;
      rest = rest.substr(skip);
    }
  } else if (!rest.empty() && rest[0] == '/') {
    relative = false;
    rest = rest.substr(1);
  } else {
    relative = true;
  }
  host.host.clear();
  if (withHost) {
    size_t slash = rest.find('/');
    if (slash != std::string::npos) {
      if (slash > 0) {
        std::u16string decoded;
        std::string hostText = rest.substr(0, slash);
        // The host is read as plain UTF-8 without percent-decoding, and getUrl writes it back the
        // same way. One that is too long or does not decode clears the URL.
        if (hostText.size() > static_cast<size_t>(kMaxLength) || !Utf8ToWide(hostText, decoded)) {
          clear();
          return;
        }
        host.host = decoded;
      }
      rest = rest.substr(slash + 1);
    }
  }
  if (!appendPathText(rest)) clear();
}

const char* NoxFileSpecURL::getUrl() {
  urlText.clear();
  if (!isValid()) return urlText.c_str();
  if (!relative) {
    urlText = scheme.empty() ? std::string("file:") : scheme + ":";
    urlText += "//";
    if (!host.host.empty()) urlText += WideToUtf8(host.host);
    urlText += "/";
  }
  for (size_t i = 0; i < components.size(); ++i) {
    if (i > 0) urlText += "/";
    urlText += EncodeComponent(components[i]);
  }
  // With no components "./" is written, which appendPathText reads back as a folder with an empty
  // list.
  if (folder) urlText += components.empty() ? "./" : "/";
  return urlText.c_str();
}

bool NoxFileSpecURL::removeName() {
  if (!folder && !components.empty()) components.pop_back();
  folder = true;
  return true;
}

bool NoxFileSpecURL::setName(const char16_t* newName) {
  std::u16string component = newName != nullptr ? std::u16string(newName) : std::u16string();
  // A folder gains the name as a new last component, "a/" with "x" giving "a/x"; a file has its
  // name replaced, "a/f" giving "a/x".
  if (folder || components.empty()) {
    components.push_back(component);
  } else {
    components.back() = component;
  }
  folder = false;
  return true;
}

bool NoxFileSpecURL::setName(const char* newName) {
  std::vector<char16_t> buffer(static_cast<size_t>(maxPathLength) + 1);
  AnsiToUni16(newName, buffer.data(), maxPathLength + 1);
  return setName(buffer.data());
}

bool NoxFileSpecURL::moveUp() {
  if (folder) {
    if (components.empty()) return false;
    components.pop_back();
    return true;
  }
  if (components.size() < 2) return false;
  // For a file the folder holding it is removed and the file name kept: "a/b/f" becomes "a/f".
  // NoxFileSpec::moveUp drops the name instead.
  components.erase(components.end() - 2);
  return true;
}

bool NoxFileSpecURL::toContainingFolder() {
  if (folder) return true;
  if (components.empty()) return false;
  components.pop_back();
  folder = true;
  return true;
}

// The new folder goes in front of a file name, so "a/f" entering "b" becomes "a/b/f". The create
// flag has no effect, as nothing on disk is touched.
bool NoxFileSpecURL::enterSubfolder(const char16_t* subfolder, bool) {
  std::u16string component = subfolder != nullptr ? std::u16string(subfolder) : std::u16string();
  if (folder || components.empty()) {
    components.push_back(component);
  } else {
    components.insert(components.end() - 1, component);
  }
  return true;
}

bool NoxFileSpecURL::enterSubfolder(const char* subfolder, bool create) {
  return enterSubfolder(MakeWString(subfolder).c_str(), create);
}

bool NoxFileSpecURL::getName(char16_t* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) return false;
  buffer[0] = 0;
  if (!isValid() || folder || components.empty()) return false;
  Core::Uni16CopyN(buffer, components.back().c_str(), capacity);
  return true;
}

bool NoxFileSpecURL::getName(char* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) return false;
  buffer[0] = 0;
  std::vector<char16_t> wide(static_cast<size_t>(capacity));
  bool answer = getName(wide.data(), capacity);
  if (answer) Uni16ToAnsi(wide.data(), buffer, capacity);
  return answer;
}

bool NoxFileSpecURL::getFolderName(char16_t* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) return false;
  buffer[0] = 0;
  if (!isValid()) return false;
  // In a folder URL the last component is the folder, in a file URL the one before it: both "a/b/"
  // and "a/b/f" answer "b".
  size_t needed = folder ? 1 : 2;
  if (components.size() < needed) return false;
  Core::Uni16CopyN(buffer, components[components.size() - needed].c_str(), capacity);
  return true;
}

bool NoxFileSpecURL::getPath(std::u16string& out) {
  out = NarrowToWString(getUrl());
  return true;
}

bool NoxFileSpecURL::getPath(std::string& out) {
  out = getUrl();
  return true;
}

bool NoxFileSpecURL::appendRelativePath(const char* text) {
  std::string path = text != nullptr ? text : "";
  if (!path.empty() && path[0] == '/') return false;
  // The file name must go before appendPathText overwrites the folder flag: "a/f" with "b/c" gives
  // "a/b/c". If the text then fails to decode, the name stays removed.
  toContainingFolder();
  return appendPathText(path);
}

bool NoxFileSpecURL::setFileSpec(const NoxFileSpec& spec) {
  // The walk below strips the spec level by level, so it runs on a copy.
  NoxFileSpec w(spec);
  if (!w.isValid()) {
    clear();
    return false;
  }
  scheme.clear();
  host.host.clear();
  folder = w.isFolder();
  std::vector<std::u16string> reversed;
  std::vector<char16_t> buffer(1024);
  if (!folder) {
    w.getName(buffer.data(), 1024);
    reversed.push_back(buffer.data());
    w.toContainingFolder();
  }
  std::u16string up;
  std::u16string leaf;
  // Collects the names from the leaf up to the root: "/a/b/f" gives f, b, a, which are reversed
  // into the component list at the end. splitPath answers false at "/" and ends the loop; up and
  // leaf are not used otherwise.
  while (NoxFileSpec::splitPath(w.getParentText(), up, leaf)) {
    w.getFolderName(buffer.data(), 1024);
    reversed.push_back(buffer.data());
    w.moveUp();
    // getFolderName asks the disk again and clears the copy if a folder has vanished meanwhile; a
    // partial list would name another place.
    if (!w.isValid()) {
      clear();
      return false;
    }
  }
  // The root "/" is the URL's own "/": it adds no component.
  relative = false;
  components.assign(reversed.rbegin(), reversed.rend());
  return isValid();
}

bool NoxFileSpecURL::toFileSpec(NoxFileSpec& target, bool create) {
  if (!isValid() || relative || components.empty()) {
    target.clear();
    return false;
  }
  if (!target.setUrlRoot(components[0], scheme, host)) {
    target.clear();
    return false;
  }
  // setUrlRoot has used the first component, so the walk starts at 1. The create flag reaches the
  // folders entered on the way, and without it a missing one ends the walk.
  for (size_t i = 1; i < components.size(); ++i) {
    const std::u16string& k = components[i];
    bool last = i + 1 == components.size();
    bool ok;
    if (k == u"..") {
      ok = target.moveUp();
    } else if (!last || folder) {
      ok = target.enterSubfolder(k.c_str(), create);
    } else if (target.hasSubfolder(k.c_str())) {
      // Without a closing slash the disk decides about the last component: in "/a/b/c", c is
      // entered if it is an existing folder and becomes the file name otherwise.
      ok = target.enterSubfolder(k.c_str(), false);
    } else {
      ok = target.setFileName(k.c_str());
    }
    if (!ok) {
      // The target has been moved part of the way by now, so it is cleared rather than left naming
      // a folder in between.
      target.clear();
      return false;
    }
  }
  return true;
}
}  // namespace NimSys
