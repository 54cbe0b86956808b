/*
 * Builds one version text from the product name, the compile time and the version, and frames it
 * in two ways. One goes as a header into a stream the caller owns, the other becomes a whole
 * SupportInfo.log that replaces the one in the given folder.
 */
#include "engine/shared/GQXCSupportInfo.h"

#include "base/string/GString.h"
#include "base/system/GBuildInfo.h"
#include "engine/shared/GQXCDebugDump.h"
#include "engine/shared/GQXCDumpFile.h"
#include "engine/shared/GQXCDumpStream.h"

GString GQXCGetVersionText() {
  GString text("Application: ");
  text += GString(GBuildInfo::ProductName());
  text += GString("\nBuildDate: ");
  // Fixed when this file is compiled, so rebuilding other files leaves the stamp as it was.
  text += GString(__DATE__ " " __TIME__);
  text += GString("\nBuildType: 0\nBuildNumber: 0\nVersion: ");
  text += GString(GBuildInfo::VersionText());
  text += GString(" Build 0");
  return text;
}

void GQXCSetDebugFileLogging(int, const GString&) {}

void GQXCWriteSupportInfoHeader(GQXCDumpStream& out) {
  out << kGQXCDumpRule << "\n"
      << "Support Info\n"
      << kGQXCDumpRule << "\n"
      << GQXCGetVersionText();
}

bool GQXCWriteSupportInfoLog(const GString& folder) {
  GQXCDumpStream out;
  out << kGQXCDumpRule << "\n"
      << "SupportInfo - " << GQXCDumpTimeText() << "\n"
      << kGQXCDumpRule << "\n"
      << GQXCGetVersionText() << "\n";
  return GQXCDumpFile::Replace(folder, "SupportInfo.log", out.GetText());
}
