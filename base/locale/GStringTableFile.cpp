/*
 * Parses a string table file word by word and stores its texts in the table of each block's
 * language. Read loops over the blocks: the header sets language, encoding and table, then entries
 * follow until a token that HandleOtherToken turns down ends the block. mLanguage, mEncoding,
 * mTable and mNextId carry the block's state from the header to AddString, so a header must be
 * read before its entries. Derived readers can override the virtual steps to change the symbols,
 * languages, directives or destination of the texts.
 */
#include "base/locale/GStringTableFile.h"

#include "base/encoding/GEncoding.h"
#include "base/locale/GLocalization.h"
#include "base/locale/GStringTable.h"
#include "base/stream/GByteSource.h"
#include "base/stream/GFileInputStream.h"
#include "base/text/GTextReader.h"

namespace {
// Files are read through one large buffer: string files are read whole, at start-up.
constexpr int kFileBufferSize = GByteSource::kLargeChunkSize;

bool Is(const GString& token, const char* word) { return GStringEqual(token, GString(word)); }

// The token's characters as UTF-16 units, for looking at single characters.
GBuffer Units(const GString& token) {
  GBuffer units;
  token.ConvertTo(units, GEncoding::GetUnicode());
  return units;
}

bool BeginsWith(const GBuffer& units, char16_t a, char16_t b) {
  return units.WideLength() >= 2 && units.WideAt(0) == a && units.WideAt(1) == b;
}

// The decimal number the token begins with ("2401," gives 2401); 0 without digits.
int LeadingNumber(const GBuffer& units) {
  int value = 0;
  for (int i = 0; i < units.WideLength(); ++i) {
    char16_t c = units.WideAt(i);
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c - u'0');
  }
  return value;
}

void DiscardRestOfLine(GTextReader& reader) {
  GString rest;
  reader.ReadLine(rest);
}
}  // namespace

GStringTableFile::GStringTableFile(const GPathName& path) : mPath(path), mTable(nullptr), mNextId(0) {}

GStringTableFile::~GStringTableFile() = default;

void GStringTableFile::Read() {
  GFileInputStream input(mPath);
  GByteSource source(&input, kFileBufferSize);
  GTextReader reader(&source, nullptr);
  Read(reader);
}

void GStringTableFile::Read(GTextReader& reader) {
  // Clearing first keeps a second Read from adding the symbols twice; defining them here instead
  // of in the constructor lets an override of DefineSymbols take effect.
  mSymbols.RemoveAll();
  DefineSymbols();
  BeginRead();
  GString token;
  bool haveToken = reader.ReadWord(token);
  while (haveToken) {
    if (!Is(token, "StringTable")) {
      haveToken = reader.ReadWord(token);
      continue;
    }
    ReadBlockHeader(reader);
    // A block that ends at the next "StringTable" hands that token back to the top level, so the
    // next block is read even without its predecessor's "EndStringTable".
    token = ReadBlock(reader);
    haveToken = !token.IsEmpty();
    // The token that ended the block is dropped unless it opens another one: after
    // "EndStringTable" the next word is fetched, while an empty token means the text has ended.
    if (haveToken && !Is(token, "StringTable")) haveToken = reader.ReadWord(token);
  }
  EndRead();
}

bool GStringTableFile::IsDefined(const GString& symbol) const { return mSymbols.Contains(symbol); }

void GStringTableFile::DefineSymbols() { mSymbols.Append(GString("WIN")); }

GString GStringTableFile::NormalizeLanguage(const GString& token) {
  static const struct {
    const char* name;
    const char* code;
  } kLanguages[] = {
      {"English", "enUS"}, {"French", "frFR"}, {"German", "deDE"}, {"Spanish", "esES"}, {"\"Neutral\"", "Neutral"},
  };
  for (const auto& language : kLanguages) {
    if (Is(token, language.name)) return GString(language.code);
  }
  // Codes pass through unchanged, so a "deDE" header written by WriteStringFiles leads back to the
  // "deDE" table.
  return token;
}

bool GStringTableFile::HandleOtherToken(const GString& token, GTextReader& reader) {
  GBuffer units = Units(token);
  if (BeginsWith(units, u'/', u'/')) {
    DiscardRestOfLine(reader);
    return true;
  }
  if (BeginsWith(units, u'/', u'*')) {
    SkipComment(token, reader);
    return true;
  }
  if (units.WideLength() > 0 && units.WideAt(0) == u'#') {
    if (Is(token, "#ifdef") || Is(token, "#ifndef") || Is(token, "#endif")) return HandleConditional(token, reader);
    return HandleUnknownDirective(token, reader);
  }
  // "EndStringTable", "StringTable" and unexpected words arrive here, and false makes ReadBlock
  // return them to the top level.
  return false;
}

bool GStringTableFile::HandleUnknownDirective(const GString&, GTextReader&) { return false; }

