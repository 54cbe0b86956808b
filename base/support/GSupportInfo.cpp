/*
 * Builds a plain-text report by appending labelled lines and file listings to a string the caller
 * supplies. GetReport clears that string and runs the sections in a fixed order, and a short
 * report ends after the first. The folder section walks the program, help and preference folders
 * through ListFolder, which calls itself for sub-folders and leaves the line of each file to
 * WriteFileLine and AppendFileLine. The two tables of folder names and extensions steer that walk,
 * so they have to be filled before a report is requested. The installed instance is a single
 * process-wide pointer that SetInstance owns.
 */
#include "base/support/GSupportInfo.h"

#include "base/encoding/GCodePageEncoding.h"
#include "base/encoding/GCodePageRegistry.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFile.h"
#include "base/file/GFileAttributes.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/process/GProcessServices.h"
#include "base/system/GSystemInfo.h"
#include "base/system/GVersionInfo.h"
#include "base/time/GDateTime.h"

namespace {
// Stays null until SetInstance is called, so callers of GetInstance have to expect null.
GSupportInfo* sInstance = nullptr;

// The report's fixed pieces. They are constants rather than process-wide strings freed by an
// instance's destructor, so that no instance can take them away from another.
const char kLineBreak[] = "\n";
const char kBlank[] = " ";
const char kTab[] = "\t";
const char kSlash[] = "/";

// A zero or negative count appends nothing, which AppendFileLine relies on for very long sizes.
void AppendRepeated(GString& text, const char* piece, int count) {
  for (int i = 0; i < count; ++i) text += GString(piece);
}

// Keeps the last two decimal digits and pads with a zero: 5 gives "05" and 123 gives "23".
GString TwoDigits(int value) {
  char digits[3] = {static_cast<char>('0' + (value / 10) % 10), static_cast<char>('0' + value % 10), 0};
  return GString(digits);
}
}  // namespace

// ListFolder compares these names with a folder's leaf name, so they apply at any depth.
GSupportInfo::GSupportInfo() {
  mFoldersWithoutContent.Append(GString(kResourcesFolder));
  mFoldersWithoutContent.Append(GString(kDebugFolder));
}

GSupportInfo::~GSupportInfo() = default;

GSupportInfo* GSupportInfo::GetInstance() { return sInstance; }

// Takes ownership, so the instance must come from new. The new pointer is in place before the old
// object is deleted, and installing the same instance again deletes nothing. Null removes the
// current one.
void GSupportInfo::SetInstance(GSupportInfo* instance) {
  GSupportInfo* old = sInstance;
  sInstance = instance;
  if (old != instance) delete old;
}

void GSupportInfo::AppendLineBreak(GString& text) { text += GString(kLineBreak); }

void GSupportInfo::AppendLine(GString& text, const GString& label, const GString& value) {
  text += label;
  text += GString(kTab);
  text += value;
  text += GString(kLineBreak);
}

void GSupportInfo::GetReport(GString& text, bool shortReport) {
  // The sections only append, so text left from an earlier report has to go first.
  text.Clear();
  AppendVersionSection(text);
  if (shortReport) return;
  AppendSystemSection(text);
  AppendProcessSection(text);
  AppendFolderSection(text);
}

void GSupportInfo::AppendVersionSection(GString& text) {
  // Without version information the section is just the blank line written at the end.
  if (GVersionInfo* version = GVersionInfo::Get()) {
    GString value;
    version->GetApplicationName(value);
    AppendLine(text, "Application:", value);
    version->GetBuildDate(value);
    AppendLine(text, "BuildDate:", value);
    AppendLine(text, "BuildType:", GString(version->GetBuildType()));
    AppendLine(text, "BuildNumber:", GString(version->GetBuildNumber()));
    version->GetVersionText(value);
    AppendLine(text, "Version:", value);
    version->GetCrypticName(value);
    AppendLine(text, "Cryptic name:", value);
    version->GetProductCode(value);
    AppendLine(text, "Productcode:", value);
  }
  AppendLineBreak(text);
}

