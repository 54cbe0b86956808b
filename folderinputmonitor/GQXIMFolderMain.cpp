/*
 * Runs the process from library start-up to shutdown. main reads the command line, sets up the
 * process-wide objects, runs the main loop until it returns, then tears everything down. Errors
 * caught in set-up or in the loop are written to the debug stream and the log, and control goes on
 * to the teardown. Set-up and teardown share two file-level variables, the listener and the
 * transport flag, which record how far set-up got.
 */
#include "folderinputmonitor/GQXIMFolderMain.h"

#include <exception>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GString.h"
#include "base/support/GSupportInfo.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "folderinputmonitor/GQXFIMMainLoop.h"
#include "folderinputmonitor/GQXFIMMonitorImp.h"
#include "folderinputmonitor/GQXFIMServiceUpdateListener.h"
#include "folderinputmonitor/GQXIMCommandLine.h"
#include "server/GQXCPrivateFiles.h"
#include "soap/convert/GQXCLoggerLogTransport.h"
#include "soap/frame/GQXCgSoapServerBase.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"

namespace {

constexpr int kUnspecifiedException = 40700006;

GQXFIMServiceUpdateListener* gListener = nullptr;
bool gTransportInstalled = false;

// Logs an exception that carries no details of its own. The built-in product name stands in when
// there is no version record, as when set-up throws before making one.
void LogUnspecified() {
  GQXCDataString message(kUnspecifiedException);
  GString product("Corvane Quarrix Server Folder Input Monitor");
  if (const GVersionInfo* version = GVersionInfo::Get()) version->GetFullName(product);
  message.AddString(product);
  GQXCLogSupport::Log(message);
}

}  // namespace

void GQXIMFolderMain::InitializeApplication(const GQXIMCommandLine& commandLine) {
  GQXCInitCommonLayer(0);
  GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
  GSupportInfo::SetInstance(new GSupportInfo);
  commandLine.InstallServiceLocator();
  CreateProxyManager();
  // From here on the central log reaches the logger; while it is not up, messages wait in
  // back-up files.
  GQXCLoggerLogTransport::Install();
  // Someone holding every port of the range keeps this component waiting, not down for good.
  GQXCgSoapServerBase::SetKeepTryingTakenRange(true);
  // Set only once Install has returned, so the teardown removes the transport only if it was put
  // in place.
  gTransportInstalled = true;
  SetActivationQueue(new GQXCActivationQueue(kActivationQueueCapacity));
  SetRunningServices(new GQXCRunningServices);
  gListener = new GQXFIMServiceUpdateListener;
  GetRunningServices()->AddObserver(gListener);
  SetMonitorImp(new GQXFIMMonitorImp);
}

void GQXIMFolderMain::FinalizeApplication() {
  GQXFIMMonitorImp* monitor = GetMonitorImp();
  // The global pointer is cleared before the delete, so nothing that runs during destruction can
  // fetch the dying monitor through it.
  SetMonitorImp(nullptr);
  delete monitor;
  // Null if set-up threw before creating the services. The listener must be detached before its
  // delete below, or the services would keep a dangling observer.
  if (GQXCRunningServices* services = GetRunningServices()) {
    if (gListener != nullptr) services->RemoveObserver(gListener);
  }
  SetRunningServices(nullptr);
  delete gListener;
  gListener = nullptr;
  SetActivationQueue(nullptr);
  if (gTransportInstalled) GQXCLoggerLogTransport::Remove();
  gTransportInstalled = false;
  DestroyProxyManager();
  SetServiceLocator(nullptr);
  GSupportInfo::SetInstance(nullptr);
  GVersionInfo::Set(nullptr);
}

int GQXIMFolderMain::main(int argc, char** argv) {
  GQXCKeepServerFilesPrivate();
  if (!GLibraryStartup()) {
    GLibraryShutdown();
    return 0;
  }
  GQXIMCommandLine commandLine;
  // Skips the program name: argc 3 passes 2 and argv + 1, while argc 0 passes 0 and argv unmoved.
  commandLine.Parse(argc > 0 ? argc - 1 : 0, argv + (argc > 0 ? 1 : 0));
  bool initialized = false;
  try {
    InitializeApplication(commandLine);
    // Stays false if set-up threw, which skips the loop but not the teardown.
    initialized = true;
  } catch (GQXCDataString& inObject) {
    GQXCDebugStream::Get() << "catch( GQXCDataString& inObject )\t" << inObject.ToString() << "\n";
    GQXCLogSupport::Log(inObject);
  } catch (GException& inException) {
    GQXCDebugStream::Get() << "catch( GException& inException )\t" << inException << "\n";
    GQXCLogSupport::LogException(inException, GString("GQXIMFolderMain::main"));
  } catch (...) {
    GQXCDebugStream::Get() << "catch( ... )\n";
    LogUnspecified();
  }
  if (initialized) {
    try {
      GQXFIMMainLoop loop(commandLine.GetSleepTime());
      loop.Run();
    } catch (GException& inException) {
      GQXCDebugStream::Get() << "catch( GException& inException )\t" << inException << "\n";
      GQXCLogSupport::LogException(inException, GString("GQXIMFolderMain::main"));
    } catch (const std::exception&) {
      GQXCDebugStream::Get() << "catch( ... )\n";
      LogUnspecified();
    }
  }
  FinalizeApplication();
  GLibraryShutdown();
  return 0;
}