bool GStringTableFile::HandleConditional(const GString& token, GTextReader& reader) {
  if (Is(token, "#endif")) {
    // This closes a section that was loaded; SkipSection consumes the "#endif" of a skipped one
    // itself.
    DiscardRestOfLine(reader);
    return true;
  }
  reader.SkipBlanks(false);
  GString symbol;
  reader.ReadUntil(GString(" \t\r\n"), symbol);
  // The section loads when both sides agree. With only "WIN" defined, "#ifdef WIN" compares true
  // with true and "#ifndef MAC" false with false, so both load; "#ifndef WIN" compares true with
  // false and is skipped.
  bool load = IsDefined(symbol) == Is(token, "#ifdef");
  DiscardRestOfLine(reader);
  if (!load) SkipSection(reader);
  return true;
}

// Empty hooks for derived readers, called once around all blocks; EndRead is not reached when
// reading throws.
void GStringTableFile::BeginRead() {}

void GStringTableFile::EndRead() {}

void GStringTableFile::BeginTable() { mTable = GLocalization::GetOrCreateTable(mLanguage); }

void GStringTableFile::AddString(int id, const GString& text) {
  // The table is null when an override of BeginTable does not call this class's version; the text
  // is then ignored.
  if (mTable != nullptr) mTable->Set(id, text, mEncoding.Get());
}

void GStringTableFile::ReadBlockHeader(GTextReader& reader) {
  GString language;
  GString encodingName;
  GString blanks(" \t\r\n");
  reader.SkipBlanks(false);
  reader.ReadUntil(blanks, language);
  reader.SkipBlanks(false);
  reader.ReadUntil(blanks, encodingName);
  GBuffer name;
  encodingName.ConvertTo(name, GEncoding::GetASCII());
  GEncoding* encoding = GLocalization::GetEncodingByName(name.CStr());
  mEncoding.Set(encoding);
  // An unknown name makes the reader detect the encoding afresh, which in mid-file finds no
  // byte-order mark and so gives the system's code page.
  if (encoding == nullptr) {
    reader.SetEncoding(nullptr);
  } else {
    reader.ChangeEncoding(encoding);
  }
  DiscardRestOfLine(reader);
  mLanguage = NormalizeLanguage(language);
  // Numbering restarts with each block, so a "Next," ahead of any number gives id 1.
  mNextId = 0;
  BeginTable();
}

GString GStringTableFile::ReadBlock(GTextReader& reader) {
  GString token;
  while (reader.ReadWord(token)) {
    if (Is(token, "String")) {
      ReadEntry(reader);
    } else if (!HandleOtherToken(token, reader)) {
      return token;
    }
  }
  return GString();
}

void GStringTableFile::ReadEntry(GTextReader& reader) {
  GString idToken;
  if (!reader.ReadWord(idToken)) return;
  // mNextId holds the id of the latest entry, not the one to come: after "2401," a "Next," gives
  // 2402.
  mNextId = Is(idToken, "Next,") ? mNextId + 1 : LeadingNumber(Units(idToken));
  GString text;
  reader.SkipBlanks(false);
  GString piece;
  // A long text may be split into quoted pieces on successive lines, which are joined without a
  // separator. Whatever follows a piece on its line, such as a comment, is dropped, and the first
  // line that does not go on with a quote ends the text.
  while (reader.ReadQuotedToken(piece)) {
    text += piece;
    DiscardRestOfLine(reader);
    reader.SkipBlanks(false);
  }
  AddString(mNextId, text);
}

void GStringTableFile::SkipComment(const GString& token, GTextReader& reader) {
  // The opening token itself may close the comment ("/*note*/").
  GString current = token;
  int from = 2;
  for (;;) {
    const GBuffer& bytes = current.GetText();
    int width = reader.GetCharWidth();
    int chars = bytes.Length() / width;
    for (int i = from; i + 1 < chars; ++i) {
      char16_t a = width == 2 ? bytes.WideAt(i) : static_cast<char16_t>(bytes.ByteAt(i));
      char16_t b = width == 2 ? bytes.WideAt(i + 1) : static_cast<char16_t>(bytes.ByteAt(i + 1));
      if (a == u'*' && b == u'/') {
        // What follows the comment's end in the same token is read again.
        reader.Unread((chars - i - 2) * width);
        return;
      }
    }
    if (!reader.ReadWord(current)) return;
    from = 0;
  }
}

void GStringTableFile::SkipSection(GTextReader& reader) {
  // The directive that led here counts as the first open section. A nested "#ifdef" raises the
  // depth to 2, its "#endif" lowers it to 1, and the outer "#endif" ends the skipping at 0; the
  // end of the text ends it too.
  int depth = 1;
  GString line;
  while (depth > 0 && reader.ReadLine(line)) {
    GBuffer units = Units(line);
    int n = units.WideLength();
    int start = 0;
    while (start < n && (units.WideAt(start) == u' ' || units.WideAt(start) == u'\t')) ++start;
    int end = start;
    while (end < n && units.WideAt(end) != u' ' && units.WideAt(end) != u'\t') ++end;
    // Only the first word of a line is compared, so an "#endif" inside a skipped text or behind
    // other words does not close the section.
    GString first = GString::FromUnits(reinterpret_cast<const char16_t*>(units.Data()) + start, end - start);
    if (Is(first, "#ifdef") || Is(first, "#ifndef")) {
      ++depth;
    } else if (Is(first, "#endif")) {
      --depth;
    }
  }
}
