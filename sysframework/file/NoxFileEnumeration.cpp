/*
 * Lists one folder into memory, steps through that list under a pattern and visibility filter, and
 * walks folder trees on top of it. scan() fills entries with full paths; first(), next() and
 * previous() move index over them and ask acceptsEntry() which ones count. first() has to be
 * called before next(), which looks from the entry after index. The folder is read again only when
 * rescanFlag is set, so changes on disk stay unseen until rescan(). The tree walk gives each level
 * its own enumeration.
 */
#include "sysframework/file/NoxFileEnumeration.h"

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/PPosixNoxFileSystem.h"

namespace NimSys {
namespace {
// start is the beginning of the whole text, not of the part being matched, so the look back for a
// backslash also works in recursive calls.
bool IsWildcard(const char16_t* start, const char16_t* at, char16_t which) {
  return *at == which && (at == start || at[-1] != u'\\');
}

bool OnlyStars(const char16_t* start, const char16_t* at) {
  for (; *at != 0; ++at) {
    if (!IsWildcard(start, at, u'*')) return false;
  }
  return true;
}

// A star is resolved by trying the rest against each remaining suffix of the other text. With
// "*.txt" and "a.txt", ".txt" fails at "a.txt" and fits at the next suffix, ".txt".
bool Match(const char16_t* nameStart, const char16_t* name, const char16_t* patternStart, const char16_t* pattern) {
  if (*pattern == 0) return OnlyStars(nameStart, name);
  if (*name == 0) return OnlyStars(patternStart, pattern);
  while (*pattern != 0 && *name != 0) {
    if (IsWildcard(patternStart, pattern, u'?') || IsWildcard(nameStart, name, u'?')) {
      ++pattern;
      ++name;
    } else if (IsWildcard(patternStart, pattern, u'*')) {
      ++pattern;
      if (*pattern == 0) return true;
      for (const char16_t* from = name; *from != 0; ++from) {
        if (Match(nameStart, from, patternStart, pattern)) return true;
      }
      return false;
    } else if (IsWildcard(nameStart, name, u'*')) {
      ++name;
      if (*name == 0) return true;
      for (const char16_t* from = pattern; *from != 0; ++from) {
        if (Match(nameStart, name, patternStart, from)) return true;
      }
      return false;
    } else {
      if (*pattern != *name) return false;
      ++pattern;
      ++name;
    }
  }
  return OnlyStars(patternStart, pattern) && OnlyStars(nameStart, name);
}
}  // namespace

bool matchWildcard(const char16_t* name, const char16_t* pattern) {
  const char16_t* n = name != nullptr ? name : u"";
  const char16_t* p = pattern != nullptr ? pattern : u"";
  return Match(n, n, p, p);
}

NoxFileEnumeration::NoxFileEnumeration(const NoxFileSpec& spec) : folder(spec), index(0) {}

bool NoxFileEnumeration::scan() {
  std::u16string path;
  folder.getPath(path);
  if (!path.empty() && path.back() == u'/') path.pop_back();
  prefix = path + u"/";
  entries.clear();
  // Cleared before the listing can fail, so a failed scan is not repeated until rescan().
  rescanFlag = false;
  std::vector<std::string> names;
  // The root's path is empty too once its slash is cut, so isValid() tells it from a spec that
  // names nothing.
  if (path.empty() && !folder.isValid()) return false;
  if (!PPosixNoxFileSystem::ListFolder(WideToUtf8(prefix), names)) return false;
  for (const auto& name : names) {
    std::u16string wide;
    if (Utf8ToWide(name, wide)) entries.push_back(prefix + wide);
  }
  return !entries.empty();
}

bool NoxFileEnumeration::acceptsEntry(size_t at) {
  // With no filter in force there is no need to build a spec for the entry.
  if (pattern.empty() && includeHidden != 0) return true;
  NoxFileSpec spec(entries[at].c_str());
  return spec.isValid() && accepts(spec);
}

bool NoxFileEnumeration::first() {
  if (rescanFlag && !scan()) return false;
  index = 0;
  if (entries.empty()) return false;
  if (acceptsEntry(0)) return true;
  return next();
}

bool NoxFileEnumeration::next() {
  if (rescanFlag && !scan()) return false;
  for (;;) {
    // At the end index stays on the last entry even if the filter rejected it, so current() is
    // meaningful only after a true answer.
    if (static_cast<size_t>(index) + 1 >= entries.size()) return false;
    ++index;
    if (acceptsEntry(static_cast<size_t>(index))) return true;
  }
}

bool NoxFileEnumeration::previous() {
  if (rescanFlag && !scan()) return false;
  if (index <= 0) return false;
  --index;
  if (pattern.empty() && includeHidden != 0) return true;
  for (int32_t at = index; at >= 0; --at) {
    if (acceptsEntry(static_cast<size_t>(at))) {
      index = at;
      return true;
    }
  }
  return false;
}

NoxFileSpec& NoxFileEnumeration::current() {
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) {
    entry = NoxFileSpec();
    return entry;
  }
  entry.setPath(entries[static_cast<size_t>(index)].c_str());
  return entry;
}

bool NoxFileEnumeration::currentIsLink() {
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return false;
  PPosixNoxFileSystem::Status status;
  return PPosixNoxFileSystem::GetStatus(WideToUtf8(entries[static_cast<size_t>(index)]), false, status) == 0 &&
         status.isLink;
}

bool NoxFileEnumeration::accepts(NoxFileSpec& spec) {
  std::u16string name;
  if (spec.isFolder()) {
    spec.getFolderName(name);
  } else {
    spec.getName(name);
  }
  if (!pattern.empty() && !matchWildcard(name.c_str(), pattern.c_str())) return false;
  if (includeHidden == 0 && !spec.isVisible()) return false;
  return true;
}

bool NoxFolderTree::walk(const NoxFileSpec& folder) {
  NoxFileEnumeration enumeration(folder);
  enumeration.setIncludeHidden(includeHidden);
  if (!enumeration.first()) return false;
  do {
    bool link = enumeration.currentIsLink();
    NoxFileSpec e = enumeration.current();
    if (link || !e.isFolder() || (descendIntoPackages != 1 && e.isPackage())) {
      visitFile(e);
    } else {
      // The inner result is dropped because an empty subfolder answers false, which must not end
      // this level. leaveFolder() follows even when enterFolder() refused.
      if (enterFolder(e)) walk(e);
      leaveFolder(e);
    }
  } while (enumeration.next());
  return true;
}
}  // namespace NimSys
