/*
 * Builds and takes down a small running monitor for the editor tests and supplies the gestures
 * they make. SetUp points the environment at a temporary root, starts libraries and tools in
 * dependency order and shows a window; TearDown undoes this, with the folder going last. A test
 * typically makes a definition, wraps it in an editor, fills the window with a pane and then
 * clicks or types into it. The gesture helpers go through the recording back end, so a pane must
 * be laid out before it is clicked.
 */
#include "EditorUiTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "base/file/GSpecialFolders.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GBuffer.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/tools/GQXMTHotFolderMgrToolBase.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTPrefsMgrToolBase.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauStartup.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/profile/ProfileLibrary.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestTextImps.h"
#include "testing/FreePort.h"

namespace editorui {

// The length comes from the buffer, so a zero byte inside the text does not cut it short.
std::string Utf8(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}
std::string Utf8(const std::u16string& text) { return Utf8(WStringToGString(text)); }
std::u16string U16(const std::string& utf8) { return GStringToWString(GString::FromUTF8(utf8.c_str())); }
GPathName Path(const std::string& utf8) { return GPathName(GString::FromUTF8(utf8.c_str())); }

}  // namespace editorui

void EditorUiTest::SetUp() {
  NimUITestFixture::SetUp();
  mRoot = std::make_unique<TempFolder>();
  // The environment is set before the special folder paths are cleared and the library starts, so
  // that both work with the test's root. The last argument replaces a value that is already set.
  setenv("QX_ROOT", mRoot->Path().c_str(), 1);
  setenv("TMPDIR", mRoot->Path().c_str(), 1);
  GClearSpecialFolderPaths();
  SetMonitorWatchdogPort(FreePort());
  // The factories must be in place before MonitorToolsInit creates the tools; TearDown takes them
  // out again.
  InstallMonitorToolFactories();
  GQXMTHotFolderEditor::ForgetProcessLists();
  // On failure this leaves SetUp at once. The test body is then skipped but TearDown still runs,
  // with mWindow still null.
  ASSERT_TRUE(GLibraryStartup());
  GSetSpecialFolderPath(11, Path(QX_RESOURCES_DIR));
  GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
  MonitorToolsInit();
  // The PDF library runs as the monitor starts it, so that the error tool validates.
  CreateLPInterfaceLayer(GString("monitor"), Path(QX_RESOURCES_DIR), true);
  GetLPInterface()->InitialiseProcessor(Path(Folder("lptemp")), GPathName());
  ProfileLibInitSettings settings;
  settings.mResourceFolder = Path(QX_RESOURCES_DIR);
  ProfileLibInitialize(settings);
  GauStartup();
  mWindow = new NimUIWindow(0, NimSys::FourCharCode("edtt"));
  mWindow->SetContentSize(700, 600);
  mWindow->Show();
  mWindow->Select();
  mPaneRoot = mWindow->GetRootPane();
}

void EditorUiTest::TearDown() {
  // The window goes before the editor, so that panes working on the editor are gone first. The
  // editor in turn goes here, while mLog, which is attached to it, still exists.
  delete mWindow;
  mWindow = nullptr;
  mEditor.reset();
  GauShutdown();
  ProfileLibFinalize();
  DestroyLPInterfaceLayer();
  MonitorToolsFinalize();
  GVersionInfo::Set(nullptr);
  GLibraryShutdown();
  SetPrefsMgrToolFactory(nullptr);
  SetHotFolderMgrToolFactory(nullptr);
  GClearSpecialFolderPaths();
  unsetenv("QX_ROOT");
  unsetenv("TMPDIR");
  NimUITestFixture::TearDown();
  mRoot.reset();
}

// Missing parents are created as well, and a folder that already exists is no error.
std::string EditorUiTest::Folder(const std::string& relative) {
  const std::string path = Root() + "/" + relative;
  std::filesystem::create_directories(path);
  return path;
}

