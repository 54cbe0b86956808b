#include "HotFolderTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/file/GSpecialFolders.h"
#include "base/string/GBuffer.h"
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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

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

void DebugLines::Clear() {
  std::lock_guard<std::mutex> hold(mLock);
  mLines.clear();
}

std::string ResourcePdfProfile(const std::string& name) {
  return std::string(QX_RESOURCES_DIR) + "/PDF Profiles/" + name + ".qxprofile";
}

std::string ResourceIccProfile(const std::string& name) { return std::string(QX_RESOURCES_DIR) + "/ICC/" + name; }

void HotFolderToolsTest::Start(bool withLibrary) {
  mRoot = std::make_unique<TempFolder>();
  setenv("QX_ROOT", mRoot->Path().c_str(), 1);
  setenv("TMPDIR", mRoot->Path().c_str(), 1);
  GClearSpecialFolderPaths();
  SetMonitorWatchdogPort(FreePort());
  GQXCDebugOutput::SetSink(&mLines);
  GQXCDebugOutput::SetSwitchLevel(6);
  InstallMonitorToolFactories();
  GQXMTHotFolderEditor::ForgetProcessLists();
  MonitorToolsInit();
  GSetSpecialFolderPath(11, Path(QX_RESOURCES_DIR));
  if (withLibrary) StartLibrary();
}

void HotFolderToolsTest::StartLibrary() {
  if (mLibrary) return;
  CreateLPInterfaceLayer(GString("monitor"), Path(QX_RESOURCES_DIR), true);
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
  SetPrefsMgrToolFactory(nullptr);
  SetHotFolderMgrToolFactory(nullptr);
  GQXCDebugOutput::SetSink(nullptr);
  GClearSpecialFolderPaths();
  unsetenv("QX_ROOT");
  unsetenv("TMPDIR");
  mRoot.reset();
}

std::string HotFolderToolsTest::Folder(const std::string& relative) {
  const std::string path = Root() + "/" + relative;
  std::filesystem::create_directories(path);
  return path;
}