void GSupportInfo::AppendSystemSection(GString& text) {
  GSystemInfo* info = GSystemInfo::Get();
  if (info == nullptr) return;
  info->WriteProcessorInfo(text);
  info->WriteOSInfo(text);
  info->WriteMemoryInfo(text);
}

void GSupportInfo::AppendProcessSection(GString& text) {
  GProcessServices* services = GGetProcessServices();
  if (services == nullptr) return;
  GTable<GString> names;
  services->ListProcessNames(names, false);
  // Tested before the heading is written, so an empty list leaves no heading behind.
  if (names.IsEmpty()) return;
  // The blank before the last line feed is part of the heading as support tools expect it.
  text += GString("\n*** Running Processes visible for this user: *** \n");
  for (const GString& name : names) {
    text += name;
    AppendLineBreak(text);
  }
  AppendLineBreak(text);
}

void GSupportInfo::AppendFolderSection(GString& text) {
  GString language;
  GGetCurrentLanguageCode(language);
  AppendLine(text, "Language:", language);
  // The character set by the name the system's own tools give it ("UTF-8", "CP1252"): the
  // encoding's internal name is the other system's code-page name.
  char characterSet[32];
  // The size is passed along because the name is written into a fixed array of 32 characters.
  GCodePageEncoding::CharsetName(GCodePageRegistry::Get().GetSystemCodePage(), characterSet, sizeof characterSet);
  AppendLine(text, "Encoding:", GString(characterSet));

  // With no language the line has no break, so the next label follows on the same line.
  const GTable<GString>& languages = GLocalization::GetInstalledLanguages();
  text += GString("Installed Languages:");
  text += GString(languages.Count());
  for (int i = 0; i < languages.Count(); ++i) {
    text += GString(kBlank);
    text += languages[i];
    // A comma follows each language but the last, which gets the line break. Two languages read
    // like "Installed Languages:2 de, en".
    text += GString(i + 1 < languages.Count() ? "," : kLineBreak);
  }

  static const struct {
    const char* label;
    int number;
  } kFolders[] = {
      {"GlobalSystemFolder:", -1}, {"GlobalTempFolder:", -2}, {"GlobalPreferences:", -3}, {"UserPreferences:", -4},
      {"AppPath:", -5},            {"DllPath:", -6},          {"ResourcePath:", 11},
  };
  // The numbers select the folder in GGetSpecialFolderPath, and the order of the table is the
  // order of the lines.
  for (const auto& folder : kFolders) {
    AppendLine(text, folder.label, GGetSpecialFolderPath(folder.number).GetNativePath());
  }

  // The parent of the folder reported above as "DllPath:" is the root for both the module and the
  // help listing.
  GPathName programFolder = GGetSpecialFolderPath(-6).GetParent();
  text += GString("\n*** Start Installed Module Files\n");
  // With a maximum depth of 4, folders four levels down are reduced to a file count and a total
  // size.
  ListFolder(programFolder, 0, 4, text);
  text += GString("*** End Installed Module Files\n");

  // The guides lie in "Help" beside the programs, where the Help menu opens them.
  GPathName helpFolder(programFolder, "Help");
  text += GString("\n*** Start Installed Help Files\n");
  ListFolder(helpFolder, 0, 3, text);
  text += GString("*** End Installed Help Files\n");

  GPathName systemPrefs = GGetSpecialFolderPath(-3);
  // The folder name is added only when the path does not end in it already, so it is not doubled.
  if (systemPrefs.GetLeafName() != GString(kPrefsFolderName)) systemPrefs.AppendString(kPrefsFolderName);
  text += GString("\n*** Start System Prefs Files\n");
  ListFolder(systemPrefs, 0, 5, text);
  text += GString("*** End System Prefs Files\n");

  GPathName userPrefs = GGetSpecialFolderPath(-4);
  GString userPrefsText = userPrefs.GetNativePath();
  // Here the name may occur anywhere in the path, not just as its last part. Find converts the
  // string it searches to Unicode, hence the local copy.
  if (userPrefsText.Find(GString(kPrefsFolderName)) < 0) userPrefs.AppendString(kPrefsFolderName);
  text += GString("\n*** Start User Prefs Files\n");
  // Depth 1 lists the files directly in the folder and gives each sub-folder a summary line.
  ListFolder(userPrefs, 0, 1, text);
  text += GString("*** End User Prefs Files\n");
}

