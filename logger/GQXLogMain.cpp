/*
 * Runs the logger process from start to end: library startup, command line, process-wide objects,
 * receiver, main loop and teardown. The stages share state through global slots that are filled on
 * the way up and set to null on the way down. AtEnd guards in main undo the stages in reverse
 * order: first the receiver, then the application objects, then the library. An error thrown while
 * the application is initialized is logged, and the run still goes on to the receiver and the
 * loop.
 */
#include "logger/GQXLogMain.h"

#include <cstdio>
#include <exception>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/net/GNetServices.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GString.h"
#include "base/support/GSupportInfo.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/init/GQXCHotFolderStringTableInit.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "logger/GQXLogLocalTransport.h"
#include "logger/GQXLogMonitorCalls.h"
#include "logger/GQXLogReceiver.h"
#include "logger/GQXLogRunner.h"
#include "logger/GQXLogServiceUpdateListener.h"
#include "server/GQXCPrivateFiles.h"
#include "server/GQXCServerCommandLine.h"
#include "soap/convert/GQXCLoggerLogTransport.h"
#include "soap/frame/GQXCgSoapServerBase.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"

namespace {

constexpr int kResourcesFolder = 11;
constexpr unsigned kQueueCapacity = 20;
// Logged when initialization throws something that is neither a GQXCDataString nor a GException.
constexpr int kMsgUnspecifiedException = 40700006;

class LoggerCommandLine : public GQXCServerCommandLine {
 public:
  LoggerCommandLine()
      : GQXCServerCommandLine(
            GString("\tQuarrixServerLogger [-h] [-c] [-da] [-dc] [-df [path]] [-dd] [-ds] [-dw time] [-w port]\n")) {}
};

// Owned here: InitializeApplication creates it and FinalizeApplication deletes it. It stays null
// when initialization throws before reaching it.
GQXLogServiceUpdateListener* gListener = nullptr;

// Runs the function when the scope ends, whatever happens.
template <class Function>
class AtEnd {
 public:
  explicit AtEnd(Function function) : mFunction(function) {}
  ~AtEnd() { mFunction(); }
  // A copy would run the function a second time.
  AtEnd(const AtEnd&) = delete;
  AtEnd& operator=(const AtEnd&) = delete;

 private:
  Function mFunction;
};

// GException and std::exception end here, so that main goes on to its orderly teardown after a
// failed loop.
void RunLoop() {
  try {
    SetLogRunner(new GQXLogRunner());
    // Runs during unwinding too, so the runner is already unregistered when a handler below prints
    // its line.
    AtEnd resetRunner([] { SetLogRunner(nullptr); });
    GetLogRunner()->Run();
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXLogMain::main: the main loop ended: " << exception << "\n";
  } catch (const std::exception& exception) {
    GQXCDebugStream::Get() << "GQXLogMain::main: the main loop ended: " << exception.what() << "\n";
  }
}

}  // namespace

void GQXLogMain::PrintUsage() {
  LoggerCommandLine commandLine;
  const GBuffer usage = commandLine.GetUsage().ToUTF8();
  // Written by length, so the UTF-8 bytes need no terminator.
  std::fwrite(usage.Data(), 1, static_cast<size_t>(usage.Length()), stdout);
  std::fflush(stdout);
}

