#include "server/GQXCSupportInfo.h"

#include "base/debug/GQXCDebugStream.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "base/support/GSupportInfo.h"
#include "base/system/GBuildInfo.h"
#include "base/system/GVersionInfo.h"
#include "server/GQXCDebugDump.h"
#include "server/GQXCDumpFile.h"
#include "server/GQXCDumpStream.h"

GString GQXCGetVersionText() {
  GString name(GBuildInfo::ProductName());
  GString date(GBuildInfo::BuildDate());
  int buildType = GBuildInfo::BuildType();
  int buildNumber = GBuildInfo::BuildNumber();
  GString version;
  GVersionInfo::GetBuildVersionText(version);
  // A process without a version record (a test program) still says what build it is.
  if (const GVersionInfo* info = GVersionInfo::Get()) {
    info->GetFullName(name);
    info->GetBuildDate(date);
    buildType = info->GetBuildType();
    buildNumber = info->GetBuildNumber();
    info->GetVersionText(version);
  }
  GString text("Application: ");
  text += name;
  text += GString("\nBuildDate: ");
  text += date;
  text += GString("\nBuildType: ");
  text += GString(buildType);
  text += GString("\nBuildNumber: ");
  text += GString(buildNumber);
  text += GString("\nVersion: ");
  text += version;
  return text;
}

void GQXCSetDebugFileLogging(int triState, const GString& path) {
  GQXCDebugStream& stream = GQXCDebugStream::Get();
  if (triState == 2) {
    if ((stream.GetSinks() & GQXCDebugStream::kSinkFile) == 0) {
      // Attaches the stream's buffer when it had none; the first path chooses the file's encoding.
      stream.SetSinkFile(true);
      stream.SetFilePath(GPathName(path));
    }
    // A dump asked for with logging on wants everything.
    stream.SetConfiguredLevel(GQXCDebugStream::kMaxLevel);
  } else if (triState == 0) {
    // With no sink left the stream drops its buffer and writes nothing more.
    stream.SetSinkFile(false);
  }
}

void GQXCWriteSupportInfoHeader(GQXCDumpStream& out) {
  out << kGQXCDumpRule << "\n"
      << "Support Info\n"
      << kGQXCDumpRule << "\n"
      << GQXCGetVersionText();
}

bool GQXCWriteSupportInfoLog(const GString& folder) {
  GQXCDumpStream out;
  GString report;
  if (GSupportInfo* info = GSupportInfo::GetInstance())
    info->GetReport(report, false);
  else
    report = GQXCGetVersionText();
  out << kGQXCDumpRule << "\n"
      << "SupportInfo - " << GQXCDumpTimeText() << "\n"
      << kGQXCDumpRule << "\n"
      << report << "\n";
  return GQXCDumpFile::Replace(folder, "SupportInfo.log", out.GetText());
}
