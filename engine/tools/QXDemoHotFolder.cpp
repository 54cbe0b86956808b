/*
 * Builds a complete hot folder definition for a trial run and hands it to an engine on the same
 * machine. The definition is filled field by field while its input and outcome folders are created
 * on disk, so those exist before the engine is told of them. The number of a folder type carries
 * both the outcome and the kind of folder, and the path for a type is derived from it.
 */
#include "engine/tools/QXDemoHotFolder.h"

#include <filesystem>
#include <vector>

#include "GQXCSoapH.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataBasic.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"

namespace {

GPathName Path(const std::string& utf8) { return GPathName(GString::FromUTF8(utf8.c_str())); }

}  // namespace

const char* QXDemoOutcomeName(int folderType) {
  static const char* const kNames[] = {"success", "error", "failure", "fix", "warning", "nonpdf", "noncritical"};
  // Three consecutive types share an outcome: 7 / 3 = 2 gives "failure". The range test keeps the
  // index within the seven names; a type outside 0 to 20 yields an empty text.
  return folderType >= 0 && folderType <= 20 ? kNames[folderType / 3] : "";
}

GQXCDataExtended QXDemoHotFolder(const std::string& name, const std::string& base, const std::string& resources) {
  GQXCDataExtended d;
  d.SetName(GString::FromUTF8(name.c_str()));
  d.SetActive(true);
  d.SetPriority(1);
  // Makes missing parents too and accepts a folder that is already there, so a second run over the
  // same base works; a real failure throws std::filesystem::filesystem_error.
  std::filesystem::create_directories(base + "/in");
  d.SetInputFolderPath(Path(base + "/in"));
  d.SetPdfProfile(Path(resources + "/PDF Profiles/Maximum PDF 1.4.qxprofile"));
  d.SetVouchedPDFSettings(GQXCDataBasic::kKeepDocumentStatusUnchanged);
  d.SetReportOutputFormat(GQXCDataBasic::kReportPDF | GQXCDataBasic::kReportXML);
  d.SetPdfReportLayoutPath(Path(resources + "/Report Templates/Default/ServerReportDefault.prefs"));
  // No colour conversion: the hot folder needs no ICC profile.
  GQXCColorManagementSettings colour;
  colour.SetObjectType(GQXCColorManagementSettings::kAllObjectsSame);
  colour.SetEnabled(false, GQXCColorManagementSettings::kImageData);
  colour.SetEnabled(false, GQXCColorManagementSettings::kOtherData);
  d.SetOverrideGeneralColorSettings(true);
  d.SetColorManagementSettings(colour);
  // Every outcome in folders of its own (by default warnings follow success, failures errors).
  d.SetWarningFixFoldersBehavior(GQXCDataExtended::kWarningFixUseCustom);
  d.SetErrorFoldersBehavior(GQXCDataExtended::kErrorUseCustom);
  static const char* const kLeaves[] = {"out", "reports", "original"};
  for (int32_t type = 0; type <= 20; ++type) {
    if (type == 15) continue;  // the input folder
    // Type 13 becomes base/warning/reports: 13 / 3 = 4 picks the outcome, 13 % 3 = 1 the leaf.
    const std::string folder = base + "/" + QXDemoOutcomeName(type) + "/" + kLeaves[type % 3];
    std::filesystem::create_directories(folder);
    d.SetFolderPath(type, Path(folder));
  }
  return d;
}

// The call takes a list, so the definition travels as its single element. The error text is
// written only when the call fails and is left as it was on success.
bool QXAddHotFolderThroughEngine(int enginePort, const GQXCDataExtended& definition, std::string& error) {
  std::vector<GQXCSoap::GQXCgSoapDataExtended> wire(1);
  DataExtendedToSoap(definition, wire[0]);
  GQXEProxy proxy;
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", enginePort));
  // Positive gSOAP timeouts count seconds, so a silent engine cannot hold the caller for ever.
  proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 10;
  int unused = 0;
  if (proxy.AddHotFolders(wire, unused) == SOAP_OK) return true;
  error = reinterpret_cast<const char*>(GQXCSoapText::FaultText(&proxy).ToUTF8().CStr());
  return false;
}
