/*
 * Starts and stops everything the monitor's tools stand on, and owns the tools themselves.
 * MonitorToolsInit and MonitorToolsFinalize are counted, so only the first start and the last stop
 * do any work. Each start-up step sets a bit before it runs, and the stop undoes only the steps
 * whose bits are set, which also covers a start that failed halfway. One State object holds the
 * count, the bits, the tool pointers, the factories and the watchdog port. Factories and port must
 * be set before the first start, which reads them once.
 */
#include "monitor/tools/GQXMTTools.h"

#include "base/debug/GQXCDebugStream.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsFile.h"
#include "base/startup/GLibraryStartup.h"
#include "base/system/GProgramIdentity.h"
#include "colour/BCMStartup.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/init/GQXCStringTableInit.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTHotFolderMgrToolBase.h"
#include "monitor/tools/GQXMTPrefsMgrToolBase.h"
#include "monitor/tools/GQXMTProgressMgrTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTSettingsStringTableInit.h"
#include "monitor/tools/GQXMTSoapListener.h"
#include "monitor/tools/GQXMTStringTableInit.h"
#include "monitor/tools/GQXMTToolRegistry.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXWProxy.h"

const char kMonitorSessionFileName[] = "MonitorSessionInfo";
const char kMonitorLocalPrefsGroup[] = "Quarrix Server Monitor Local Prefs";

namespace {

// The start-up steps, one bit each, set before the step runs.
enum Step : unsigned {
  eBaseLibrary = 1u << 0,
  eCommonLayer = 1u << 1,
  eComponentStatus = 1u << 2,
  eRunningServices = 1u << 3,
  eColour = 1u << 4,
  eSoap = 1u << 5,
  eProxyManager = 1u << 6,
  eTools = 1u << 7,
  eLocalSettings = 1u << 8,
};

// The port and the factories survive MonitorToolsFinalize and serve the next start. The stop
// resets only the count, the steps and the two tool pointers.
struct State {
  int count = 0;
  unsigned steps = 0;
  int watchdogPort = 50700;
  GQXMTTools* tools = nullptr;
  GQXMTComponentStatusTool* componentStatus = nullptr;
  GQXMTPrefsMgrToolFactory prefsFactory = nullptr;
  GQXMTHotFolderMgrToolFactory hotFolderFactory = nullptr;
};

// A local static is built on first use, so a factory can be set even from another source file's
// static initialiser.
State& TheState() {
  static State state;
  return state;
}

void Line(const char* text) {
  GString line(text);
  line += GString("\n");
  GQXCDebugOutput::Write(line);
}

// Tells the component status tool of every service the running-services table gains or loses.
class ComponentStatusForwarder : public GQXCRunningServicesObserver {
 public:
  // Looks the tool up on every call, so a change in the table that comes when there is no
  // component status tool is ignored.
  void ServiceIsRunning(const GBuffer& serviceName, const GBuffer& instanceID) override {
    if (GQXMTComponentStatusTool* tool = GetComponentStatusTool()) tool->ServiceAdded(serviceName, instanceID);
  }
  void ServiceIsNotRunning(const GBuffer& serviceName, const GBuffer& instanceID) override {
    if (GQXMTComponentStatusTool* tool = GetComponentStatusTool()) tool->ServiceRemoved(serviceName, instanceID);
  }
  void RunningServicesChanged(const GQXCRunningServicesMap&) override {}
};

ComponentStatusForwarder& Forwarder() {
  static ComponentStatusForwarder forwarder;
  return forwarder;
}

GString ProductName() {
  GString name("Quarrix Server/");
  name += GString(GGetProgramIdentity().programName);
  return name;
}

// The bit is set before the work so that a step that throws midway is still undone. If BCMStartup
// throws, steps is 1 + 2 + 4 + 8 + 16 = 31, and the stop then undoes the colour, component status,
// running services and base library steps but leaves proxies and preferences alone.
void Begin(Step step) { TheState().steps |= step; }

}  // namespace

// Returns the factory it replaces, so a caller can put that one back afterwards. Changing the
// factory has no effect on a tool that was already made.
GQXMTPrefsMgrToolFactory SetPrefsMgrToolFactory(GQXMTPrefsMgrToolFactory factory) {
  GQXMTPrefsMgrToolFactory previous = TheState().prefsFactory;
  TheState().prefsFactory = factory;
  return previous;
}

