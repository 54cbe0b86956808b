#pragma once

#include <map>
#include <string>
#include <utility>

#include "sysframework/file/NoxFileEnumeration.h"
#include "sysframework/file/NoxFileSpec.h"

// The per-language tables of the localisation service, filled from a resource folder: the
// ".strings" files and the files directly in it and in the folders of the language (the
// language's name followed by ".lproj").
namespace NimSys {
namespace Localization {
// (table name, key) to the text.
using StringTable = std::map<std::pair<std::string, std::string>, std::u16string>;
// File name to the file.
using FileSpecTable = std::map<std::string, NoxFileSpec>;

// Descends only into the folders of its language: the part of the folder's name before its
// first ".lproj" must equal the language's name byte for byte (German.lproj.old counts).
class LanguageFolderTree : public NoxFolderTree {
 public:
  explicit LanguageFolderTree(const std::string& language) : mLanguage(language) {}
  bool enterFolder(NoxFileSpec& folder) override;
  void leaveFolder(NoxFileSpec&) override {}

 protected:
  std::string mLanguage;
};

class StringTableBuilder : public LanguageFolderTree {
 public:
  StringTableBuilder(StringTable& table, const std::string& language) : LanguageFolderTree(language), mTable(&table) {}
  // Files whose extension is "strings" exactly.
  void visitFile(NoxFileSpec& file) override;
  // UTF-16 in the byte order of its mark (little-endian without one): "key" = "value"; pairs of
  // double-quoted texts, everything outside the quotes ignored; \n, \r and \t inside them, and
  // \" keeps its backslash. A file that cannot be opened is skipped.
  void readStringsFile(NoxFileSpec& file);

 private:
  StringTable* mTable;
};

class FileSpecTableBuilder : public LanguageFolderTree {
 public:
  FileSpecTableBuilder(FileSpecTable& table, const std::string& language) : LanguageFolderTree(language), mTable(&table) {}
  // A later file of the same name replaces an earlier one.
  void visitFile(NoxFileSpec& file) override;

 private:
  FileSpecTable* mTable;
};

void buildStringTables(StringTable& table, const NoxFileSpec& folder, const std::string& language);
void buildFileSpecTable(FileSpecTable& table, const NoxFileSpec& folder, const std::string& language);
}  // namespace Localization
}  // namespace NimSys
