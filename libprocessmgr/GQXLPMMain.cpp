/*
 * Runs the process manager from its entry to its exit code. Startup puts the process-wide objects
 * in place, RunLoop creates the application on top of them and stays in its loop until that ends,
 * and Shutdown takes everything down again, also after a start-up that broke off half-way. The
 * objects are reached through global getters and setters, so the order of the calls matters: the
 * application looks up the running services both when it is built and when it is destroyed.
 */
#include "libprocessmgr/GQXLPMMain.h"

#include <exception>

#include "base/debug/GQXCDebugStream.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/locale/GLocalization.h"
#include "base/prefs/GMemoryPrefsStore.h"
#include "base/prefs/GPrefs.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GString.h"
#include "base/support/GSupportInfo.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/log/GQXCLogSupport.h"
#include "libprocessmgr/GQXLPMApplication.h"
#include "libprocessmgr/GQXLPMCommandLine.h"
#include "libprocessmgr/GQXLPMProcessManager.h"
#include "server/GQXCPrivateFiles.h"
#include "soap/convert/GQXCLoggerLogTransport.h"
#include "soap/frame/GQXCgSoapServerBase.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"

namespace {

// Set once both preference levels are registered, so that Shutdown after an earlier failure leaves
// GPrefs alone.
bool gPrefsStarted = false;

void Startup(const GQXLPMCommandLine& options) {
  GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
  GSupportInfo::SetInstance(new GSupportInfo);
  GQXCInitCommonLayer(kQXCCreateServerFolders);
  GLocalization::SetLanguage(GString(GLocalization::kDefault));
  // The manager keeps nothing across runs: its table is rebuilt from the watchdog's pushes.
  GPrefs::InitFileEncoding(GEncoding::GetUnicode());
  GPrefs::RegisterLevel(GPrefs::kUserLevel, new GMemoryPrefsStore, true);
  GPrefs::RegisterLevel(GPrefs::kDefaultsLevel, new GMemoryPrefsStore, true);
  gPrefsStarted = true;
  options.InstallServiceLocator();
  CreateProxyManager();
  // From here on the central log reaches the logger; while it is not up, messages wait in
  // back-up files.
  GQXCLoggerLogTransport::Install();
  // Someone holding every port of the range keeps this component waiting, not down for good.
  GQXCgSoapServerBase::SetKeepTryingTakenRange(true);
  SetActivationQueue(new GQXCActivationQueue(options.GetQueueCapacity()));
  SetProcessManager(new GQXLPMProcessManager);
  // Processors that stop answering are asked away from the main thread.
  GetProcessManager()->SetBackgroundAsking(true);
  // Must be in place before RunLoop builds the application, whose constructor adds its listener
  // only if it finds this object.
  SetRunningServices(new GQXCRunningServices);
}

void Shutdown() {
  // The application goes first: its destructor takes its listener off the running services, which
  // it finds only while they are still set.
  SetLibProcessMgrApplication(nullptr);
  SetRunningServices(nullptr);
  SetProcessManager(nullptr);
  SetActivationQueue(nullptr);
  GQXCLoggerLogTransport::Remove();
  DestroyProxyManager();
  SetServiceLocator(nullptr);
  if (gPrefsStarted) {
    try {
      GPrefs::Shutdown();
    } catch (const GException&) {
      // Nothing of the manager's is kept in files.
    }
  }
  gPrefsStarted = false;
  GSupportInfo::SetInstance(nullptr);
  GVersionInfo::Set(nullptr);
}

// False when an exception ended the loop; an application already set then stays until Shutdown
// deletes it.
bool RunLoop() {
  try {
    SetLibProcessMgrApplication(new GQXLPMApplication());
    GetLibProcessMgrApplication()->Run();
    return true;
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLPMMain: the main loop ended: " << exception << std::endl;
    GQXCLogSupport::LogException(exception, GString("GQXLPMMain"));
  } catch (const std::exception& exception) {
    GQXCDebugStream::Get() << "GQXLPMMain: the main loop ended: " << exception.what() << std::endl;
  }
  return false;
}

}  // namespace

int GQXLPMMain(int argc, char** argv) {
  GQXCKeepServerFilesPrivate();
  if (!GLibraryStartup()) {
    GLibraryShutdown();
    return 0;
  }
  GQXLPMCommandLine options;
  // Leaves out the program name: with argc 3, two arguments from argv[1] on are parsed; with argc
  // 0, none.
  options.Parse(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : argv);
  if (options.WasHelpShown()) {
    GLibraryShutdown();
    return 0;
  }
  bool ended = false;
  try {
    Startup(options);
    ended = RunLoop();
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLPMMain: start-up failed: " << exception << std::endl;
  } catch (...) {
    GQXCDebugStream::Get() << "GQXLPMMain: start-up failed." << std::endl;
  }
  Shutdown();
  GLibraryShutdown();
  // An exception in start-up or in the loop gives 1, a loop that returned gives 0.
  return ended ? 0 : 1;
}
