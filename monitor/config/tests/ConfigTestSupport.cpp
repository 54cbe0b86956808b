/*
 * Gives each configuration test a private monitor environment and helpers that act like a user on
 * headless controls. SetUp points the environment at a temporary folder, then starts preferences,
 * widgets, libraries and tools in that order; TearDown closes windows first and removes the folder
 * last. The helpers go through the test implementations behind the controls. Alerts are noted as
 * text in mAlerts, where a test collects them with TakeAlerts.
 */
#include "ConfigTestSupport.h"

#include <cstdlib>

#include "base/file/GSpecialFolders.h"
#include "base/startup/GLibraryStartup.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/tools/GQXMTHotFolderMgrToolBase.h"
#include "monitor/tools/GQXMTPrefsMgrToolBase.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestButtonImps.h"
#include "gui/testing/NimUITestChoiceImps.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "gui/testing/NimUITestTextImps.h"
#include "monitor/config/GQXMULocking.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "monitor/widgets/GauAlertWindow.h"
#include "monitor/widgets/GauStartup.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysConvert.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/prefs/NoxPreferencesBasic.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"
#include "testing/FreePort.h"

std::string Utf8(const std::u16string& text) {
  const GBuffer bytes = WStringToGString(text).ToUTF8();
  // Built from pointer and length, so a zero character inside the text does not cut it short.
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

std::u16string Wide(const std::string& utf8) { return NimSys::NarrowToWString(utf8); }

std::string PathText(const GPathName& path) {
  const GBuffer bytes = path.GetInternalString().ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

GPathName MakePath(const std::string& utf8) { return GPathName(GString::FromUTF8(utf8.c_str())); }

void ConfigTest::SetUp() {
  NimUITestFixture::SetUp();
  mRoot = std::make_unique<TempFolder>("qx-config");
  // The last argument 1 replaces a value inherited from the shell, so the test works in its own
  // folder. Both variables are set before any startup call below.
  setenv("QX_ROOT", mRoot->Path().c_str(), 1);
  setenv("TMPDIR", mRoot->Path().c_str(), 1);
  GClearSpecialFolderPaths();
  auto* store = new NimSys::NoxPreferencesBasic();
  store->SetFileSpec(NimSys::NoxFileSpec(mRoot->File("Test Prefs").c_str()));
  // The store is in place before GauStartup, so startup code that reads preferences meets the
  // test's file and not the user's own.
  NimSys::SetUserPreferencesStore(store);
  GauStartup();
  // A port found free for this run keeps tests from colliding with a running monitor or with each
  // other.
  SetMonitorWatchdogPort(FreePort());
  // The factories must be installed before MonitorToolsInit, further down, creates the tools;
  // TearDown clears the two set for preferences and hot folders after the tools are finalized.
  InstallMonitorToolFactories();
  // The program's resource folder is known before the colour engine looks for its profiles, and
  // definition files carry the version of the program that wrote them.
  GLibraryStartup();
  GSetSpecialFolderPath(11, MakePath(QX_RESOURCES_DIR));
  GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
  MonitorToolsInit();
  NimUITestAnswerer::Clear();
  NimUITestFileBrowserImp::Reset();
}

void ConfigTest::TearDown() {
  // Windows observe the tools and take part in the lock: they go first.
  while (NimUIWindowList::CountWindows() > 0) delete NimUIWindowList::GetWindowAt(0);
  while (CountLockedReceivers() > 0) UnregisterLockedReceiver(GetLockedReceiver(0));
  // The tools end while the version information, libraries and preference store they were started
  // with are still there.
  MonitorToolsFinalize();
  GVersionInfo::Set(nullptr);
  GLibraryShutdown();
  SetPrefsMgrToolFactory(nullptr);
  SetHotFolderMgrToolFactory(nullptr);
  GauShutdown();
  NimSys::SetUserPreferencesStore(nullptr);
  GClearSpecialFolderPaths();
  NimUITestFixture::TearDown();
  unsetenv("QX_ROOT");
  unsetenv("TMPDIR");
  // The folder goes last, after everything that may still hold or write files in it has been shut
  // down.
  mRoot.reset();
}

GQXMTPrefsMgrTool& ConfigTest::Prefs() { return *GetPrefsMgrTool(); }

NimUIPane* ConfigTest::LockedHost() {
  // The window is made on first use, so tests that need no host open none; later calls in the same
  // test return the same root pane, registered with the lock just once.
  if (mHost == nullptr) {
    mHost = new GauWindow(0x0002, NimSys::FourCharCode("host"));
    mHost->SetContentSize(600, 600);
    mHost->Show();
    RegisterLockedReceiver(mHost->GetRootPane());
  }
  return mHost->GetRootPane();
}

void ConfigTest::TypeInto(NimUIPaneDataEntry* field, const std::u16string& text) {
  auto* imp = dynamic_cast<NimUITestDataEntryImp*>(field->GetImp());
  // A failed assertion leaves only this helper, and the calling test runs on with the failure
  // recorded.
  ASSERT_NE(nullptr, imp);
  // Focus before and acceptance after the typing follow the steps of a user who enters a field and
  // leaves it, so code tied to either step runs too.
  field->FocusGained();
  if (text.empty()) {
    // The headless field has no delete key, and a password field refuses a cut.
    imp->SetText(text);
  } else {
    imp->Type(text);
  }
  field->ValueAccepted();
}

void ConfigTest::Choose(NimUIPanePopup* popup, int32_t index) {
  auto* imp = dynamic_cast<NimUITestPopupImp*>(popup->GetImp());
  ASSERT_NE(nullptr, imp);
  // Goes in as a user's choice and not as a SetSelectedIndex call, so the test covers the path
  // that real input takes.
  imp->UserChoose(index);
}

void ConfigTest::Press(NimUIPane* pane) {
  // Buttons, check boxes and radio buttons take the press as their native control would (a
  // disabled one ignores it); other panes are hit directly.
  if (dynamic_cast<NimUITestCheckBoxImp*>(pane->GetImp()) != nullptr ||
      dynamic_cast<NimUITestRadioButtonImp*>(pane->GetImp()) != nullptr ||
      dynamic_cast<NimUITestButtonImp*>(pane->GetImp()) != nullptr) {
    dynamic_cast<NimUITestPaneImp*>(pane->GetImp())->LeftPressed(0);
  } else {
    pane->DoHitAction(NimUIHitRecord{});
  }
}

void ConfigTest::AnswerAlert(uint32_t buttonID) {
  // Call this before the action that raises the alert. The handler stores one entry per window as
  // "title|message", or "not an alert" for another kind of window, so that a wrong dialog shows up
  // in the test's comparison.
  NimUITestAnswerer::AnswerWith([this](NimUIWindow* window) {
    auto* alert = dynamic_cast<GauAlertWindow*>(window);
    mAlerts.push_back(alert == nullptr ? std::string("not an alert")
                                       : Utf8(alert->GetTitle()) + "|" + Utf8(alert->GetMessagePane()->GetText()));
  });
  NimUITestAnswerer::AnswerWithButton(buttonID);
}

std::vector<std::string> ConfigTest::TakeAlerts() {
  // Copies the list and then empties it, so each call yields only the alerts since the one before.
  std::vector<std::string> alerts = mAlerts;
  mAlerts.clear();
  return alerts;
}
