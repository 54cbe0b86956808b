// The members of GLocalization that deal with string table files: they need the file layer, which
// the tables themselves do not, so they live apart from GLocalization.cpp.
#include "base/locale/GLocalization.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GFileSystem.h"
#include "base/locale/GStringTable.h"
#include "base/path/GPathName.h"
#include "base/stream/GFileOutputStream.h"
#include "base/stream/GTextWriter.h"
#include "base/string/GString.h"
#include "base/text/GTextEscaping.h"

namespace {
GBuffer UpperAscii(const GString& text) {
  GString upper(text);
  upper.ToUpper();
  GBuffer ascii;
  upper.ConvertTo(ascii, GEncoding::GetASCII());
  return ascii;
}

// Texts of one language that share a source encoding go into one file.
struct FileGroup {
  GEncoding* source;
  std::vector<int> ids;
};

// The encoding a group is written in and the name its header gives: 8-bit tables keep their own
// encoding; Unicode, Shift-JIS and texts without a source encoding are written as Unicode.
GEncoding* FileEncoding(GEncoding* source, const char*& name) {
  if (source != nullptr && source->GetKind() == GEncoding::kWinAnsi) {
    name = "WinAnsiEncoding";
    return source;
  }
  if (source != nullptr && source->GetKind() == GEncoding::kMacRoman) {
    name = "MacRomanEncoding";
    return source;
  }
  name = "UnicodeEncoding";
  return GEncoding::GetUnicode();
}

void WriteStringFile(GOutputStream& out, const GString& code, const FileGroup& group, const GStringTable& table) {
  const char* encodingName = nullptr;
  GEncoding* encoding = FileEncoding(group.source, encodingName);
  GTextWriter writer(&out, encoding);
  writer.Write("StringTable ");
  writer.Write(code);
  writer.Write(" ");
  writer.Write(encodingName);
  writer.WriteLineEnd();
  for (int id : group.ids) {
    const GStringTable::Entry* entry = table.Find(id);
    if (entry == nullptr) continue;
    GString quoted(entry->text);
    GQuoteString(quoted);
    writer.Write("\tString\t");
    writer.Write(GString(id));
    writer.Write(",\t");
    writer.Write(quoted);
    writer.WriteLineEnd();
  }
  writer.Write("EndStringTable");
  writer.WriteLineEnd();
}

// The groups of a table, in the order their first text is met; ids sorted within a group.
std::vector<FileGroup> GroupTexts(const GStringTable& table) {
  GTable<int> ids;
  table.GetIds(ids);
  std::vector<FileGroup> groups;
  for (int id : ids) {
    const GStringTable::Entry* entry = table.Find(id);
    if (entry == nullptr) continue;
    GEncoding* source = entry->sourceEncoding.Get();
    // Groups are by the encoding a file is written in: a Unicode and an unnamed source share one.
    const char* name = nullptr;
    GEncoding* written = FileEncoding(source, name);
    auto it = std::find_if(groups.begin(), groups.end(), [&](const FileGroup& g) {
      const char* other = nullptr;
      return FileEncoding(g.source, other) == written;
    });
    if (it == groups.end()) {
      groups.push_back(FileGroup{source, {}});
      it = groups.end() - 1;
    }
    it->ids.push_back(id);
  }
  for (FileGroup& group : groups) std::sort(group.ids.begin(), group.ids.end());
  return groups;
}
}  // namespace

void GLocalization::WriteStringFiles(const GPathName& folder) {
  GCreateFolder(folder);
  GString prefix;
  GetStringFilePrefix(prefix);
  GTable<GString> codes;
  GetTableCodes(codes);
  for (const GString& code : codes) {
    GStringTable* table = GetOrCreateTable(code);
    std::vector<FileGroup> groups = GroupTexts(*table);
    for (size_t i = 0; i < groups.size(); ++i) {
      GString name(prefix);
      name += GString("__StringFile_");
      name += code;
      name += GString("_");
      name += GString(static_cast<int>(i));
      name += GString(".lng");
      GPathName path(folder, name);
      GFileOutputStream out(path, true);
      WriteStringFile(out, code, groups[i], *table);
    }
  }
}

void GLocalization::DumpUsedStrings(const GString&) {
  // NOTE: completed once the preference files and the program paths are merged.
}

bool GLocalization::IsStringFileName(const GPathName& path, const GString& prefix, int lowest, int highest,
                                     int digitCount, const GString& code) {
  if (UpperAscii(path.GetExtension()) != GBuffer("LNG")) return false;
  GBuffer name = UpperAscii(path.GetBaseName());
  GBuffer prefixBytes;
  prefix.ConvertTo(prefixBytes, GEncoding::GetASCII());
  GBuffer codeBytes = UpperAscii(code);
  if (name.Length() < prefixBytes.Length() + codeBytes.Length() + digitCount) return false;
  if (prefixBytes.Length() > 0 &&
      std::memcmp(name.Data(), prefixBytes.Data(), static_cast<size_t>(prefixBytes.Length())) != 0) {
    return false;
  }
  if (!codeBytes.IsEmpty() && name.Find(codeBytes, 0, false) < 0) return false;
  int number = 0;
  for (int i = 0; i < digitCount; ++i) {
    char c = name.Data()[prefixBytes.Length() + i];
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  return number >= lowest && number <= highest;
}
