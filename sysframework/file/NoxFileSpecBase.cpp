/*
 * Builds the name, extension and text-buffer operations on virtual methods that a derived class
 * supplies. The extension edits share one path: currentName reads the name through the 16-bit
 * getName, splitName cuts it where needed, applyOverflow joins an added extension within
 * maxPathLength, and setName stores the result. They fail without a change when that getter fails,
 * as it does in NoxFileSpec for a folder. The string getters call the buffer forms with buffers
 * sized from maxPathLength.
 */
#include "sysframework/file/NoxFileSpecBase.h"

#include <cstring>
#include <vector>

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/core/NimSysText.h"

namespace NimSys {
namespace {
// 8-bit texts may need up to four bytes for one 16-bit unit.
int32_t NarrowCapacity(int32_t units) { return 4 * units + 1; }

std::u16string Wide(const char16_t* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }
}  // namespace

// "a.tar.gz" gives "a.tar" and "gz", ".profile" an empty base and "profile". hasDot tells "a."
// from "a", which both have an empty extension.
void NoxFileSpecBase::splitName(const std::u16string& name, std::u16string& base, std::u16string& extension,
                                bool& hasDot) {
  size_t dot = name.rfind(u'.');
  hasDot = dot != std::u16string::npos;
  if (!hasDot) {
    base = name;
    extension.clear();
    return;
  }
  base = name.substr(0, dot);
  extension = name.substr(dot + 1);
}

bool NoxFileSpecBase::currentName(std::u16string& name, bool& truncated) {
  std::vector<char16_t> buffer(static_cast<size_t>(maxPathLength) + 1);
  if (!getName(buffer.data(), maxPathLength + 1)) return false;
  name = buffer.data();
  // A name that just reaches the limit counts as truncated too, because a longer one cut to fit
  // would look the same.
  truncated = name.size() >= static_cast<size_t>(maxPathLength);
  return true;
}

// Joins the parts into result and answers true only if nothing had to be cut. With a limit of 10,
// "document" and "html" make 13 units, an excess of 3: shortening the base gives "docum.html",
// shortening the extension "document.h", and the default mode "document". The caller's base and
// extension are shortened in place.
bool NoxFileSpecBase::applyOverflow(std::u16string& base, std::u16string& extension, bool withDot,
                                    int32_t overflowMode, std::u16string& result) {
  auto build = [&] {
    result = base;
    if (withDot) {
      result += u'.';
      result += extension;
    }
  };
  build();
  if (result.size() <= static_cast<size_t>(maxPathLength)) return true;
  size_t excess = result.size() - static_cast<size_t>(maxPathLength);
  switch (overflowMode) {
    case kNoxOverflowShortenBase:
      base.resize(base.size() > excess ? base.size() - excess : 0);
      build();
      break;
    case kNoxOverflowShortenExtension:
      extension.resize(extension.size() > excess ? extension.size() - excess : 0);
      // When the cut uses up the whole extension, its dot goes too; build captures withDot by
      // reference and so sees the change.
      withDot = withDot && !extension.empty();
      build();
      break;
    default:
      result = base;
      break;
  }
  return false;
}

bool NoxFileSpecBase::replaceExtension(const char16_t* extension, bool force, int32_t overflowMode) {
  std::u16string name;
  bool truncated = false;
  if (!currentName(name, truncated)) return false;
  std::u16string base;
  std::u16string old;
  bool hasDot;
  splitName(name, base, old, hasDot);
  if (!hasDot && !force) return false;
  std::u16string newExtension = Wide(extension);
  std::u16string result;
  bool fitted = applyOverflow(base, newExtension, true, overflowMode, result);
  // The name is stored even when it had to be shortened, so a false answer does not mean that it
  // is unchanged. An empty extension leaves the dot: "a.txt" becomes "a.".
  setName(result.c_str());
  return fitted && !truncated;
}

bool NoxFileSpecBase::replaceExtension(const char* extension, bool force, int32_t overflowMode) {
  return replaceExtension(MakeWString(extension).c_str(), force, overflowMode);
}

bool NoxFileSpecBase::appendExtension(const char16_t* extension, int32_t overflowMode) {
  std::u16string name;
  bool truncated = false;
  if (!currentName(name, truncated)) return false;
  std::u16string newExtension = Wide(extension);
  std::u16string result;
  bool fitted = applyOverflow(name, newExtension, true, overflowMode, result);
  return setName(result.c_str()) && fitted;
}

bool NoxFileSpecBase::appendExtension(const char* extension, int32_t overflowMode) {
  return appendExtension(MakeWString(extension).c_str(), overflowMode);
}

bool NoxFileSpecBase::appendExtension2(const char* extension, int32_t overflowMode) {
  return appendExtension(extension, overflowMode);
}

bool NoxFileSpecBase::getExtension(char16_t* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) return false;
  buffer[0] = 0;
  std::u16string name;
  bool truncated = false;
  if (!currentName(name, truncated)) return false;
  std::u16string base;
  std::u16string extension;
  bool hasDot;
  splitName(name, base, extension, hasDot);
  Core::Uni16CopyN(buffer, extension.c_str(), capacity);
  // The base is measured too, although only the extension is copied: "report.txt" with a capacity
  // of 4 answers false, as "report" has 6 units.
  return extension.size() < static_cast<size_t>(capacity) && base.size() < static_cast<size_t>(capacity);
}

