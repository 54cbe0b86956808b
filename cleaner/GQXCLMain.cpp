/*
 * Runs the cleaner process from its command line to its exit code. main starts the library, parses
 * the arguments, calls Startup, enters the main loop only when that succeeded, and then goes
 * through Shutdown on success and failure alike. Startup fills process-wide slots such as the
 * proxy manager, the service locator and the cleaner, and two flags record whether Shutdown has to
 * close the network and the preferences. A caught failure in either phase is traced and leads to
 * exit code 1.
 */
#include "cleaner/GQXCLMain.h"

#include <exception>

#include "base/debug/GQXCDebugStream.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/locale/GLocalization.h"
#include "base/net/GNetServices.h"
#include "base/prefs/GMemoryPrefsStore.h"
#include "base/prefs/GPrefs.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GString.h"
#include "base/support/GSupportInfo.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "cleaner/GQXCLApplication.h"
#include "cleaner/GQXCLCleaner.h"
#include "cleaner/GQXCLUpdateMailer.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/init/GQXCHotFolderStringTableInit.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "common/update/GLUpdateCheck.h"
#include "server/GQXCPrivateFiles.h"
#include "server/GQXCServerCommandLine.h"
#include "soap/convert/GQXCLoggerLogTransport.h"
#include "soap/frame/GQXCgSoapServerBase.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapServiceLocator.h"

namespace {

constexpr unsigned kQueueCapacity = 2000;
constexpr int kMsgUnspecifiedException = 40700006;

class CleanerCommandLine : public GQXCServerCommandLine {
 public:
  CleanerCommandLine()
      : GQXCServerCommandLine(
            GString("\nQuarrixServerCleaner [-h] [-c] [-da] [-dc] [-df [path]] [-dd] [-ds] [-dw time] "
                    "[-w port] [-Test (log/generate) path]\n")) {}
};

// This flag and the next are set by Startup and tell Shutdown whether there is anything to close,
// since an exception may end Startup before either step; Shutdown clears both again.
bool gNetStarted = false;
bool gPrefsStarted = false;

// False when the loop could not run to a Quit.
bool RunLoop() {
  // Stays false when Run leaves by an exception, which main turns into exit code 1.
  bool ended = false;
  try {
    SetCleanerApplication(new GQXCLApplication());
    GetCleanerApplication()->Run();
    ended = true;
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXCLMain::main: the main loop ended: " << exception << "\n";
    GQXCLogSupport::LogException(exception, GString("GQXCLMain::main"));
  } catch (const std::exception& exception) {
    GQXCDebugStream::Get() << "GQXCLMain::main: the main loop ended: " << exception.what() << "\n";
  }
  // Reached after a normal end and after a caught exception, so no application stays registered
  // while Shutdown takes the other objects away.
  SetCleanerApplication(nullptr);
  return ended;
}

}  // namespace

void GQXCLMain::Startup(int watchdogPort) {
  GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
  GSupportInfo::SetInstance(new GSupportInfo);
  GQXCInitCommonLayer(kQXCCreateServerFolders);
  GQXCRegisterHotFolderStringTable();
  GLocalization::SetLanguage(GString(GLocalization::kDefault));
  // The engine keeps the cleaner's settings and sends them; the cleaner holds them in memory only.
  GPrefs::InitFileEncoding(GEncoding::GetUnicode());
  GPrefs::RegisterLevel(GPrefs::kUserLevel, new GMemoryPrefsStore, true);
  GPrefs::RegisterLevel(GPrefs::kDefaultsLevel, new GMemoryPrefsStore, true);
  gPrefsStarted = true;
  // A false result does not stop the start-up; it is only kept so that Shutdown leaves out the
  // matching GNetTerminate.
  gNetStarted = GNetInitialize();
  SetActivationQueue(new GQXCActivationQueue(kQueueCapacity));
  SetRunningServices(new GQXCRunningServices);
  SetServiceLocator(
      new GQXCSoapServiceLocator(GBuffer(GQXCServiceNames::kWatchDog), GString("127.0.0.1"), watchdogPort));
  CreateProxyManager();
  // From here on the central log reaches the logger; while it is not up, messages wait in
  // back-up files.
  GQXCLoggerLogTransport::Install();
  // Someone holding every port of the range keeps this component waiting, not down for good.
  GQXCgSoapServerBase::SetKeepTryingTakenRange(true);
  // Building the cleaner reads the clean-data files and raises a GQXCDataString when one is
  // unusable. main catches it and logs it, with the log transport already installed above.
  SetCleaner(new GQXCLCleaner);
  GLSetUpdateCheckNotifier(new GQXCLUpdateMailer);
}

void GQXCLMain::Shutdown() {
  // The notifier goes first, so that the update check no longer has it while the objects set up
  // before it are taken away.
  GLSetUpdateCheckNotifier(nullptr);
  SetCleaner(nullptr);
  GQXCLoggerLogTransport::Remove();
  DestroyProxyManager();
  SetServiceLocator(nullptr);
  SetRunningServices(nullptr);
  SetActivationQueue(nullptr);
  if (gNetStarted) GNetTerminate();
  gNetStarted = false;
  if (gPrefsStarted) {
    // An exception from closing the preferences must not keep the two instances below from being
    // released.
    try {
      GPrefs::Shutdown();
    } catch (const GException&) {
      // Nothing of the cleaner's settings is kept in files.
    }
  }
  gPrefsStarted = false;
  GSupportInfo::SetInstance(nullptr);
  GVersionInfo::Set(nullptr);
}

int GQXCLMain::main(int argc, const char* const* argv) {
  GQXCKeepServerFilesPrivate();
  if (!GLibraryStartup()) {
    // The library's shut-down is called even though its start returned false.
    GLibraryShutdown();
    return 1;
  }
  CleanerCommandLine commandLine;
  // Leaves out the program name; with an argc of 0 there is nothing to skip and the parser gets a
  // count of 0.
  commandLine.Parse(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : argv);
  bool started = false;
  try {
    Startup(commandLine.GetWatchdogPort());
    started = true;
  } catch (const GQXCDataString& message) {
    GQXCDebugStream::Get() << "catch( GQXCDataString& inObject )\n\t" << message.ToString() << "\n";
    GQXCLogSupport::Log(message);
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "catch( GException& inException )\n\t" << exception << "\n";
    GQXCLogSupport::LogException(exception, GString("GQXCLMain::main"));
  } catch (...) {
    // Anything else that is thrown, such as a plain std::exception, ends here without its own
    // text; the log gets a general message that names the program.
    GQXCDebugStream::Get() << "catch( ... )\n";
    GQXCDataString message(kMsgUnspecifiedException);
    message.AddString(GString("Corvane Quarrix Server Cleaner"));
    GQXCLogSupport::Log(message);
  }
  // The loop is not entered after a failed start-up, yet Shutdown below still runs to release what
  // had been built by then.
  const bool ended = started && RunLoop();
  Shutdown();
  GLibraryShutdown();
  return ended ? 0 : 1;
}
