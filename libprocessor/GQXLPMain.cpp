/*
 * Brings the processor up, runs its main loop and takes everything down again. GQXLPMain frames
 * the run with the start and shutdown of the base library, and RunProcessor reads the command line
 * and guards the rest with a try. InitializeApplication builds the lower layers, then
 * RunApplication sets up the process-wide objects that the server's operations look up, and only
 * then creates the server and the loop. A loop that ends by itself and an exception caught on the
 * way go through the same shutdown and give the same exit code.
 */
#include "libprocessor/GQXLPMain.h"

#include <cstdio>
#include <cstdlib>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/prefs/GPrefs.h"
#include "base/startup/GLibraryStartup.h"
#include "base/support/GSupportInfo.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "common/init/GQXCCommonLayer.h"
#include "libprocessor/GQXLPCommandLine.h"
#include "libprocessor/GQXLPMainLoop.h"
#include "libprocessor/GQXLPSoapMessenger.h"
#include "libprocessor/GQXLPSoapServer.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/job/GQXLPJobHandler.h"
#include "server/GQXCConsole.h"
#include "server/GQXCPrivateFiles.h"
#include "soap/convert/GQXCLoggerLogTransport.h"
#include "soap/frame/GQXCgSoapServerBase.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"

namespace {

constexpr int kResourcesFolder = 11;
constexpr int kDefaultReportTemplateFolder = 26;
constexpr unsigned kQueueCapacity = 2000;

void Print(const GString& text) { GQXCConsole::Write(text); }

// The first string is taken by value, so the result can be built inside a stream expression
// without changing the caller's string.
GString Concat(GString a, const GString& b) {
  a += b;
  return a;
}

// The resource folder found here is used twice, for the language files and for the processing
// layer. The layer is created last, after version, language and preferences are set, and
// GetLPInterface() is used without a null check once this function has returned.
void InitializeApplication(const GString& instanceID, bool validityChecker) {
  GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
  GQXCInitCommonLayer(kQXCCreateServerFolders);
  const GPathName resources = GGetSpecialFolderPath(kResourcesFolder);
  GLocalization::Initialize(GPathName(resources, GString("lng")), GString("QXLP"), 0, 4999, 4);
  GPrefs::Initialize(GString("Quarrix Server/QuarrixServerLibProcessor"), GPrefs::kSystemFlag);
  GSetSpecialFolderPath(kDefaultReportTemplateFolder, GQXLPInterface::DefaultReportTemplatePath());
  CreateLPInterfaceLayer(instanceID, resources, validityChecker);
}

// Returns only when the loop ends. Messenger, queue and running services must be set before the
// loop starts the server, because from then on requests can arrive on connection threads.
void RunApplication(const GQXLPCommandLine& options, const GString& instanceID) {
  options.InstallServiceLocator();
  CreateProxyManager();
  // From here on the central log reaches the logger; while it is not up, messages wait in
  // back-up files.
  GQXCLoggerLogTransport::Install();
  // Someone holding every port of the range keeps this component waiting, not down for good.
  GQXCgSoapServerBase::SetKeepTryingTakenRange(true);
  SetRunningServices(new GQXCRunningServices);
  // The processing layer takes over the messenger. It is destroyed only after this function has
  // returned, so the reference given to the loop stays valid throughout.
  GQXLPSoapMessenger* messenger = new GQXLPSoapMessenger;
  SetLPMessenger(messenger);
  SetActivationQueue(new GQXCActivationQueue(kQueueCapacity));
  const GPathName& jobLog = options.GetJobLogFolder();
  // The folder is not created here: if it is missing, the handler is not given one and the run
  // goes on.
  if (!jobLog.IsEmpty() && IsExistingFolder(jobLog)) {
    if (GQXLPJobHandler* handler = GetLPJobHandler()) handler->SetJobLogFolder(jobLog);
  }
  GQXCDebugStream::Get() << "GQXLPMain: "
                         << (options.IsValidityChecker() ? GString("ValidityChecker")
                                                         : Concat(GString("LibProcessor "), instanceID))
                         << std::endl;
  // Locals are destroyed in reverse order, also when an exception leaves Run: stopServer, loop,
  // server and last this object. The server has therefore stopped before the handler, queue and
  // tables that its operations use are taken away.
  struct Release {
    ~Release() {
      SetLPJobHandler(nullptr);
      SetActivationQueue(nullptr);
      SetRunningServices(nullptr);
      GQXCLoggerLogTransport::Remove();
      DestroyProxyManager();
      SetServiceLocator(nullptr);
    }
  } release;
  GQXLPSoapServer server(instanceID);
  GQXLPMainLoop loop(server, *messenger, instanceID);
  // The loop's OnStop also stops the server; this covers an exception that leaves Run before that.
  // The IsRunning test keeps a server that has already stopped from being stopped twice.
  struct StopServer {
    GQXLPSoapServer& server;
    ~StopServer() {
      if (server.IsRunning()) server.Stop();
    }
  } stopServer{server};
  loop.Run();
}

int RunProcessor(int argc, char** argv) {
  // Only the program name was given. The wait for a key is limited to a terminal, so a start with
  // redirected input does not hang.
  if (argc <= 1) {
    GQXLPCommandLine usage;
    Print(usage.GetUsage());
    if (GQXCConsole::IsInputTerminal()) GQXCConsole::ReadKey();
    return 0;
  }
  GQXLPCommandLine options;
  // The program name is left out for the parser: "prog -i 7" has an argc of 3 and passes 2
  // arguments. The "-a" printout below starts at 0 and includes it.
  options.Parse(argc - 1, argv + 1);
  if (options.WasHelpShown()) return 0;
  if (options.GetPrintArguments()) {
    GString line;
    for (int i = 0; i < argc; ++i) {
      line += GString::FromUTF8(argv[i]);
      line += GString(" ");
    }
    line += GString("\n");
    Print(line);
  }
  const GString instanceID = options.GetInstanceID();
  if (instanceID.IsEmpty()) {
    Print(GString("GQXLPMain Error: Invalid process ID\n"));
    return 1;
  }
  // Set only after InitializeApplication has returned, so the layer is not destroyed when an
  // exception came before its creation was complete.
  bool layerStarted = false;
  try {
    InitializeApplication(instanceID, options.IsValidityChecker());
    layerStarted = true;
    GetLPInterface()->SetSuicide(options.GetSuicide());
    RunApplication(options, instanceID);
  } catch (const GException& exception) {
    GString text;
    exception.GetDescription(text);
    GQXCDebugStream::Get() << "GQXLPMain (" << instanceID << "): a GException was unexpectedly caught: \"" << text
                           << "\". Shutting down." << std::endl;
  } catch (...) {
    GQXCDebugStream::Get() << "GQXLPMain (" << instanceID << "): an exception was unexpectedly caught.  Shutting down."
                           << std::endl;
  }
  // Comes after RunApplication has unwound, since the loop and the server use the interface and
  // the messenger up to their end.
  if (layerStarted) DestroyLPInterfaceLayer();
  GVersionInfo::Set(nullptr);
  // A GException from closing the preferences is swallowed, so the exit code is still returned and
  // GQXLPMain reaches the shutdown of the base library.
  try {
    GPrefs::Shutdown();
  } catch (const GException&) {
  }
  return 1;
}

}  // namespace

int GQXLPMain(int argc, char** argv) {
  GQXCKeepServerFilesPrivate();
  // A failed start is still followed by a shutdown, and nothing that depends on the base library
  // is run.
  if (!GLibraryStartup()) {
    GQXCDebugStream::Get() << "Error initialising basic framework layer!" << std::endl;
    GLibraryShutdown();
    return 0;
  }
  GSupportInfo::SetInstance(new GSupportInfo);
  const int exitCode = RunProcessor(argc, argv);
  // Cleared while the base library is still up, in reverse order of the setup above.
  GSupportInfo::SetInstance(nullptr);
  GLibraryShutdown();
  return exitCode;
}
