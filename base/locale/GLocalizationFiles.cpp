// The members of GLocalization that deal with string table files: they need the file layer, which
// the tables themselves do not, so they live apart from GLocalization.cpp.
#include "base/locale/GLocalization.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/error/GThrowHelpers.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFileSystem.h"
#include "base/locale/GLanguageInfo.h"
#include "base/locale/GLanguageRegistry.h"
#include "base/locale/GStringFileLoader.h"
#include "base/locale/GStringTable.h"
#include "base/locale/GStringTableFile.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFile.h"
#include "base/process/GProcess.h"
#include "base/process/GProcessServices.h"
#include "base/process/PPosixProcessServicesImp.h"
#include "base/stream/GFileOutputStream.h"
#include "base/stream/GTextWriter.h"
#include "base/string/GString.h"
#include "base/text/GTextEscaping.h"
#include "base/time/GDateTime.h"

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
// The files of the folder that pass the file-name rule, sorted by name: the order of a listing
// where a later file's texts replace an earlier one's must not depend on the file system.
void ListStringFiles(const GPathName& folder, const GString& prefix, int lowest, int highest, int digitCount,
                     const GString& code, GTable<GPathName>& files) {
  ThrowIfRelativePath(folder);
  if (!GFolderExists(folder)) return;
  GDirectoryIterator it;
  it.Start(folder, GDirectoryIterator::kFiles, 0);
  std::vector<GPathName> found;
  GPathName path;
  while (it.Next(path)) {
    if (GLocalization::IsStringFileName(path, prefix, lowest, highest, digitCount, code)) found.push_back(path);
  }
  std::sort(found.begin(), found.end(), [](const GPathName& a, const GPathName& b) {
    return GStringLess(a.GetInternalString(), b.GetInternalString());
  });
  for (const GPathName& file : found) files.Append(file);
}

bool HasSwitchFile(const GPathName& folder) {
  if (folder.IsEmpty() || !IsExistingFolder(folder)) return false;
  GDirectoryIterator it;
  it.Start(folder, GDirectoryIterator::kFiles, 0);
  GPathName path;
  while (it.Next(path)) {
    GBuffer name = UpperAscii(path.GetLeafName());
    int n = name.Length();
    if (n >= 6 && name.Data()[0] == 'W' && name.Data()[1] == 'C' && std::memcmp(name.Data() + n - 4, ".LNG", 4) == 0) {
      return true;
    }
  }
  return false;
}

int CurrentProcessID() {
  GProcessServices* services = GGetProcessServices();
  if (services != nullptr) return services->GetCurrentProcessID();
  return PPosixProcessServicesImp().GetCurrentProcessID();
}

// The localisation's reader of string files.
class StringFileReader : public GStringFileLoader {
 public:
  int LoadStringFiles(const GPathName& folder, const GString& prefix, int lowest, int highest, int digitCount,
                      const GString& code) override {
    return GLocalization::LoadStringFiles(folder, prefix, lowest, highest, digitCount, code);
  }

  // A file's language comes from the language list, which reads the files it has not met yet.
  void AddFileLanguages(const GPathName& folder, const GString& prefix, int lowest, int highest, int digitCount,
                        GTable<GString>& codes) override {
    if (folder.IsEmpty()) return;
    GTable<GPathName> files;
    ListStringFiles(folder, prefix, lowest, highest, digitCount, GString(), files);
    for (const GPathName& path : files) {
      GString code;
      GLanguageRegistry* registry = GLanguageRegistry::Get();
      if (registry != nullptr) {
        code = registry->FindByPath(path).mLanguageID;
      } else {
        GStringTableFile file(path);
        file.Read();
        code = file.GetLanguage();
      }
      if (!code.IsEmpty() && !codes.Contains(code)) codes.Append(code);
    }
  }
};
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

int GLocalization::LoadStringFiles(const GPathName& folder, const GString& prefix, int lowest, int highest,
                                   int digitCount, const GString& code) {
  if (folder.IsEmpty()) return 0;
  GTable<GPathName> files;
  ListStringFiles(folder, prefix, lowest, highest, digitCount, code, files);
  for (const GPathName& path : files) {
    GStringTableFile file(path);
    file.Read();
  }
  return files.Count();
}

void GLocalization::Initialize(const GPathName& folder, const GString& prefix, int lowest, int highest,
                               int digitCount) {
  SetStringFileLoader(new StringFileReader);
  if (HasSwitchFile(folder)) {
    // The translators' switch: every text of the program and of the switch files at once.
    LoadStringFiles(folder, prefix, lowest, highest, digitCount, GString());
    LoadStringFiles(folder, GString("WC"), lowest, highest, digitCount, GString());
    return;
  }
  SetDeferredStringFiles(folder, prefix, lowest, highest, digitCount);
}

void GLocalization::DumpUsedStrings(const GString& programName) {
  try {
    GPathName program;
    GGetApplicationPath(program);
    if (!program.IsEmpty()) DumpUsedStrings(programName, program.GetParent());
  } catch (...) {
  }
}

void GLocalization::DumpUsedStrings(const GString& programName, const GPathName& programFolder) {
  // Runs as a program ends (from a destructor): nothing may escape.
  try {
    GPathName settingsPath(programFolder, GString("CorvaneStringFiles.prefs"));
    if (!GFileExists(settingsPath)) return;
    GPrefsFile settings(settingsPath, GEncoding::GetUnicode());
    GBuffer group("General");
    GBuffer key("OutputFolder");
    GPathName output(settings.GetValue(group, key));
    if (output.IsEmpty()) {
      output = programFolder;
      settings.SetValue(group, key, output.GetInternalString());
      try {
        settings.Save();
      } catch (const GException&) {
      }
    }
    GDateTime now;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, " UTC_%02d%02d%04d_%02d%02d_%d", now.GetDay(), now.GetMonth(), now.GetYear(),
                  now.GetHour(), now.GetMinute(), CurrentProcessID());
    GString runName("strings from run ");
    runName += programName;
    runName += GString(stamp);
    GPathName dump(output, GString("StringFiles"));
    dump.AppendString(runName);
    WriteStringFiles(dump);
  } catch (...) {
  }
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
