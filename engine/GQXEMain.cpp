#include "engine/GQXEMain.h"

#include <exception>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLanguageRegistry.h"
#include "base/locale/GLocalization.h"
#include "base/net/GNetServices.h"
#include "base/path/GPathName.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/support/GSupportInfo.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/init/GQXCHotFolderStringTableInit.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "engine/GQXEApplication.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEHotFolders.h"
#include "engine/GQXEOutbox.h"
#include "engine/GQXEPreferences.h"
#include "engine/GQXESupportInfo.h"
#include "engine/GQXEUpgrade.h"
#include "engine/GQXJMHistoryJournal.h"
#include "engine/GQXJMInterface.h"
#include "server/GQXCPrivateFiles.h"
#include "server/GQXCServerCommandLine.h"
#include "soap/convert/GQXCLoggerLogTransport.h"
#include "soap/frame/GQXCgSoapServerBase.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServiceLocator.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapServiceLocator.h"

namespace {

constexpr int kResourcesFolder = 11;
constexpr int kMsgUnspecifiedException = 40700006;

class EngineCommandLine : public GQXCServerCommandLine {
 public:
  EngineCommandLine()
      : GQXCServerCommandLine(GString(
            "\nQuarrixServerEngine [-h] [-c] [-da] [-dc] [-df [path]] [-dd] [-ds] [-dw time] [-w port] [-upgrade]\n")) {
    SetUnescape(true);
    SetOwnOptionsUsage(GString("\tupgrade: upgrade preferences and hot folder definitions from old Servers.\n"));
  }

  bool IsUpgrade() const { return mUpgrade; }

 protected:
  bool ParseOwnOption(const GTable<GString>& arguments, int& index) override {
    if (arguments[index] != GString("-upgrade")) return false;
    mUpgrade = true;
    return true;
  }

 private:
  bool mUpgrade = false;
};

bool gPrefsStarted = false;

// The list tells which language each string file holds, so that the files need not all be read
// again to learn which languages are installed.
void ReadInstalledLanguages() {
  GLanguageRegistry* registry = GLanguageRegistry::Get();
  if (registry == nullptr) return;
  registry->Open(GPathName(GGetSpecialFolderPath(kQXCFolderData), GString("Languages.dat")));
}

void UseLanguageOfPreferences() {
  GString language(GLocalization::kDefault);
  if (const GQXCPreferences* preferences = GetPreferences()) {
    for (const GString& installed : GLocalization::GetInstalledLanguages()) {
      if (installed == preferences->GetLanguage()) language = installed;
    }
  }
  GLocalization::SetLanguage(language);
}

void RunUpgrade() {
  SetRunningServices(new GQXCRunningServices);
  GQXEMain::InitializeApplication();
  UpgradeFromOlderServers();
}

int Upgrade() {
  int exitCode = 0;
  try {
    RunUpgrade();
  } catch (const GQXCDataString& message) {
    GQXCDebugStream::Get() << "Exception while trying to upgrade prefs: " << message.ToString() << "\n";
    exitCode = -1;
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "Exception while trying to upgrade prefs: " << exception << "\n";
    exitCode = -1;
  } catch (const std::exception& exception) {
    GQXCDebugStream::Get() << "Exception while trying to upgrade prefs: " << exception.what() << "\n";
    exitCode = -1;
  }
  GQXEMain::FinalizeApplication();
  SetRunningServices(nullptr);
  return exitCode;
}

bool Startup(int watchdogPort) {
  try {
    CreateProxyManager();
    // From here on the central log reaches the logger; while it is not up, messages wait in
    // back-up files.
    GQXCLoggerLogTransport::Install();
    // Someone holding every port of the range keeps this component waiting, not down for good.
    GQXCgSoapServerBase::SetKeepTryingTakenRange(true);
    // ...while its other services and its main loop go on: a held range of one service must not
    // hold up the jobs nor the operations of the others.
    GQXCgSoapServerBase::SetTriesTakenRangeInBackground(true);
    GQXEMain::InitializeApplication();
    GQXJMStart();
    GQXJMSetTransitFilesInBackground(true);
    // The main loop never waits for the logger to take a finished job's history row.
    GQXJMHistoryJournal::SetSendsInBackground(true);
    // The main loop holds the process lock: it never waits for a peer itself.
    SetEngineOutbox(true);
    SetServiceLocator(
        new GQXCSoapServiceLocator(GBuffer(GQXCServiceNames::kWatchDog), GString("127.0.0.1"), watchdogPort));
    return true;
  } catch (const GQXCDataString& message) {
    GQXCDebugStream::Get() << "catch( GQXCDataString& inObject )\n\t" << message.ToString() << "\n";
    GQXCLogSupport::Log(message);
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "catch( GException& inException )\n\t" << exception << "\n";
    GQXCLogSupport::LogException(exception, GString("GQXEMain::main"));
  } catch (...) {
    GQXCDebugStream::Get() << "catch( ... )\n";
    GQXCDataString message(kMsgUnspecifiedException);
    message.AddString(GString("Corvane Quarrix Server Engine"));
    GQXCLogSupport::Log(message);
  }
  return false;
}

void RunLoop() {
  try {
    GQXEApplication* application = new GQXEApplication;
    SetEngineApplication(application);
    try {
      application->Run();
    } catch (...) {
      SetEngineApplication(nullptr);
      delete application;
      throw;
    }
    SetEngineApplication(nullptr);
    delete application;
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXEMain::main: the main loop ended: " << exception << "\n";
    GQXCLogSupport::LogException(exception, GString("GQXEMain::main"));
  } catch (const std::exception& exception) {
    GQXCDebugStream::Get() << "GQXEMain::main: the main loop ended: " << exception.what() << "\n";
  }
}

}  // namespace

