/*
 * Carries the monitor from start-up to quit. The constructor works through the start-up steps in
 * order and, when one throws, calls the same ShutDown the destructor uses. Quitting may take two
 * rounds: CanQuit asks the SOAP tool to stop the server and refuses for now, then Receive, woken
 * by the repeater signal, quits again once the server is down. mWaitingForServerStop ties the two
 * rounds together.
 */
#include "monitor/shell/GQXMUApplication.h"

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GString.h"
#include "base/support/GSupportInfo.h"
#include "common/init/GQXCCommonLayer.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowList.h"
#include "monitor/shell/GQXMTSupportInfo.h"
#include "monitor/shell/GQXMUMain.h"
#include "monitor/shell/GQXMUMainWindow.h"
#include "monitor/shell/GQXMUMenuBar.h"
#include "monitor/shell/GQXMUQuitWatchdog.h"
#include "monitor/shell/GQXMUShellHooks.h"
#include "monitor/shell/GQXMUShellParts.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauStartup.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "sysframework/core/NimSysAssert.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/locale/Localization.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"

namespace {
// The framework's assertions are the framework's business: the monitor ignores them rather than
// stopping a user's work over one.
class GNilAssertListener : public NimSys::AssertListener {
 public:
  void OnAssert(const char*, const char*, int) override {}
};

// The framework is handed this listener's address, so it has static storage instead of living
// inside the application object.
GNilAssertListener& NilAssertListener() {
  static GNilAssertListener listener;
  return listener;
}

void Debug(const char* text) {
  GString line(text);
  line += GString("\n");
  GQXCDebugOutput::Write(line);
}

GPathName Under(int folder, const char* name) { return GPathName(GGetSpecialFolderPath(folder), GString(name)); }
}  // namespace

GQXMUApplication::GQXMUApplication() {
  try {
    // Each bit is set before its step's work, so a step that throws half way still counts as begun
    // when ShutDown runs.
    BeginStep(eSpecialFolders);
    // These paths are worked out now from folders 11 and 35; changing either of those later would
    // not move them.
    GSetSpecialFolderPath(17, Under(11, "PDF Profiles"));
    GSetSpecialFolderPath(19, Under(11, "Action Lists"));
    GSetSpecialFolderPath(18, Under(35, "PDF Profiles"));
    GSetSpecialFolderPath(20, Under(35, "Action Lists"));
    GSetSpecialFolderPath(26, GPathName(GPathName(Under(11, "Report Templates"), GString("Default")),
                                        GString("ServerReportDefault.prefs")));

    Debug("    About init");
    BeginStep(eAboutLayer);
    if (GetShellHooks().startAboutLayer) GetShellHooks().startAboutLayer();
    BeginStep(eLibraryIdler);
    SetLibraryIdler(new LibraryIdler());
    BeginStep(eSupportInfo);
    GSupportInfo::SetInstance(new GQXMTSupportInfo());
    BeginStep(eCommonLayer);
    GQXCInitCommonLayer(kQXCCreateServerFolders | kQXCCreateUserFolder);

    Debug("    RidAZ init stuff");
    BeginStep(eFrameworkBasics);
    NimSys::CreateUserPreferencesStore();
    const GString morrigal = Under(11, "Morrigal").GetNativePath();
    NimSys::Localization::pushResourceFolder(NimSys::NoxFileSpec(GStringToWString(morrigal).c_str()));
    NimSys::SetAssertListener(&NilAssertListener());

    Debug("    RidAZ support init");
    BeginStep(eWidgetLayer);
    GauStartup();

    GQXMUMain::InitializeApplication(*this);

    // With a splash hook the log check is handed over as the work to do behind the splash; without
    // one it is called directly.
    if (GetShellHooks().showSplashWhile)
      GetShellHooks().showSplashWhile([] { CheckLogBackup(); });
    else
      CheckLogBackup();

    Debug("    QX library init");
    BeginStep(ePdfLibrary);
    InitPdfLibrary();
    Debug("    mutator library init");
    BeginStep(eProfileLibrary);
    InitProfileLibrary();

    // This relies on the monitor tools existing by now.
    GetMonitorTools()->mSOAPTool->SetStartupBits(1);
    BeginStep(eChangeUserObserver);
    CheckWatchdogAtStart();
    mStarted = true;
    Debug("GQXMUMain::InitializeApplication done ");
  } catch (...) {
    Debug("UI application Initialized failed");
    // The destructor does not run for an object whose construction failed: undo here what began.
    ShutDown();
    throw;
  }
}