// For 7 March 2024, size 1234 and indent 1, the line is a blank, "07/03/24", a blank, the time,
// two blanks, "      1234", a blank and the name.
void GSupportInfo::AppendFileLine(GString& text, int indent, int day, int month, int year, const GString& time,
                                  int64_t size, const GString& name) {
  AppendRepeated(text, kBlank, indent);
  text += TwoDigits(day);
  text += GString(kSlash);
  text += TwoDigits(month);
  text += GString(kSlash);
  text += TwoDigits(year % 100);
  text += GString(kBlank);
  text += time;
  // Two blanks with an empty field between them.
  text += GString(kBlank);
  text += GString(kBlank);
  GString digits(static_cast<long long>(size));
  // 1234 has four digits and gets six blanks. A size of more than ten digits gets none and pushes
  // the name to the right.
  AppendRepeated(text, kBlank, 10 - digits.UnitLength());
  text += digits;
  text += GString(kBlank);
  text += name;
  text += GString(kLineBreak);
}

// Writes one folder and recurses into its sub-folders. Above the maximum depth it lists the files
// and then the sub-folders, and at the maximum depth it sums the files up on the folder's own
// line.
void GSupportInfo::ListFolder(const GPathName& folder, int depth, int maxDepth, GString& text) {
  // A maximum of 0 reduces such a folder to its summary line when it is the starting folder.
  // Deeper down, depth exceeds 0, so just its name is written.
  if (mFoldersWithoutContent.Contains(folder.GetLeafName())) maxDepth = 0;
  AppendRepeated(text, "-", depth);
  // The starting folder shows its full path. Those below show their leaf name behind one dash per
  // level.
  text += depth == 0 ? folder.GetNativePath() : folder.GetLeafName();
  text += GString(kTab);

  GDirectoryIterator files;
  GPathName entry;
  if (depth == maxDepth) {
    int count = 0;
    int64_t total = 0;
    files.Start(folder, GDirectoryIterator::kFiles, 0);
    while (files.Next(entry)) {
      ++count;
      GFile file(entry);
      int64_t size = file.GetSize();
      // A size of zero or less adds nothing to the total, but the file is still counted.
      if (size > 0) total += size;
    }
    if (count > 0) {
      text += GString(" contains ");
      text += GString(count);
      text += GString(" files, size = ");
      text += GString(static_cast<long long>(total));
    } else {
      text += GString(" contains no files.");
    }
    AppendLineBreak(text);
    return;
  }
  AppendLineBreak(text);
  // Reached with depth above the maximum when a sub-folder is in the table of folders without
  // content, because its maximum was set to 0.
  if (depth > maxDepth) return;
  files.Start(folder, GDirectoryIterator::kFiles, 0);
  while (files.Next(entry)) WriteFileLine(entry, depth + 1, text);
  // A second iterator runs after the files, so a folder's own files stand before the contents of
  // its sub-folders.
  GDirectoryIterator folders;
  folders.Start(folder, GDirectoryIterator::kFolders, 0);
  while (folders.Next(entry)) ListFolder(entry, depth + 1, maxDepth, text);
}

void GSupportInfo::WriteFileLine(const GPathName& file, int indent, GString& text) {
  // The table of extensions starts empty, so no file is skipped until a program adds some. The
  // file count of a summary line does not use this filter.
  if (mExcludedExtensions.Contains(file.GetExtension())) return;
  GDateTime modified;
  GGetModificationTime(file, modified);
  // The time as the file system keeps it, without conversion to the local zone.
  GString time;
  modified.FormatTime(time, true, GString());
  GFile sized(file);
  AppendFileLine(text, indent, modified.GetDay(), modified.GetMonth(), modified.GetYear(), time, sized.GetSize(),
                 file.GetLeafName());
}
