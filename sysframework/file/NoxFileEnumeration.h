#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sysframework/file/NoxFileSpec.h"

namespace NimSys {
// Matches two 16-bit texts in which either side may hold the wildcards "*" and "?"; a wildcard
// right after a backslash is an ordinary unit. Case matters; "/" is not special.
bool matchWildcard(const char16_t* name, const char16_t* pattern);

// Steps through the entries of a folder, filtered by a pattern and by visibility.
class NoxFileEnumerationBase {
 public:
  NoxFileEnumerationBase() : rescanFlag(true), includeHidden(0) {}
  virtual ~NoxFileEnumerationBase() = default;

  virtual bool first() = 0;
  virtual bool next() = 0;
  virtual bool previous() = 0;
  virtual bool setIncludeHidden(int32_t flag) {
    includeHidden = flag;
    return filterChanged(pattern.c_str());
  }
  virtual bool rescan() {
    rescanFlag = true;
    return first();
  }
  // A hook for owners that cache results.
  virtual bool filterChanged(const char16_t*) { return true; }

  void setPattern(const std::u16string& text) { pattern = text; }
  const std::u16string& getPattern() const { return pattern; }

 protected:
  bool rescanFlag;
  std::u16string pattern;
  int32_t includeHidden;
};

// The entries of one folder as NoxFileSpec values. The names are read once per scan and sorted
// by their bytes, so that the order does not depend on the file system; "." and ".." never
// appear. Names that are not UTF-8 cannot be named by a spec and are left out.
class NoxFileEnumeration : public NoxFileEnumerationBase {
 public:
  explicit NoxFileEnumeration(const NoxFileSpec& folder);

  bool first() override;
  bool next() override;
  bool previous() override;
  virtual bool scan();

  // The current entry; an empty spec when there is none. Valid until the next call.
  NoxFileSpec& current();
  bool accepts(NoxFileSpec& spec);
  // Whether the current entry is itself a symbolic link.
  bool currentIsLink();

 private:
  bool acceptsEntry(size_t index);

  NoxFileSpec folder;
  NoxFileSpec entry;
  int32_t index;
  std::vector<std::u16string> entries;
  std::u16string prefix;
};

// Walks a folder tree depth first: every file goes to visitFile, every folder to enterFolder
// (its contents are walked when that answers true) and then to leaveFolder. A symbolic link is
// never walked through: it is visited as a file, so a link to an ancestor cannot make the walk
// loop or leave the tree.
class NoxFolderTree {
 public:
  NoxFolderTree() : descendIntoPackages(1), includeHidden(0) {}
  virtual ~NoxFolderTree() = default;

  virtual void visitFile(NoxFileSpec& file) = 0;
  virtual bool enterFolder(NoxFileSpec&) { return true; }
  virtual void leaveFolder(NoxFileSpec&) {}

  void setRootFolder(const NoxFileSpec& spec) { rootFolder = spec; }
  bool walk() { return walk(rootFolder); }
  // False when the folder lists no entry.
  bool walk(const NoxFileSpec& folder);

  int32_t descendIntoPackages;
  int32_t includeHidden;

 private:
  NoxFileSpec rootFolder;
};
}  // namespace NimSys