GQXMTPrefsMgrToolFactory GetPrefsMgrToolFactory() { return TheState().prefsFactory; }

GQXMTHotFolderMgrToolFactory SetHotFolderMgrToolFactory(GQXMTHotFolderMgrToolFactory factory) {
  GQXMTHotFolderMgrToolFactory previous = TheState().hotFolderFactory;
  TheState().hotFolderFactory = factory;
  return previous;
}

GQXMTHotFolderMgrToolFactory GetHotFolderMgrToolFactory() { return TheState().hotFolderFactory; }

GQXMTTools* GetMonitorTools() { return TheState().tools; }

// Takes ownership of the container and deletes the previous one. Passing null is how the stop
// destroys the tools.
void SetMonitorTools(GQXMTTools* tools) {
  GQXMTTools* previous = TheState().tools;
  // The tools' destructors still reach the container through the holder.
  delete previous;
  TheState().tools = tools;
}

GQXMTComponentStatusTool* GetComponentStatusTool() { return TheState().componentStatus; }

void SetComponentStatusTool(GQXMTComponentStatusTool* tool) {
  delete TheState().componentStatus;
  TheState().componentStatus = tool;
}

void SetMonitorWatchdogPort(int port) { TheState().watchdogPort = port; }
int GetMonitorWatchdogPort() { return TheState().watchdogPort; }
int GetMonitorToolsInitCount() { return TheState().count; }

// While this runs, GetMonitorTools() does not yet return the new container, because
// SetMonitorTools receives it only afterwards. The tools made here must not count on finding each
// other through it.
GQXMTTools::GQXMTTools() {
  mSOAPTool = new GQXMTSOAPTool;
  mToolRegistry = new GQXMTToolRegistry;
  mCommandStateTool = new GQXMTCommandStateTool;
  mHistoryMgrTool = new GQXMTHistoryMgrTool;
  mProgressMgrTool = new GQXMTProgressMgrTool;
  // The defaults level uses the same store as the user level, so GPrefs::Initialize must have run
  // before the container is made, as it does in MonitorToolsInit.
  GPrefs::RegisterLevel(GPrefs::kDefaultsLevel, GPrefs::GetLevel(GPrefs::kUserLevel), false);
  if (GQXMTPrefsMgrToolFactory factory = GetPrefsMgrToolFactory()) {
    mPrefsMgrTool = factory();
    // At a first start this only enters the tool in the registry, since the SOAP tool cannot be
    // found through the holder yet. The subscription is sent when the component status tool
    // reports the engine as up.
    if (mPrefsMgrTool != nullptr) mToolRegistry->Register(mPrefsMgrTool, GQXMTSOAPTool::ePreferences);
  }
  if (GQXMTHotFolderMgrToolFactory factory = GetHotFolderMgrToolFactory()) mHotFolderMgrTool = factory();
}

// The SOAP tool goes last, because the other tools' base destructors call its ForgetNotifications.
// The registry goes after the tools it may still point to.
GQXMTTools::~GQXMTTools() {
  delete mHotFolderMgrTool;
  mHotFolderMgrTool = nullptr;
  // Must come before the preferences tool is deleted: the registry keeps a plain pointer to it,
  // and the server is told to end the subscription while the SOAP tool still exists.
  mToolRegistry->Unregister(GQXMTSOAPTool::ePreferences);
  delete mPrefsMgrTool;
  mPrefsMgrTool = nullptr;
  delete mProgressMgrTool;
  mProgressMgrTool = nullptr;
  delete mHistoryMgrTool;
  mHistoryMgrTool = nullptr;
  delete mCommandStateTool;
  mCommandStateTool = nullptr;
  delete mToolRegistry;
  mToolRegistry = nullptr;
  delete mSOAPTool;
  mSOAPTool = nullptr;
}

