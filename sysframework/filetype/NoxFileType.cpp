/*
 * Keeps a process-wide registry of file types and decides whether a file belongs to one of them.
 * Types are stored by code; the first lookup fills in a built-in table if nothing has been
 * registered by then. A match compares the file's extension and, in mode 2, first the MIME type
 * sniffed from the file. Lookups go through LookUp(), while registering goes through Registry()
 * directly, so that a program's own first registration does not bring in the built-in types.
 */
#include "sysframework/filetype/NoxFileType.h"

#include <algorithm>
#include <map>

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/file/NoxFileSpecFunctions.h"

namespace NimSys {
namespace {
struct FileTypeRegistry {
  std::map<uint32_t, NoxFileType> types;
  // Indexed by the first type code of each type only, to tell whether several types share it.
  std::multimap<uint32_t, NoxFileType> byTypeCode;
  bool builtInConsidered = false;
};

FileTypeRegistry& Registry() {
  static FileTypeRegistry registry;
  return registry;
}

// Keeps the order in which values were added, so front() is the first one. Strings are compared
// exactly: "pdf" and "PDF" would both be kept, although matching treats them alike.
template <class T>
void AddOnce(std::vector<T>& list, const T& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Only A to Z are changed, independent of the locale: 'P' becomes 'p', but an accented capital
// stays and differs from its small form.
char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool EqualIgnoringCase(const std::u16string& a, const std::u16string& b) {
  // The sizes are compared first because std::equal() reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

struct BuiltInRow {
  uint32_t code;
  const char* description;
  std::vector<const char*> extensions;
  std::vector<const char*> mimeTypes;
  uint32_t typeCode;
};

void InstallBuiltInFileTypes() {
  const uint32_t text = FourCharCode("TEXT");
  // A code may be a four-character code or a plain number. Extensions need not be unique: "ill"
  // belongs to both 1062 and 3035, so a file can match more than one type.
  const BuiltInRow rows[] = {
      {FourCharCode("LOG "), "Log File", {"log"}, {"text/plain"}, text},
      {FourCharCode("DGC "), "DGC File", {"dgc"}, {"text/plain"}, text},
      {FourCharCode("DDES"), "DDES File (CAD/CAM)", {"dds", "ddes"}, {"text/plain"}, text},
      {FourCharCode("XML "), "XML File", {"xml"}, {"text/xml"}, text},
      {FourCharCode("CFF2"), "Common File Format (CFF2)", {"cf2", "cff2"}, {"text/plain"}, text},
      {FourCharCode("BAG_"), "Bag File", {"bag"}, {"text/plain"}, text},
      {FourCharCode("PS  "), "PostScript File", {"ps", "Composite"}, {"application/postscript"}, text},
      {FourCharCode("APPL"), "Application", {"app"}, {}, FourCharCode("APPL")},
      {FourCharCode("HPGL"),
       "HP Graphics Languagek",
       {"hpgl"},
       {"application/vnd.hp-hpgl", "vector/x-hpgl", "vector/x-hpgl2"},
       text},
      {FourCharCode("GRID"), "Grid Layout File", {"grid", "txt"}, {"text/plain"}, text},
      {423, "TIFF Image", {"tif", "tiff"}, {"image/tiff"}, FourCharCode("TIFF")},
      {5000, "JPEG Image", {"jpg", "jpeg"}, {"image/jpeg"}, FourCharCode("JPEG")},
      {3044, "PDF Document", {"pdf", "inpdf"}, {}, FourCharCode("PDF ")},
      {461, "HandShake LW Document", {"_LW"}, {}, FourCharCode("LINE")},
      {1062, "Adobe Illustrator Document", {"ill"}, {}, text},
      {3035, "Adobe Illustrator 5 Document", {"ill"}, {}, text},
  };
  for (const BuiltInRow& row : rows) {
    NoxFileType type;
    for (const char* extension : row.extensions) type.addExtension(std::string(extension));
    for (const char* mime : row.mimeTypes) type.addMimeType(mime);
    type.addTypeCode(row.typeCode);
    registerFileType(row.code, type);
    // Comes after registerFileType(), because a description can only be set on a registered code
    // and registering replaces the whole type, description included.
    setFileTypeDescription(row.code, MakeWString(row.description));
  }
}

// A program that registers its own types before the first lookup never gets the built-in ones.
FileTypeRegistry& LookUp() {
  FileTypeRegistry& registry = Registry();
  if (!registry.builtInConsidered) {
    // Set before the table is installed and whether or not it is needed, so the decision is made
    // once. Types registered after the first lookup are added to the built-in ones or replace
    // those with the same code.
    registry.builtInConsidered = true;
    if (registry.types.empty()) InstallBuiltInFileTypes();
  }
  return registry;
}
}  // namespace

void NoxFileType::addTypeCode(uint32_t code) { AddOnce(typeCodes, code); }

void NoxFileType::addCreatorCode(uint32_t code) { AddOnce(creatorCodes, code); }

void NoxFileType::addExtension(const std::u16string& extension) { AddOnce(extensions, extension); }

void NoxFileType::addExtension(const std::string& extension) { AddOnce(extensions, WStringFromString(extension)); }

void NoxFileType::addMimeType(const std::string& mimeType) { AddOnce(mimeTypes, mimeType); }

bool NoxFileType::matches(NoxFileSpec& spec, int32_t mode) const {
  // A type that lists no MIME types, extensions or type codes accepts every file. Creator codes
  // are not counted here. A type with type codes alone is not empty, but with no extension to
  // compare it matches nothing.
  if (mimeTypes.empty() && extensions.empty() && typeCodes.empty()) return true;
  // A sniffed type that is missing or not listed is no refusal; the extension decides then. The
  // built-in PDF type lists no MIME type, so even mode 2 goes by extension there, and "A.PDF"
  // matches through "pdf".
  if (mode == 2 && !mimeTypes.empty()) {
    NoxFileSpecFunctions functions;
    const char* sniffed = functions.sniffMimeType(spec, true);
    if (sniffed != nullptr && std::find(mimeTypes.begin(), mimeTypes.end(), sniffed) != mimeTypes.end()) return true;
  }
  // Filled with zeros, so the text below is empty if getExtension() writes nothing.
  char16_t buffer[255] = {0};
  spec.getExtension(buffer, 255);
  std::u16string extension(buffer);
  if (extension.empty()) return false;
  return std::any_of(extensions.begin(), extensions.end(),
                     [&extension](const std::u16string& own) { return EqualIgnoringCase(own, extension); });
}

void registerFileType(uint32_t code, const NoxFileType& type) {
  FileTypeRegistry& registry = Registry();
  registry.types[code] = type;
  if (!type.typeCodes.empty()) registry.byTypeCode.emplace(type.typeCodes.front(), type);
}

// The pointer leads into the map. Later registrations of other codes leave it valid, registering
// the same code changes what it points to, and clearFileTypeRegistry() makes it dangle. An unknown
// code gives null.
const NoxFileType* findFileType(uint32_t code) {
  FileTypeRegistry& registry = LookUp();
  auto found = registry.types.find(code);
  return found != registry.types.end() ? &found->second : nullptr;
}

// Null stands both for an unknown code and for a type without a description.
const std::u16string* getFileTypeDescription(uint32_t code) {
  const NoxFileType* type = findFileType(code);
  return type != nullptr && !type->description.empty() ? &type->description : nullptr;
}

// An unknown code is ignored. This does not count as a lookup, so built-in types can be described
// only once a lookup has installed them.
void setFileTypeDescription(uint32_t code, const std::u16string& text) {
  auto found = Registry().types.find(code);
  if (found != Registry().types.end()) found->second.description = text;
}

// The result is false both for an unknown code and for a file that does not match; known, which
// may be null, tells the two apart.
bool matchesFileType(NoxFileSpec& spec, uint32_t code, int32_t mode, bool* known) {
  FileTypeRegistry& registry = LookUp();
  auto found = registry.types.find(code);
  if (known != nullptr) *known = found != registry.types.end();
  if (found == registry.types.end()) return false;
  const NoxFileType& type = found->second;
  // In mode 0 a type code shared by several types changes the mode to 1. "TEXT" is shared by many
  // built-in rows, while "PDF " belongs to 3044 alone.
  if (mode == 0 && !type.typeCodes.empty() && registry.byTypeCode.count(type.typeCodes.front()) > 1) {
    return type.matches(spec, 1);
  }
  return type.matches(spec, mode);
}

// An empty list means no restriction and matches every file, with anyKnown left false. Otherwise
// the search ends at the first match, and unknown codes are passed over: for 7 and 3044 with
// "a.pdf", an unregistered 7 fails and 3044 then matches.
bool matchesAnyFileType(NoxFileSpec& spec, const std::vector<uint32_t>& codes, int32_t mode, bool* anyKnown) {
  if (anyKnown != nullptr) *anyKnown = false;
  if (codes.empty()) return true;
  for (uint32_t code : codes) {
    bool known = false;
    bool matched = matchesFileType(spec, code, mode, &known);
    if (known && anyKnown != nullptr) *anyKnown = true;
    if (matched) return true;
  }
  return false;
}

void clearFileTypeRegistry() {
  FileTypeRegistry& registry = Registry();
  registry.types.clear();
  registry.byTypeCode.clear();
  // Lets the next lookup decide afresh, so the built-in types return unless others are registered
  // before it.
  registry.builtInConsidered = false;
}
}  // namespace NimSys