void GQXEMain::InitializeApplication() {
  GQXCInitCommonLayer(kQXCCreateServerFolders);
  GQXCRegisterHotFolderStringTable();
  GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
  GSupportInfo::SetInstance(new GQXESupportInfo);
  gPrefsStarted = true;
  SetPreferencesFolderName();
  GLocalization::Initialize(GPathName(GGetSpecialFolderPath(kResourcesFolder), GString("lng")), GString("QXE"), 0,
                            4999, 4);
  ReadInstalledLanguages();
  UseLanguageOfPreferences();
  CreateHotFolders();
}

void GQXEMain::FinalizeApplication() {
  try {
    DestroyHotFolders();
  } catch (const GException& exception) {
    GQXCLogSupport::LogException(exception, GString("GQXEMain::FinalizeApplication"));
  }
  if (gPrefsStarted) {
    try {
      DestroyPreferences();
    } catch (const GException& exception) {
      GQXCLogSupport::LogException(exception, GString("GQXEMain::FinalizeApplication"));
    }
  }
  gPrefsStarted = false;
  GQXCLoggerLogTransport::Remove();
  DestroyProxyManager();
  SetServiceLocator(nullptr);
  GSupportInfo::SetInstance(nullptr);
  GVersionInfo::Set(nullptr);
}

int GQXEMain::main(int argc, const char* const* argv) {
  GQXCKeepServerFilesPrivate();
  if (!GLibraryStartup()) {
    GLibraryShutdown();
    return 0;
  }
  EngineCommandLine commandLine;
  commandLine.Parse(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : argv);
  int exitCode = 0;
  if (commandLine.IsUpgrade()) {
    exitCode = Upgrade();
  } else {
    // The notification mails of finished jobs need the network services for the engine's whole
    // run; the job manager's mail outbox is gone before they end.
    const bool netStarted = GNetInitialize();
    if (Startup(commandLine.GetWatchdogPort())) RunLoop();
    SetEngineOutbox(false);
    GQXJMStop();
    FinalizeApplication();
    if (netStarted) GNetTerminate();
  }
  GLibraryShutdown();
  return exitCode;
}
