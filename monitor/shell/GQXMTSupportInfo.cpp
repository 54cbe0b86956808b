/*
 * Builds the support report as plain text, appending to the string the caller passes. GetReport
 * lets the base class write first, then adds the PDF library's section and one section for each of
 * six server processes. Each section is either a heading with its data or a single failure line,
 * so the reader can tell a silent source from one that was not asked.
 */
#include "monitor/shell/GQXMTSupportInfo.h"

#include <string>

#include "base/string/GString.h"
#include "platform/pdflib/CQLibrary.h"
#include "processing/library/PdfLibInformation.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXFIMProxy.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/GQXLPProxy.h"
#include "soap/frame/GQXLogProxy.h"

namespace {
void Append(GString& text, const char* line) {
  text += GString(line);
  GSupportInfo::AppendLineBreak(text);
}

void AppendNumberLine(GString& text, const char* label, int value) {
  text += GString(label);
  text += GString(std::to_string(value).c_str());
  GSupportInfo::AppendLineBreak(text);
}

// A code outside the four known ones gives an empty string, so the report then shows "Build type:
// " with nothing after it.
const char* BuildTypeName(int code) {
  switch (code) {
    case CQL_BUILD_ALPHA:
      return "Alpha";
    case CQL_BUILD_BETA:
      return "Beta";
    case CQL_BUILD_RC:
      return "RC";
    case CQL_BUILD_FINAL:
      return "Final";
    default:
      return "";
  }
}

// One process's section: the heading and its text, or the failure line.
template <class Proxy>
void WriteSection(GString& text, GAutoPtr<Proxy> proxy, const char* name) {
  std::string reported;
  // A null proxy and a call that returns anything but SOAP_OK end in the same failure line. The
  // null test has to come first, since the call goes through the pointer.
  if (proxy.Get() != nullptr && proxy->GetSupportInfo(reported) == SOAP_OK) {
    Append(text, (std::string("### Info from ") + name + ": ####").c_str());
    text += GString::FromUTF8(reported.c_str(), static_cast<int>(reported.size()));
    // Every line of the report ends with a line break, the process's last line too.
    if (reported.empty() || reported.back() != '\n') GSupportInfo::AppendLineBreak(text);
  } else {
    Append(text, (std::string("### Couldn't get support info from ") + name + "!").c_str());
  }
}
}  // namespace

// The shortReport flag reaches the base report only; the library and process sections are written
// in full either way.
void GQXMTSupportInfo::GetReport(GString& text, bool shortReport) {
  GSupportInfo::GetReport(text, shortReport);
  AppendLineBreak(text);
  WriteLibrarySection(text);
  WriteProcessSections(text);
}

// The report is built in a string of its own because GetReport hands its argument to the base
// class; appending the result afterwards keeps what the caller already had in the text.
void GQXMTSupportInfo::WriteReport(GString& text) {
  GString report;
  GetReport(report, false);
  text += report;
}

void GQXMTSupportInfo::WriteLibrarySection(GString& text) {
  PdfLibLibraryInfo info;
  // Any result but 0 is a failure, and the fields of info are then left unread.
  if (PdfLibGetLibraryInfo(info) != 0) {
    Append(text, "Couldn't get support info from Library!");
    return;
  }
  Append(text, "### Info from Library: ####");
  // The numbers below are the library's own, not the product's (the base report's "Version:"):
  // the line names whose they are.
  text += GString("Library: ");
  text += info.mApplicationName;
  AppendLineBreak(text);
  text += GString("Version nr: ");
  text += GString((std::to_string(info.mMajorVersion) + "." + std::to_string(info.mMinorVersion)).c_str());
  AppendLineBreak(text);
  text += GString("Build type: ");
  text += GString(BuildTypeName(info.mBuildType));
  AppendLineBreak(text);
  AppendNumberLine(text, "Release nr: ", info.mReleaseNumber);
  AppendNumberLine(text, "Build nr: ", info.mBuildNumber);
}

void GQXMTSupportInfo::WriteProcessSections(GString& text) {
  GQXCProxyManager* proxies = GetProxyManager();
  // Without a manager there is no proxy to ask, so all six processes get their failure line. The
  // names and their order repeat those of the calls below: change both together.
  if (proxies == nullptr) {
    for (const char* name :
         {"Cleaner", "Engine", "Folder Input Monitor", "Library Process Manager", "Library Processor", "Logger"})
      Append(text, (std::string("### Couldn't get support info from ") + name + "!").c_str());
    return;
  }
  WriteSection(text, proxies->GetCleanerProxy(), "Cleaner");
  WriteSection(text, proxies->GetEngineProxy(), "Engine");
  WriteSection(text, proxies->GetFolderInputMonitorProxy(), "Folder Input Monitor");
  WriteSection(text, proxies->GetLibProcessManagerProxy(), "Library Process Manager");
  // Only the validity checker is asked, however many processors run.
  WriteSection(text, proxies->GetLibProcessorProxy(GBuffer("VC")), "Library Processor");
  WriteSection(text, proxies->GetLoggerProxy(), "Logger");
}