// The order of the steps matters, as later ones use what earlier ones set up: the table's observer
// reports to the component status tool, the locator reads the preference levels, and the proxy
// manager's endpoint comes from the locator.
void MonitorToolsInit() {
  State& state = TheState();
  if (state.count++ != 0) return;
  Line("monitor tools init");
  try {
    Line("    BFL init");
    Begin(eBaseLibrary);
    GLibraryStartup();
    GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", GQXMTStringTableInit,
                                       GQXMTStringTableInitCount, false);
    GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", GQXMTSettingsStringTableInit,
                                       GQXMTSettingsStringTableInitCount, false);
    Line("    Common layer init");
    Begin(eCommonLayer);
    GQXCInitCommonLayer(kQXCCreateUserFolder);
    // The common layer starts once per process, but a base library that stopped in between has
    // forgotten its texts and folders: they are registered again.
    GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", GQXCStringTableInit,
                                       GQXCStringTableInitCount, false);
    GQXCRegisterServerFolders(kQXCCreateUserFolder);

    Begin(eComponentStatus);
    SetComponentStatusTool(new GQXMTComponentStatusTool);
    Begin(eRunningServices);
    GQXCRunningServices* services = new GQXCRunningServices;
    // The observer is attached before the table becomes reachable through GetRunningServices(), so
    // it hears of the first services too.
    services->AddObserver(&Forwarder());
    SetRunningServices(services);

    Line("    color manipulation init");
    Begin(eColour);
    BCMStartup();

    Line("    SOAP init");
    Begin(eSoap);
    Line("    user prefs init");
    GPrefs::Initialize(ProductName(), GPrefs::kUserFlag);
    const GPathName session(GGetSpecialFolderPath(kQXCFolderUserServer), GString(kMonitorSessionFileName));
    GPrefs::RegisterLevel(kMonitorSessionLevel, new GPrefsFile(session, GEncoding::GetASCII(), true), true);
    // Both preference levels must be registered by now, because the locator's constructor reads
    // the listen places straight away.
    SetServiceLocator(new GQXMTSoapListener(GPrefs::GetLevel(GPrefs::kUserLevel),
                                            GPrefs::GetLevel(kMonitorSessionLevel), state.watchdogPort));

    Begin(eProxyManager);
    CreateProxyManager();
    {
      // The watchdog's proxies call the place the locator gives for it, which tests and a
      // second installation move off the default port.
      GQXWProxy probe;
      GetProxyManager()->SetEndpoint(GBuffer("WatchDog"), GBuffer(), &probe);
    }

    Begin(eTools);
    SetMonitorTools(new GQXMTTools);

    Begin(eLocalSettings);
    // Local settings are read only once the container is in place, so that GetMonitorTools() works
    // from here on. Without a factory there is no preferences tool and the step does nothing.
    if (GQXMTPrefsMgrToolBase* prefs = GetMonitorTools()->mPrefsMgrTool) prefs->ReadLocalSettings();
    Line("monitor tools init done");
  } catch (const GException&) {
    // The count and the step bits are left as they are, so the caller has to call
    // MonitorToolsFinalize after a failure to undo the steps that were begun.
    Line("monitor tools Initialize failed");
    throw;
  }
}

void MonitorToolsFinalize() {
  State& state = TheState();
  // After two starts the first stop lowers the count from 2 to 1 and returns, and the second
  // reaches 0 and tears everything down. A stop at 0 returns before the decrement, so the count
  // never goes negative.
  if (state.count == 0 || --state.count != 0) return;
  Line("monitor tools Finalize");
  const unsigned steps = state.steps;
  // The tools go first, while all they use is still there: the registry's destructor, for one,
  // detaches from the component status tool.
  if (steps & eTools) SetMonitorTools(nullptr);
  if (steps & eRunningServices) SetRunningServices(nullptr);
  if (steps & eComponentStatus) SetComponentStatusTool(nullptr);
  if (steps & eColour) BCMShutdown();
  if (steps & eProxyManager) DestroyProxyManager();
  if (steps & eSoap) {
    // The monitor's locator reads the preference stores: it goes before them.
    SetServiceLocator(nullptr);
    try {
      GPrefs::Shutdown();
    } catch (const GException&) {
      // The preferences are written again at the next end.
    }
  }
  // The base library is shut down after everything else. The common layer has no counterpart here,
  // since it starts once per process.
  if (steps & eBaseLibrary) GLibraryShutdown();
  // Begin only adds bits, so they are cleared here. Otherwise a later start that failed early
  // would have steps undone that it never began.
  state.steps = 0;
  Line("monitor tools Finalize done");
}
