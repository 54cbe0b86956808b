// Build-time generator of the encoding tables: writes a C++ source with the byte tables of
// Windows-1252 and Mac OS Roman (from glibc's iconv), the Adobe Glyph List and its preferred names
// (from Debian's aglfn package) and the glyph substitutes (from glibc's transliteration sources).
// Usage: GenEncodingData <out.cpp> <glyphlist.txt> <aglfn.txt> <translit dir>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "GenEncodingData: %s\n", what.c_str());
  std::exit(1);
}

// Byte to BMP code point through iconv; 0 where the charset has no character.
std::vector<unsigned> ByteTable(const char* charset) {
  iconv_t cd = iconv_open("UTF-16LE", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) Fail(std::string("iconv has no ") + charset);
  std::vector<unsigned> table(256, 0);
  for (int b = 1; b < 256; ++b) {
    char in = static_cast<char>(b);
    unsigned char outBytes[8];
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(outBytes);
    size_t inLeft = 1;
    size_t outLeft = sizeof outBytes;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) continue;
    if (sizeof outBytes - outLeft == 2) table[b] = outBytes[0] | (outBytes[1] << 8);
  }
  iconv_close(cd);
  return table;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read " + path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::stringstream stream(s);
  std::string part;
  while (std::getline(stream, part, sep)) parts.push_back(part);
  return parts;
}

// "<U00B5>" to 0xB5; -1 when the text is not exactly one <Uxxxx> of the BMP.
long OneCodePoint(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
  if (text.size() < 7 || text.compare(0, 2, "<U") != 0 || text.back() != '>' || text.find('>') != text.size() - 1) return -1;
  long value = std::strtol(text.substr(2, text.size() - 3).c_str(), nullptr, 16);
  return value > 0 && value <= 0xFFFF ? value : -1;
}

void WriteTable(FILE* out, const char* name, const std::vector<unsigned>& table) {
  std::fprintf(out, "const char16_t %s[256] = {\n", name);
  for (int b = 0; b < 256; ++b) std::fprintf(out, "%s0x%04X,%s", b % 8 == 0 ? "    " : " ", table[b], b % 8 == 7 ? "\n" : "");
  std::fprintf(out, "};\n\n");
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) Fail("usage: GenEncodingData <out.cpp> <glyphlist.txt> <aglfn.txt> <translit dir>");

  std::vector<std::pair<std::string, unsigned>> glyphs;
  std::set<unsigned> named;
  for (const std::string& line : Lines(argv[2])) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = Split(line, ';');
    if (fields.size() != 2 || fields[1].find(' ') != std::string::npos) continue;  // sequences
    unsigned code = static_cast<unsigned>(std::strtoul(fields[1].c_str(), nullptr, 16));
    glyphs.emplace_back(fields[0], code);
    named.insert(code);
  }
  if (glyphs.size() < 4000) Fail("the glyph list looks incomplete");

  std::map<unsigned, std::string> preferred;
  for (const std::string& line : Lines(argv[3])) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = Split(line, ';');
    if (fields.size() < 2) continue;
    unsigned code = static_cast<unsigned>(std::strtoul(fields[0].c_str(), nullptr, 16));
    if (named.count(code) != 0) preferred.emplace(code, fields[1]);
  }
  for (const auto& g : glyphs) preferred.emplace(g.second, g.first);  // first name in list order

  // Compatibility, presentation and typographic variants whose plain form also has a glyph name.
  std::map<unsigned, unsigned> substitutes;
  const char* sources[] = {"translit_compat", "translit_neutral", "translit_font",
                           "translit_narrow", "translit_small",   "translit_wide"};
  for (const char* source : sources) {
    for (const std::string& line : Lines(std::string(argv[4]) + "/" + source)) {
      if (line.compare(0, 2, "<U") != 0) continue;
      size_t space = line.find_first_of(" \t");
      if (space == std::string::npos) continue;
      long from = OneCodePoint(line.substr(0, space));
      if (from < 0 || named.count(static_cast<unsigned>(from)) == 0 || substitutes.count(from) != 0) continue;
      std::string rest = line.substr(space);
      size_t comment = rest.find('%');
      if (comment != std::string::npos) rest.erase(comment);
      for (const std::string& choice : Split(rest, ';')) {
        long to = OneCodePoint(choice);
        if (to > 0 && to != from && named.count(static_cast<unsigned>(to)) != 0) {
          substitutes.emplace(static_cast<unsigned>(from), static_cast<unsigned>(to));
          break;
        }
      }
    }
  }

  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) Fail(std::string("cannot write ") + argv[1]);
  std::fprintf(out, "// Generated by GenEncodingData at build time. Do not edit.\n");
  std::fprintf(out, "#include \"base/encoding/GEncodingData.h\"\n\n");
  WriteTable(out, "kGWindows1252Table", ByteTable("CP1252"));
  WriteTable(out, "kGMacOSRomanTable", ByteTable("MACINTOSH"));
  std::fprintf(out, "const GGlyphNamePair kGAdobeGlyphList[] = {\n");
  for (const auto& g : glyphs) std::fprintf(out, "    {\"%s\", 0x%04X},\n", g.first.c_str(), g.second);
  std::fprintf(out, "};\nconst int kGAdobeGlyphListCount = %zu;\n\n", glyphs.size());
  std::fprintf(out, "const GGlyphNamePair kGPreferredGlyphNames[] = {\n");
  for (const auto& p : preferred) std::fprintf(out, "    {\"%s\", 0x%04X},\n", p.second.c_str(), p.first);
  std::fprintf(out, "};\nconst int kGPreferredGlyphNameCount = %zu;\n\n", preferred.size());
  std::fprintf(out, "const char16_t kGGlyphSubstitutes[][2] = {\n");
  for (const auto& s : substitutes) std::fprintf(out, "    {0x%04X, 0x%04X},\n", s.first, s.second);
  std::fprintf(out, "};\nconst int kGGlyphSubstituteCount = %zu;\n", substitutes.size());
  std::fclose(out);
  return 0;
}