int GQXLogMain::main(int argc, const char* const* argv) {
  GQXCKeepServerFilesPrivate();
  const bool started = GLibraryStartup();
  // Set up before the check, so that a failed startup is followed by a shutdown as well. As the
  // first guard in main it runs last.
  AtEnd shutdown([] { GLibraryShutdown(); });
  if (!started) return 0;

  LoggerCommandLine commandLine;
  // Skips the program name: with argc 3 the parser gets 2 arguments, starting at argv[1]. With
  // argc 0 it gets none, and argv is not advanced.
  commandLine.Parse(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : argv);
  try {
    commandLine.InstallServiceLocator();
    InitializeApplication();
  } catch (const GQXCDataString& message) {
    GQXCDebugStream::Get() << "catch( GQXCDataString& inObject ) in GQXLogMain::main\n\t" << message.ToString()
                           << "\n";
    GQXCLogSupport::Log(message);
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "catch( GException& inException ) in GQXLogMain::main\n\t" << exception << "\n";
    GQXCLogSupport::LogException(exception, GString("GQXLogMain::main"));
  } catch (...) {
    GQXCDebugStream::Get() << "catch( ... )\n";
    GQXCDataString message(kMsgUnspecifiedException);
    message.AddString(GString("Corvane Quarrix Server Logger"));
    GQXCLogSupport::Log(message);
  }
  // Stands after the try block so that it also cleans up an initialization that threw half way.
  AtEnd finalize([] { FinalizeApplication(); });
  GQXLogInitializeReceiver();
  // Declared after finalize and so run before it: the receiver goes while the queue and the
  // service list are still set.
  AtEnd finalizeReceiver([] { GQXLogFinalizeReceiver(); });
  RunLoop();
  return 0;
}

void GQXLogMain::InitializeApplication() {
  GQXCInitCommonLayer(0);
  CreateProxyManager();
  GQXLogMonitorCalls::OpenOutbox();
  // Every process's frame reports reach the central log; inside the logger the transport is
  // replaced below by the local one.
  GQXCLoggerLogTransport::Install();
  // Someone holding every port of the range keeps this component waiting, not down for good.
  GQXCgSoapServerBase::SetKeepTryingTakenRange(true);
  GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
  GSupportInfo::SetInstance(new GSupportInfo);
  GPrefs::Initialize(GString("Quarrix Server/QuarrixServerLogger8"), GPrefs::kSystemFlag);
  GLocalization::Initialize(GPathName(GGetSpecialFolderPath(kResourcesFolder), GString("lng")), GString("QXMU"), 0,
                            4999, 4);
  GLocalization::SetLanguage(GString(GLocalization::kDefault));
  // Must be in place before the local transport is set below: GQXLogLocalTransport queues its
  // messages here and returns kNotStored when there is no queue.
  SetActivationQueue(new GQXCActivationQueue(kQueueCapacity));
  SetRunningServices(new GQXCRunningServices);
  gListener = new GQXLogServiceUpdateListener;
  GetRunningServices()->AddObserver(gListener);
  // The logger's own messages go to its own intake, never through a SOAP call to itself.
  GQXCLogSupport::SetTransport(new GQXLogLocalTransport);
}

void GQXLogMain::FinalizeApplication() {
  GQXLogMonitorCalls::CloseOutbox();
  GQXCLoggerLogTransport::Remove();
  if (GQXCRunningServices* services = GetRunningServices()) {
    // The listener is detached while both it and the service list exist; deleting it first would
    // leave the list with a dangling pointer. Either may be null after an initialization that
    // failed early.
    if (gListener != nullptr) services->RemoveObserver(gListener);
  }
  SetRunningServices(nullptr);
  delete gListener;
  gListener = nullptr;
  SetActivationQueue(nullptr);
  GPrefs::Shutdown();
  DestroyProxyManager();
  GSupportInfo::SetInstance(nullptr);
  GVersionInfo::Set(nullptr);
}

void GQXLogInitializeReceiver() {
  GQXCRegisterHotFolderStringTable();
  GGetSpecialFolderPath(-5);
  GNetInitialize();
  // Empties the slot before the new receiver is constructed, so that an earlier one is not still
  // registered at that time.
  SetLogReceiver(nullptr);
  SetLogReceiver(new GQXLogReceiver);
}

void GQXLogFinalizeReceiver() {
  // The receiver is unregistered before the network layer ends, the reverse of the order in
  // GQXLogInitializeReceiver.
  SetLogReceiver(nullptr);
  GNetTerminate();
}
