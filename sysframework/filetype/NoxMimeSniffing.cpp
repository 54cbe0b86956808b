/*
 * Answers a file's MIME type as a pointer to static text, or null when neither its name nor its
 * first bytes are known. sniffMimeType asks the extension and the content in the order its caller
 * chose, and the second steps in when the first has no answer. Whichever way "text/xml" comes out,
 * sniffXml then reads further and may narrow it by the namespace of the first tag. The steps share
 * nothing but constant tables, and those that read content open and close the file for themselves.
 */
#include "sysframework/filetype/NoxMimeSniffing.h"

#include <cstring>
#include <string>
#include <vector>

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/NoxFileIO.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/file/NoxFileSpecFunctions.h"

namespace NimSys {
namespace {
constexpr char kTextXml[] = "text/xml";
constexpr char kTextPlain[] = "text/plain";
// Well above the longest signature, which has five bytes. A row longer than this could not match,
// because one read yields no more bytes.
constexpr uint32_t kContentBytes = 100;
constexpr uint32_t kXmlLineCapacity = 512;
// A file without any ">" in its first bytes is no XML worth refining; the search stops there
// instead of reading an endless first line.
constexpr size_t kMaxFirstTag = 64 * 1024;

struct ExtensionRow {
  const char* extension;
  const char* mime;
};
// Rows are compared with a lower-cased extension, so a row with a capital letter or a dot would
// not be found.
const ExtensionRow kExtensions[] = {
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"tiff", "image/tiff"},
    {"tif", "image/tiff"},
    {"bmp", "image/bitmap"},
    {"pict", "image/x-pict"},
    {"psd", "image/photoshop"},
    {"txt", kTextPlain},
    {"rtf", "application/rtf"},
    {"xml", kTextXml},
    {"gif", "image/gif"},
    {"tga", "image/x-targa"},
    {"png", "image/png"},
    {"sgi", "image/x-sgi"},
    {"pntg", "image/x-macpaint"},
    {"sit", "application/x-stuffit"},
    {"sitx", "application/x-stuffit"},
    {"zip", "application/zip"},
    {"ps", "application/postscript"},
    {"pdf", "application/pdf"},
    {"eps", "application/postscript"},
    {"doc", "application/msword"},
    {"dot", "application/msword"},
    {"xls", "application/vnd.ms-excel"},
    {"ppt", "application/vnd.ms-powerpoint"},
    {"qxd", "application/vnd.quark.quarkxpress"},
    {"qxp", "application/vnd.quark.quarkxpress"},
    {"qxt", "application/vnd.quark.quarkxpress"},
    {"indd", "application/vnd.adobe.indesign"},
    {"jdf", "application/vnd.cip4-jdf+xml"},
};

struct SignatureRow {
  const char* bytes;
  size_t length;
  const char* mime;
};
// The first row that fits wins. The length is stored because some signatures contain a zero byte,
// which would end a C string early.
const SignatureRow kSignatures[] = {
    {"BM", 2, "image/bitmap"},
    {"GIF8", 4, "image/gif"},
    {"\x25\x21\x50\x53", 4, "application/postscript"},
    {"\x25\x21\x70\x73", 4, "application/postscript"},
    {"%PDF", 4, "application/pdf"},
    {"\x4D\x4D\x00\x2A", 4, "image/tiff"},
    {"\x49\x49\x2A\x00", 4, "image/tiff"},
    {"\xFF\xD8\xFF\xE0", 4, "image/jpeg"},
    {"<?xml", 5, kTextXml},
    {"  ", 2, "application/postscript"},
};

struct NamespaceRow {
  const char* uri;
  const char* mime;
};
const NamespaceRow kNamespaces[] = {
    {"http://www.CIP4.org/JDFSchema", "application/vnd.cip4-jdf+xml"},
    {"http://www.CIP4.org/JMFSchema", "application/vnd.cip4-jmf+xml"},
};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A text shorter than the prefix fails before a character is compared. What follows the prefix is
// ignored, so a namespace ending in "_1_1" still fits its row.
bool StartsWithIgnoringCase(const std::string& text, size_t at, const char* prefix) {
  size_t length = std::strlen(prefix);
  if (at + length > text.size()) return false;
  for (size_t i = 0; i < length; ++i) {
    if (LowerAscii(text[at + i]) != LowerAscii(prefix[i])) return false;
  }
  return true;
}

size_t SkipBlanks(const std::string& text, size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// The MIME type of the first complete tag's default namespace; null when it names none we know.
const char* MimeOfFirstTag(const std::string& tag) {
  // Only the first "xmlns" counts. In xmlns:jdf="..." a colon follows instead of an equals sign,
  // so a prefixed namespace refines nothing.
  size_t at = tag.find("xmlns");
  if (at == std::string::npos) return nullptr;
  at = SkipBlanks(tag, at + 5);
  if (at >= tag.size() || tag[at] != '=') return nullptr;
  at = SkipBlanks(tag, at + 1);
  if (at >= tag.size() || tag[at] != '"') return nullptr;
  for (const NamespaceRow& row : kNamespaces) {
    if (StartsWithIgnoringCase(tag, at + 1, row.uri)) return row.mime;
  }
  return nullptr;
}
}  // namespace

const char* sniffByExtension(NoxFileSpec& spec) {
  // Zero-filled, so the loop below ends at once if no extension is written.
  char16_t buffer[260] = {0};
  spec.getExtension(buffer, 260);
  std::string extension;
  for (const char16_t* p = buffer; *p != 0; ++p) {
    // The cast below would drop the high bits and turn 0x0170 into 'p', so an extension like this
    // must be refused first.
    if (*p > 0x7F) return nullptr;
    extension += LowerAscii(static_cast<char>(*p));
  }
  for (const ExtensionRow& row : kExtensions) {
    if (extension == row.extension) return row.mime;
  }
  return nullptr;
}

const char* sniffByContent(NoxFileSpec& spec) {
  NoxFileIO file(spec);
  if (!file.open(kNoxRead, kNoxRandomAccess, 0, true)) return nullptr;
  char bytes[kContentBytes];
  uint32_t n = file.read(bytes, kContentBytes);
  file.close();
  for (const SignatureRow& row : kSignatures) {
    // The length is tested first because bytes from n on were not filled by the read: a file
    // holding just "B" must not be compared with "BM".
    if (n >= row.length && std::memcmp(bytes, row.bytes, row.length) == 0) return row.mime;
  }
  return nullptr;
}

// Gathers lines until a complete tag stands after the prolog. With the prolog on line one and a
// tag spread over lines two and three, the text is empty after line one and is examined once line
// three brings the ">". A file that cannot be opened stays "text/xml".
const char* sniffXml(NoxFileSpec& spec) {
  NoxFileIO file(spec);
  if (!file.open(kNoxRead, kNoxRandomAccess, 4096, true)) return kTextXml;
  std::string text;
  bool prolog = false;
  std::vector<char> line(kXmlLineCapacity + 1);
  const char* answer = kTextXml;
  for (;;) {
    int32_t result = file.readLine(line.data(), kXmlLineCapacity, 0);
    // Ends the text even if the read used the whole capacity; the buffer has one extra element for
    // this.
    line[kXmlLineCapacity] = 0;
    text += line.data();
    bool last = result == 2;
    if (text.compare(0, 2, "<?") == 0) prolog = true;
    if (prolog) {
      size_t close = text.find('>');
      if (close == std::string::npos) {
        // The unfinished prolog is dropped but the flag stays set, so the following lines are
        // searched for its end as well.
        text.clear();
      } else {
        prolog = false;
        text.erase(0, close + 1);
        while (!text.empty() && std::strchr(" \t\r\n", text.back()) != nullptr) text.pop_back();
      }
    }
    if (!text.empty() && text.find('>') != std::string::npos) {
      const char* refined = MimeOfFirstTag(text);
      if (refined != nullptr) answer = refined;
      break;
    }
    if (last || text.size() > kMaxFirstTag) break;
  }
  file.close();
  return answer;
}

const char* NoxFileSpecFunctions::sniffMimeType(NoxFileSpec& spec, bool contentFirst) {
  if (!spec.exists() || spec.isFolder()) return nullptr;
  const char* candidate = nullptr;
  // For JPEG bytes in scan.txt this branch answers "image/jpeg", the other one "text/plain".
  if (contentFirst) {
    candidate = sniffByContent(spec);
    if (candidate == nullptr || std::strcmp(candidate, kTextPlain) == 0) {
      const char* byName = sniffByExtension(spec);
      if (byName != nullptr) candidate = byName;
    }
  } else {
    candidate = sniffByExtension(spec);
    if (candidate == nullptr) candidate = sniffByContent(spec);
  }
  // A .jdf file looked up by name already has its final type here, so its content is not read.
  if (candidate != nullptr && std::strcmp(candidate, kTextXml) == 0) return sniffXml(spec);
  return candidate;
}

bool NoxFileSpecFunctions::getTypeAndCreator(NoxFileSpec&, uint32_t& type, uint32_t& creator) {
  // Cleared although the answer is false, so a caller that ignores the result still reads zeros.
  type = 0;
  creator = 0;
  return false;
}
}  // namespace NimSys
