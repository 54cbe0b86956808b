/*
 * Gives each hot folder test a private monitor environment in a temporary root, along with helpers
 * for strings, files and definitions. Start points the environment variables at that root,
 * captures the debug output and brings up the base library, the monitor tools and, if wanted, the
 * PDF library. TearDown takes them down again in reverse order. Much of this state belongs to the
 * process rather than the fixture, so what Start sets has to be reset before the next test.
 * DebugLines keeps the captured lines under a lock, and CleanDefinition creates on disk the
 * folders that its definition names.
 */
#include "HotFolderTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/file/GSpecialFolders.h"
#include "base/startup/GLibraryStartup.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "base/string/GBuffer.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/tools/GQXMTHotFolderMgrToolBase.h"
#include "monitor/tools/GQXMTPrefsMgrToolBase.h"
#include "monitor/tools/GQXMTTools.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/profile/ProfileLibrary.h"
#include "testing/FreePort.h"

std::string Utf8(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

GPathName Path(const std::string& utf8) { return GPathName(GString::FromUTF8(utf8.c_str())); }

std::string Text(const GPathName& path) { return Utf8(path.GetInternalString()); }

// A file that cannot be opened reads as an empty string, so a test that cares about the difference
// has to check for existence itself.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file when the function returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Line ends are cut off so that Count can compare whole lines. The lock allows a line to arrive
// from another thread while the test is counting.
void DebugLines::WriteDebugText(const GString& text) {
  std::lock_guard<std::mutex> hold(mLock);
  std::string line = Utf8(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  mLines.push_back(line);
}

int DebugLines::Count(const std::string& line) const {
  std::lock_guard<std::mutex> hold(mLock);
  int count = 0;
  for (const std::string& each : mLines) count += each == line ? 1 : 0;
  return count;
}

bool DebugLines::Contains(const std::string& text) const {
  std::lock_guard<std::mutex> hold(mLock);
  for (const std::string& each : mLines)
    if (each.find(text) != std::string::npos) return true;
  return false;
}

std::string DebugLines::Dump() const {
  std::lock_guard<std::mutex> hold(mLock);
  std::string text;
  for (const std::string& each : mLines) text += each + "\n";
  return text;
}

void DebugLines::Clear() {
  std::lock_guard<std::mutex> hold(mLock);
  mLines.clear();
}

GQXCDataExtended CleanDefinition(const std::string& base, const std::string& name) {
  GQXCDataExtended d;
  d.SetName(GString::FromUTF8(name.c_str()));
  d.SetActive(true);
  d.SetBaseFolderPath(Path(base));
  std::filesystem::create_directories(base + "/in");
  d.SetInputFolderPath(Path(base + "/in"));
  d.SetPdfProfile(Path(ResourcePdfProfile("Maximum PDF 1.4")));
  d.SetReportOutputFormat(GQXCDataBasic::kReportPDF);
  d.SetPdfReportLayoutPath(Path(std::string(QX_RESOURCES_DIR) + "/Report Templates/Default/ServerReportDefault.prefs"));
  d.SetVouchedPDFSettings(GQXCDataBasic::kKeepDocumentStatusUnchanged);
  d.SetChangePdfProfileToHotFolderPdfProfile(false);
  GQXCColorManagementSettings colour;
  colour.SetObjectType(GQXCColorManagementSettings::kImageOtherObjects);
  // The catalogue's first profile of each colour space, as a new hot folder gets them.
  static const char* const kGeneric[] = {"Generic Corvane Gray.icm", "Generic Corvane RGB.icm",
                                         "Generic Corvane CMYK.icm", "Generic Corvane Lab.icm"};
  // The four profiles repeat for each group of four indexes: index 5 gives 5 % 4 = 1, the RGB
  // profile.
  for (int index = 0; index < GQXCColorManagementSettings::kProfileCount; ++index)
    colour.SetProfileByIndex(index, Path(ResourceIccProfile(kGeneric[index % 4])));
  // The profiles stay set while conversion is off for both object groups, so tests can turn to
  // colour settings without supplying files.
  colour.SetEnabled(false, GQXCColorManagementSettings::kImageData);
  colour.SetEnabled(false, GQXCColorManagementSettings::kOtherData);
  d.SetOverrideGeneralColorSettings(true);
  d.SetColorManagementSettings(colour);
  static const char* const kOutcomes[] = {"success", "error", "failure", "fix", "warning", "nonpdf", "noncritical"};
  static const char* const kLeaves[] = {"out", "reports", "original"};
  // The type number encodes outcome and leaf: type 7 gives 7 / 3 = 2 and 7 % 3 = 1, hence
  // failure/reports. Type 15 would be nonpdf/out and gets neither a path nor a directory.
  for (int32_t type = 0; type <= 20; ++type) {
    if (type == 15) continue;
    const std::string folder = base + "/" + kOutcomes[type / 3] + "/" + kLeaves[type % 3];
    std::filesystem::create_directories(folder);
    d.SetFolderPath(type, Path(folder));
  }
  return d;
}

std::string ResourcePdfProfile(const std::string& name) {
  return std::string(QX_RESOURCES_DIR) + "/PDF Profiles/" + name + ".qxprofile";
}

// Unlike ResourcePdfProfile, this adds no extension, so the name has to include it.
std::string ResourceIccProfile(const std::string& name) { return std::string(QX_RESOURCES_DIR) + "/ICC/" + name; }

void HotFolderToolsTest::Start(bool withLibrary) {
  mRoot = std::make_unique<TempFolder>();
  setenv("QX_ROOT", mRoot->Path().c_str(), 1);
  setenv("TMPDIR", mRoot->Path().c_str(), 1);
  // Clearing comes after the environment is changed, so that folder paths found for an earlier
  // test are not used for this one.
  GClearSpecialFolderPaths();
  SetMonitorWatchdogPort(FreePort());
  // The sink is in place before the tools start, so their first lines are captured as well.
  GQXCDebugOutput::SetSink(&mLines);
  GQXCDebugOutput::SetSwitchLevel(6);
  InstallMonitorToolFactories();
  GQXMTHotFolderEditor::ForgetProcessLists();
  // The program's resource folder is known before the colour engine looks for its profiles.
  ASSERT_TRUE(GLibraryStartup());
  GSetSpecialFolderPath(11, Path(QX_RESOURCES_DIR));
  // Definition files carry the version of the program that wrote them.
  GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
  MonitorToolsInit();
  if (withLibrary) StartLibrary();
}

void HotFolderToolsTest::StartLibrary() {
  // Makes a second call harmless, so a test may start the library late and TearDown may stop it
  // without knowing whether it ran.
  if (mLibrary) return;
  CreateLPInterfaceLayer(GString("monitor"), Path(QX_RESOURCES_DIR), true);
  // The interface exists once the layer has been created, so the order of these two calls matters.
  GetLPInterface()->InitialiseProcessor(Path(Folder("lptemp")), GPathName());
  ProfileLibInitSettings settings;
  settings.mResourceFolder = Path(QX_RESOURCES_DIR);
  ProfileLibInitialize(settings);
  mLibrary = true;
}

void HotFolderToolsTest::StopLibrary() {
  if (!mLibrary) return;
  ProfileLibFinalize();
  DestroyLPInterfaceLayer();
  mLibrary = false;
}

void HotFolderToolsTest::TearDown() {
  StopLibrary();
  MonitorToolsFinalize();
  GVersionInfo::Set(nullptr);
  GLibraryShutdown();
  SetPrefsMgrToolFactory(nullptr);
  SetHotFolderMgrToolFactory(nullptr);
  // The sink is a member of the fixture and must not stay registered after the fixture is
  // destroyed.
  GQXCDebugOutput::SetSink(nullptr);
  GClearSpecialFolderPaths();
  unsetenv("QX_ROOT");
  unsetenv("TMPDIR");
  // The temporary root goes last, after the tools and libraries that work inside it have been shut
  // down.
  mRoot.reset();
}

std::string HotFolderToolsTest::Folder(const std::string& relative) {
  const std::string path = Root() + "/" + relative;
  std::filesystem::create_directories(path);
  return path;
}