GQXMUApplication::~GQXMUApplication() { ShutDown(); }

// Runs after a complete start and after a failed one. The windows go first, while the tools and
// the menu bar still exist; the loop ends because a deleted window leaves the list.
void GQXMUApplication::ShutDown() {
  if (mWaitingForServerStop) {
    Unsubscribe(kRepeaterSignal);
    mWaitingForServerStop = false;
  }
  while (NimUIWindowList::CountWindows() > 0) delete NimUIWindowList::GetWindowAt(0);
  mStarted = false;
  SetMenuBarSecurity(nullptr);
  GQXMUMain::FinalizeApplication(*this);
  UnsubscribeAll();
  mMenuBar.reset();
}

// With mSteps at binary 101, ending step 100 returns true and leaves 001; a second call returns
// false, so no step is undone twice.
bool GQXMUApplication::EndStep(Step step) {
  const bool set = (mSteps & step) != 0;
  mSteps &= ~static_cast<uint32_t>(step);
  return set;
}

// Takes ownership of the bar and deletes the one held before.
void GQXMUApplication::SetMenuBar(NimUIMenuBar* bar) { mMenuBar.reset(bar); }

void GQXMUApplication::DeleteMenuBar() { mMenuBar.reset(); }

bool GQXMUApplication::CanQuit() {
  GQXMTTools* tools = GetMonitorTools();
  GQXMTSOAPTool* soap = tools != nullptr ? tools->mSOAPTool : nullptr;
  // While a stop is already pending this whole block is skipped and the answer is simply no, so a
  // repeated quit neither asks again nor sends a second stop.
  if (soap != nullptr && soap->IsServerStarted() && !mWaitingForServerStop) {
    GQXMTComponentStatusTool* status = GetComponentStatusTool();
    if (status != nullptr && status->IsComponentRunning(GQXMTComponentStatusTool::eWatchDog) &&
        !QuitWatchdogFlow(nullptr, mUnattended ? GQXMUQuitWatchdog::eAtSessionEnd : GQXMUQuitWatchdog::eAtExit)) {
      // The user went back from the question: the monitor stays as it was.
      return false;
    }
    // A termination request that came while the question stood has already begun the stop.
    if (mWaitingForServerStop) return false;
    // Flag and subscription are in place before the stop is requested; when StopServer returns
    // false both are taken back and the quit goes ahead at once.
    mWaitingForServerStop = true;
    Subscribe(kRepeaterSignal);
    // The server may have stopped meanwhile (the watchdog went): nothing is left to wait for.
    if (!soap->StopServer()) {
      Unsubscribe(kRepeaterSignal);
      mWaitingForServerStop = false;
    }
  }
  return !mWaitingForServerStop;
}

bool GQXMUApplication::QuitUnattended() {
  // The flag stays set for the rest of the run, so the later Quit from Receive counts as
  // unattended too.
  mUnattended = true;
  return Quit();
}

void GQXMUApplication::Receive(int number, GEmptyMessage&) {
  if (number != kRepeaterSignal || !mWaitingForServerStop) return;
  GQXMTTools* tools = GetMonitorTools();
  // Tools that are already gone count as a stopped server.
  if (tools != nullptr && tools->mSOAPTool->IsServerStarted()) return;
  Unsubscribe(kRepeaterSignal);
  // CanQuit refuses while this flag is set, so it must be cleared before quitting again.
  mWaitingForServerStop = false;
  Quit();
}

bool GQXMUApplication::ObeyCommand(const NimUICommand& command) {
  // The framework sees only the commands the monitor's own function did not take.
  return GQXMUObeyCommand(command.code) || NimUIApplication::ObeyCommand(command);
}

bool GQXMUApplication::UpdateMenuItem(NimUIMenuItem* item) {
  return GQXMUUpdateCommandItem(item) || NimUIApplication::UpdateMenuItem(item);
}

bool GQXMUApplication::OpenFiles(const std::vector<NimSys::NoxFileSpec>& files) {
  GTable<GPathName> paths;
  for (const NimSys::NoxFileSpec& file : files) {
    NimSys::NoxFileSpec copy(file);
    const GPathName path = GauPathFromFileSpec(copy);
    // A file whose path comes out empty is dropped without a message, and the others are still
    // imported.
    if (!path.GetPathString().IsEmpty()) paths.Append(path);
  }
  if (GQXMUMainWindow* window = FindMainWindow()) window->ImportFiles(paths);
  return true;
}
