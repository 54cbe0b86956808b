// The three main views against the whole server: the real watchdog starts the engine and the rest,
// the monitor serves its callbacks, and what the views send goes through the engine and comes back
// by push.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ViewTestSupport.h"
#include "base/file/GSpecialFolders.h"
#include "base/signal/GLibrarySignals.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/NimUIStringTableModel.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/shell/GQXMUMainHotFolderView.h"
#include "monitor/shell/GQXMUMainLogsView.h"
#include "monitor/shell/GQXMUMainProgressView.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTPrefsMgrToolBase.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/prefs/NoxPreferencesBasic.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"
#include "testing/road/QXServerRoadTest.h"

namespace {

// Adds the monitor's side to the server fixture: a test GUI back end, an application, the tools
// and a window. A test calls StartServerAndMonitor, then Build for a view, then StartObserving,
// and waits with Pump because results arrive later by push and not as return values.
class ViewsRoadTest : public qxroad::ServerRoadTest {
 protected:
  void SetUp() override {
    // Comes first because the steps below use the root folder and the watchdog port of the base
    // fixture.
    ServerRoadTest::SetUp();
    NimUITestBackEnd::Install();
    mApplication = std::make_unique<NimUIApplication>();
    mApplication->AppendToTargetChain(mApplication->GetFirstSideChain());
    mApplication->AppendToTargetChain(mApplication->GetSecondSideChain());
    auto* store = new NimSys::NoxPreferencesBasic();
    store->SetFileSpec(NimSys::NoxFileSpec((mRoot + "/Test Prefs").c_str()));
    NimSys::SetUserPreferencesStore(store);
    GSetSpecialFolderPath(11, GPathName(GString::FromUTF8(QX_RESOURCES_DIR)));
    GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
    // Set before the tools are created, so that they work with this fixture's own watchdog.
    SetMonitorWatchdogPort(mWatchdogPort);
    InstallMonitorToolFactories();
    MonitorToolsInit();
    ReserveMonitorPort();
    // Tells TearDown that there are tools to stop and finalize; googletest calls TearDown even
    // when SetUp ends early.
    mStarted = true;
    mWindow = new FakeMainWindow;
    NimUIPaneWindowPane* root = mWindow->GetRootPane();
    // The reference makes the loop fill the array slots themselves; with a plain pointer copy
    // mParents would stay null.
    for (auto*& parent : mParents) parent = new NimUIPaneContaining(root, 0, nullptr);
  }
  void TearDown() override {
    while (NimUIWindowList::CountWindows() > 0) delete NimUIWindowList::GetWindowAt(0);
    if (mStarted) {
      // The server is stopped while its tool still exists, since MonitorToolsFinalize follows.
      if (GetMonitorTools() != nullptr) GetMonitorTools()->mSOAPTool->StopServer();
      MonitorToolsFinalize();
    }
    SetPrefsMgrToolFactory(nullptr);
    SetHotFolderMgrToolFactory(nullptr);
    GVersionInfo::Set(nullptr);
    NimUITestAnswerer::Clear();
    // The application goes before the back end is uninstalled, the reverse of the order in SetUp.
    mApplication.reset();
    NimUITestBackEnd::Uninstall();
    NimSys::SetUserPreferencesStore(nullptr);
    ServerRoadTest::TearDown();
  }

  // Waits until the engine is reported as running, so that a test can send commands right after
  // this call.
  void StartServerAndMonitor() {
    StartServer();
    GQXMTSOAPTool& soap = *GetMonitorTools()->mSOAPTool;
    soap.SetStartupBits(1);
    soap.StartServer();
    ASSERT_TRUE(soap.IsServerStarted());
    ASSERT_TRUE(Pump([] { return GetComponentStatusTool()->IsComponentRunning(GQXMTComponentStatusTool::eEngine); }));
  }
  void Build(GQXMUMainView& view) {
    view.CreateToolRow(mParents[0]);
    view.CreateUpperPane(mParents[1]);
    view.CreateLowerPane(mParents[2]);
  }
  // The limit is in seconds and generous, because real processes have to start and answer. Each
  // round sends one signal and then sleeps 5 ms to leave them time to work.
  static bool Pump(const std::function<bool()>& condition, int seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > until) return false;
      GSendRepeaterSignal();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  std::unique_ptr<NimUIApplication> mApplication;
  FakeMainWindow* mWindow = nullptr;
  // Slot 0 takes the tool row, 1 the upper pane and 2 the lower pane, as Build hands them out.
  NimUIPaneContaining* mParents[3] = {};
  bool mStarted = false;
};

TEST_F(ViewsRoadTest, HotFolderCommandsGoThroughTheEngineAndTheStatusLineSeesTheServer) {
  StartServerAndMonitor();
  // The order matters: First becomes row 0 and Second row 1, which the selection and the checks
  // below rely on.
  AddHotFolder("First");
  AddHotFolder("Second");

  GQXMUMainHotFolderView hotFolders;
  Build(hotFolders);
  hotFolders.StartObserving();
  NimUIStringTableModel* model = hotFolders.GetModel();
  ASSERT_TRUE(Pump([&] { return model->GetSize() == 2; })) << "the engine pushes its hot folders";

  // Disabling goes to the engine as an edit; the row shows it at once.
  hotFolders.GetSelection()->SetSelected(1, true);
  GetMonitorTools()->mCommandStateTool->ExecuteCommand(27);
  // No Pump comes before this check, so it passes only if the row has changed by the time
  // ExecuteCommand returns.
  EXPECT_EQ("Stop", Utf8(model->GetItemText(1, 0)));

  // Removing asks first; the row leaves when the engine reports the hot folder gone.
  NimUITestAnswerer::AnswerWithKey(kNimUIKeyReturn);
  // The return key queued above answers the question that opens during this call, so the two lines
  // must keep their order.
  hotFolders.RunCommand(24, false);
  ASSERT_TRUE(Pump([&] { return model->GetSize() == 1; }));
  // Row 1 was selected, so First must be the one left; column 2 holds the name.
  EXPECT_EQ("First", Utf8(model->GetItemText(0, 2)));
  // This view stops observing before the next one is built into the same three parents.
  hotFolders.StopObserving();

  // The progress view's status line follows the watchdog's report.
  GQXMUMainProgressView progress;
  Build(progress);
  progress.StartObserving();
  // On a time-out the message shows the status text the view had reached.
  ASSERT_TRUE(Pump([&] { return progress.GetLightImageName() == "Statuslightgreen"; }))
      << Utf8(progress.GetStatusText()->GetText());
  EXPECT_EQ("All components are up and running", Utf8(progress.GetStatusText()->GetText()));
  progress.StopObserving();

  // The history view subscribes to the logger while shown and tells when the history is in.
  GQXMUMainLogsView history;
  Build(history);
  history.StartObserving();
  // Only the start of the text is compared, since this test does not fix what follows the bracket.
  ASSERT_TRUE(Pump([&] { return Utf8(history.GetStatusText()->GetText()).find("Ready (") == 0; }))
      << Utf8(history.GetStatusText()->GetText());
  history.StopObserving();
}

}  // namespace