GQXCDataExtended EditorUiTest::Definition(const std::string& name) {
  GQXCDataExtended d;
  d.SetName(GString::FromUTF8(name.c_str()));
  d.SetActive(true);
  const std::string base = Folder("hf");
  d.SetBaseFolderPath(Path(base));
  d.SetInputFolderPath(Path(Folder("hf/in")));
  d.SetPdfProfile(Path(std::string(QX_RESOURCES_DIR) + "/PDF Profiles/Maximum PDF 1.4.qxprofile"));
  d.SetReportOutputFormat(GQXCDataBasic::kReportPDF);
  d.SetPdfReportLayoutPath(Path(std::string(QX_RESOURCES_DIR) + "/Report Templates/Default/ServerReportDefault.prefs"));
  d.SetVouchedPDFSettings(GQXCDataBasic::kKeepDocumentStatusUnchanged);
  GQXCColorManagementSettings colour;
  colour.SetObjectType(GQXCColorManagementSettings::kImageOtherObjects);
  static const char* const kGeneric[] = {"Generic Corvane Gray.icm", "Generic Corvane RGB.icm",
                                         "Generic Corvane CMYK.icm", "Generic Corvane Lab.icm"};
  // The four profiles repeat in turn: index 0 and index 4 both get the gray one, index 3 the Lab
  // one.
  for (int index = 0; index < GQXCColorManagementSettings::kProfileCount; ++index) {
    colour.SetProfileByIndex(index, Path(std::string(QX_RESOURCES_DIR) + "/ICC/" + kGeneric[index % 4]));
  }
  colour.SetEnabled(false, GQXCColorManagementSettings::kImageData);
  colour.SetEnabled(false, GQXCColorManagementSettings::kOtherData);
  d.SetOverrideGeneralColorSettings(true);
  d.SetColorManagementSettings(colour);
  static const char* const kOutcomes[] = {"success", "error", "failure", "fix", "warning", "nonpdf", "noncritical"};
  static const char* const kLeaves[] = {"out", "reports", "original"};
  // Each outcome has three consecutive types, one per leaf. Type 7 gives 7 / 3 = 2 and 7 % 3 = 1,
  // hence hf/failure/reports. Type 15, which would be nonpdf/out, gets no folder.
  for (int32_t type = 0; type <= 20; ++type) {
    if (type == 15) continue;
    d.SetFolderPath(type, Path(Folder(std::string("hf/") + kOutcomes[type / 3] + "/" + kLeaves[type % 3])));
  }
  return d;
}

GQXMTHotFolderEditor* EditorUiTest::MakeEditor(const GQXCDataExtended& data) {
  // The fixture owns the editor, so the returned pointer holds until the next MakeEditor or
  // TearDown. The log is attached after construction and sees only later changes.
  mEditor.reset(new GQXMTHotFolderEditor(data, GQXMTHotFolderEditor::TakeSerial()));
  mEditor->GSubject::Attach(&mLog);
  return mEditor.get();
}

GQXMTPrefsMgrTool* EditorUiTest::Prefs() { return dynamic_cast<GQXMTPrefsMgrTool*>(GetMonitorTools()->mPrefsMgrTool); }

namespace editorui {

void ClickOn(NimUIPane* pane) {
  int32_t v = 0;
  int32_t h = 0;
  const NimUIRect& frame = pane->GetFrame();
  // The point is local to the pane, vertical before horizontal: a frame from top 10 to bottom 30
  // gives 10, not 20.
  NimUIClickDriver::LocalToScreen(pane, (frame.bottom - frame.top) / 2.0, (frame.right - frame.left) / 2.0, &v, &h);
  NimUIClickDriver::Click(pane->GetWindow(), v, h);
}

void TypeInto(NimUIPane* field, const std::u16string& characters) {
  if (auto* entry = dynamic_cast<NimUITestDataEntryImp*>(field->GetImp())) {
    // An empty selection at the end makes the typing append: "HF" has length 2, so "2" typed at 2
    // gives "HF2". A pane with neither kind of back end is left alone without a failure.
    const auto end = static_cast<int32_t>(field->GetText().size());
    entry->SetSelection(end, end);
    entry->Type(characters);
  } else if (auto* text = dynamic_cast<NimUITestEditTextImp*>(field->GetImp())) {
    const auto end = static_cast<int32_t>(field->GetText().size());
    text->SetSelection(end, end);
    text->Type(characters);
  }
}

void HitOn(NimUIPane* pane, int32_t item) {
  NimUIHitRecord hit{};
  hit.item = item;
  pane->DoHitAction(hit);
}

}  // namespace editorui

void EditorUiTest::Fill(NimUIPane* pane) {
  auto* box = new NimUIBoxLayout(1, 0, 0);
  box->AddPane(pane, 1, 0, 0);
  // Clicks are aimed by frame, so the layout is run at once instead of waiting for a later pass.
  mPaneRoot->SetLayout(box);
  mPaneRoot->Layout();
}
