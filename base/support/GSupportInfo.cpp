#include "base/support/GSupportInfo.h"

#include "base/encoding/GCodePageRegistry.h"
#include "base/encoding/GEncoding.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/process/GProcessServices.h"
#include "base/system/GSystemInfo.h"

namespace {
GSupportInfo* sInstance = nullptr;

// The report's fixed pieces. They are constants rather than process-wide strings freed by an
// instance's destructor, so that no instance can take them away from another.
const char kLineBreak[] = "\n";
const char kBlank[] = " ";
const char kTab[] = "\t";
const char kSlash[] = "/";

void AppendRepeated(GString& text, const char* piece, int count) {
  for (int i = 0; i < count; ++i) text += GString(piece);
}

GString TwoDigits(int value) {
  char digits[3] = {static_cast<char>('0' + (value / 10) % 10), static_cast<char>('0' + value % 10), 0};
  return GString(digits);
}
}  // namespace

GSupportInfo::GSupportInfo() {
  mFoldersWithoutContent.Append(GString(kResourcesFolder));
  mFoldersWithoutContent.Append(GString(kDebugFolder));
}

GSupportInfo::~GSupportInfo() = default;

GSupportInfo* GSupportInfo::GetInstance() { return sInstance; }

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
  text.Clear();
  AppendVersionSection(text);
  if (shortReport) return;
  AppendSystemSection(text);
  AppendProcessSection(text);
  AppendFolderSection(text);
}

void GSupportInfo::AppendVersionSection(GString& text) {
  // PENDING: the lines "Application:", "BuildDate:", "BuildType:", "BuildNumber:", "Version:",
  // "Cryptic name:" and "Productcode:" from GVersionInfo when the version information is merged.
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
  GEncoding* system = GCodePageRegistry::Get().GetSystemEncoding();
  AppendLine(text, "Encoding:", system != nullptr ? GString(system->GetName(), GEncoding::GetASCII()) : GString());

  // With no language the line has no break, so the next label follows on the same line.
  const GTable<GString>& languages = GLocalization::GetInstalledLanguages();
  text += GString("Installed Languages:");
  text += GString(languages.Count());
  for (int i = 0; i < languages.Count(); ++i) {
    text += GString(kBlank);
    text += languages[i];
    text += GString(i + 1 < languages.Count() ? "," : kLineBreak);
  }

  // PENDING: the special folders ("GlobalSystemFolder:" -1 to "DllPath:" -6, "ResourcePath:" 11)
  // and the listings of the module, help, system and user preference folders, when the
  // file-system services are merged.
}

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
  AppendRepeated(text, kBlank, 10 - digits.UnitLength());
  text += digits;
  text += GString(kBlank);
  text += name;
  text += GString(kLineBreak);
}

void GSupportInfo::ListFolder(const GPathName&, int, int, GString&) {
  // PENDING: the folder listing when the directory iteration is merged.
}

void GSupportInfo::WriteFileLine(const GPathName&, int, GString&) {
  // PENDING: the file's modification time and size when the file-system services are merged.
}