bool NoxFileSpecBase::getExtension(std::u16string& out) {
  std::vector<char16_t> buffer(static_cast<size_t>(maxPathLength));
  bool answer = getExtension(buffer.data(), maxPathLength);
  // With maxPathLength 0 the vector has no element to read; the call above has then refused the
  // capacity.
  out = buffer.empty() ? std::u16string() : std::u16string(buffer.data());
  return answer;
}

bool NoxFileSpecBase::removeExtension() {
  std::u16string name;
  bool truncated = false;
  if (!currentName(name, truncated)) return false;
  std::u16string base;
  std::u16string extension;
  bool hasDot;
  splitName(name, base, extension, hasDot);
  // A base that fills the limit may itself be a cut name, so it is not written back.
  if (base.size() >= static_cast<size_t>(maxPathLength)) return false;
  setName(base.c_str());
  return true;
}

bool NoxFileSpecBase::insertBeforeExtension(const char16_t* text) {
  std::u16string name;
  bool truncated = false;
  if (!currentName(name, truncated)) return false;
  std::u16string base;
  std::u16string extension;
  bool hasDot;
  splitName(name, base, extension, hasDot);
  std::u16string inserted = base + Wide(text);
  // A name without extension gets no trailing ".".
  if (!hasDot) return setName(inserted.c_str());
  setName(inserted.c_str());
  // appendExtension reads the stored name back, so the new base must be set first: "a.txt" with
  // "-1" goes through "a-1" to "a-1.txt". An excess is cut from the end of the base, so the
  // inserted text goes first: with a limit of 10, "abcdef.txt" ends up as it was and the answer is
  // false.
  return appendExtension(extension.c_str(), kNoxOverflowShortenBase);
}

bool NoxFileSpecBase::enterSiblingFolder(const char16_t* name, bool create) {
  // A failed moveUp stops here; a failed enterSubfolder does not undo the move.
  return moveUp() && enterSubfolder(name, create);
}

bool NoxFileSpecBase::enterSiblingFolder(const char* name, bool create) {
  return moveUp() && enterSubfolder(name, create);
}

bool NoxFileSpecBase::getName(std::u16string& out) {
  out.clear();
  if (!isValid()) return false;
  std::vector<char16_t> buffer(static_cast<size_t>(maxPathLength) + 1);
  // The buffer starts zeroed and is one unit longer than the capacity passed on, so the text read
  // from it is terminated even if the getter fails.
  bool answer = getName(buffer.data(), maxPathLength);
  out = buffer.data();
  return answer;
}

bool NoxFileSpecBase::getName(std::string& out) {
  out.clear();
  if (!isValid()) return false;
  std::vector<char> buffer(static_cast<size_t>(NarrowCapacity(maxPathLength)));
  bool answer = getName(buffer.data(), static_cast<int32_t>(buffer.size()));
  out = buffer.data();
  return answer;
}

bool NoxFileSpecBase::getFolderName(std::u16string& out) {
  out.clear();
  if (!isValid()) return false;
  std::vector<char16_t> buffer(static_cast<size_t>(maxPathLength) + 1);
  bool answer = getFolderName(buffer.data(), maxPathLength);
  out = buffer.data();
  return answer;
}

bool NoxFileSpecBase::getFolderName(std::string& out) {
  out.clear();
  if (!isValid()) return false;
  std::vector<char> buffer(static_cast<size_t>(NarrowCapacity(maxPathLength)));
  bool answer = getFolderName(buffer.data(), static_cast<int32_t>(buffer.size()));
  out = buffer.data();
  return answer;
}

bool NoxFileSpecBase::getFolderName(char* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) return false;
  buffer[0] = 0;
  std::vector<char16_t> wide(static_cast<size_t>(capacity));
  bool answer = getFolderName(wide.data(), capacity);
  if (answer) Uni16ToAnsi(wide.data(), buffer, capacity);
  return answer;
}

bool NoxFileSpecBase::getPath(char* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) return false;
  std::string path;
  getPath(path);
  // The terminator needs room as well: a path of 10 bytes takes a capacity of 11. The answer tells
  // only whether the path fits, so an empty path gives true.
  if (path.size() >= static_cast<size_t>(capacity)) {
    buffer[0] = 0;
    return false;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

bool NoxFileSpecBase::getPath(char16_t* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) return false;
  std::u16string path;
  getPath(path);
  if (path.size() >= static_cast<size_t>(capacity)) {
    buffer[0] = 0;
    return false;
  }
  // This copy takes no capacity and relies on the check above.
  Core::Uni16Copy(buffer, path.c_str());
  return true;
}
}  // namespace NimSys
