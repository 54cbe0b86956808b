/*
 * Fills the text and file tables of one language by walking a resource folder. The build functions
 * set up a visitor, give it the root and start the walk; the visitor then decides which subfolders
 * to enter and adds what it finds to the caller's table. Texts come from a small state machine
 * that counts quotes and remembers the previous character.
 */
#include "sysframework/locale/LocalizationTables.h"

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/NoxFileIO.h"

namespace NimSys {
namespace Localization {
namespace {
constexpr char16_t kQuote = u'"';
constexpr char16_t kBackslash = u'\\';
constexpr char kLprojSuffix[] = ".lproj";
constexpr char kStringsSuffix[] = ".strings";
}  // namespace

bool LanguageFolderTree::enterFolder(NoxFileSpec& folder) {
  std::string name;
  folder.getFolderName(name);
  // For "German", the folder "German.lproj" gives position 6 and is entered; "GermanOld.lproj"
  // gives 9 and is not.
  size_t at = name.find(kLprojSuffix);
  return at != std::string::npos && name.compare(0, at, mLanguage) == 0 && at == mLanguage.size();
}

void StringTableBuilder::visitFile(NoxFileSpec& file) {
  if (!file.exists()) return;
  std::u16string extension;
  file.getExtension(extension);
  if (WideToNarrowString(extension) == "strings") readStringsFile(file);
}

void StringTableBuilder::readStringsFile(NoxFileSpec& file) {
  std::string tableName;
  file.getName(tableName);
  size_t suffix = tableName.rfind(kStringsSuffix);
  // The size includes the terminating zero, hence the minus one: "Menu.strings" becomes "Menu".
  if (suffix != std::string::npos) tableName.erase(suffix, sizeof kStringsSuffix - 1);

  NoxFileIO io(file);
  if (!io.open(kNoxRead, kNoxRandomAccess, 4096, true)) return;
  io.readByteOrderMark();
  int32_t quotes = 0;
  char16_t previous = 0;
  std::u16string token;
  std::string key;
  unsigned char bytes[2];
  // A text's quote count: 1 inside a key, 2 between key and value, 3 inside a value.
  while (io.read(bytes, 2) == 2) {
    // Bytes 00 41 in big-endian order and 41 00 otherwise both give 0x0041.
    char16_t unit = io.getByteOrder() == 1 ? static_cast<char16_t>(bytes[0] << 8 | bytes[1])
                                           : static_cast<char16_t>(bytes[1] << 8 | bytes[0]);
    bool inside = quotes == 1 || quotes == 3;
    // In "a" = "b" the second quote stores a as the key, the third opens the value, and the fourth
    // writes the pair and resets the count. A pair cut off by the end of the file is therefore
    // never stored, and a repeated key takes its last value.
    if (unit == kQuote) {
      if (previous == kBackslash) {
        token += kBackslash;
        token += kQuote;
      } else if (++quotes == 2) {
        key = WideToNarrowString(token);
        token.clear();
      } else if (quotes == 4) {
        (*mTable)[std::make_pair(tableName, key)] = token;
        token.clear();
        key.clear();
        quotes = 0;
      }
      // Now a quote, no longer a backslash, so a quote directly after an escaped one closes the
      // text.
      previous = unit;
    } else if (unit == kBackslash) {
      // Held back, not added: the next character decides what the backslash means.
      previous = unit;
    } else if (inside && previous == kBackslash) {
      if (unit == u'n') {
        token += u'\n';
      } else if (unit == u'r') {
        token += u'\r';
      } else if (unit == u't') {
        token += u'\t';
      } else {
        // An unknown escape such as \q keeps both characters.
        token += kBackslash;
        token += unit;
      }
      previous = 0;
    } else if (inside) {
      token += unit;
      previous = unit;
    } else {
      previous = unit;
    }
  }
  io.close();
}

void FileSpecTableBuilder::visitFile(NoxFileSpec& file) {
  if (!file.exists()) return;
  char name[260];
  if (!file.getName(name, sizeof name)) return;
  (*mTable)[name] = file;
}

void buildStringTables(StringTable& table, const NoxFileSpec& folder, const std::string& language) {
  // The builder keeps a pointer to the table, which must outlive the walk.
  StringTableBuilder builder(table, language);
  builder.setRootFolder(folder);
  builder.walk();
}

void buildFileSpecTable(FileSpecTable& table, const NoxFileSpec& folder, const std::string& language) {
  FileSpecTableBuilder builder(table, language);
  builder.setRootFolder(folder);
  builder.walk();
}
}  // namespace Localization
}  // namespace NimSys
