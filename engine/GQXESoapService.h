#pragma once

#include <string>
#include <vector>

#include "GQXCSoapEngineService.h"

// The engine's own service (GQXE), which the monitors, the folder input monitor, the library
// process manager, the cleaner and the watchdog call. Every operation answers success. Wire
// records are converted outside the process lock; the view registrations, hot folder changes,
// preferences and password are applied at once under the lock (so they wait while the main
// thread runs a tick), and the notifications they cause are queued after the lock is left.
// Ping, Quit, AppUpdateDatesChanged, NotifyChangedFolders, ValidatedConfigurations,
// DumpDebugInfo and UpdateRunningServices never take the lock.
// An operation this class does not override answers gSOAP's "not implemented" fault.
class GQXESoapService : public GQXCSoap::EngineService {
 public:
  GQXESoapService() = default;
  GQXESoapService(const GQXESoapService& other) = default;

  int UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices,
                            int& result) override;
  int NotifyChangedFolders(std::vector<GQXCSoap::GQXCgSoapFileUpdates> inFileUpdates, int& result) override;
  int InitializeHotFolderView(int& result) override;
  int FinalizeHotFolderView(int& result) override;
  int AddHotFolders(std::vector<GQXCSoap::GQXCgSoapDataExtended> inHotfolders, int& result) override;
  int RemoveHotFolders(std::vector<std::string> inHotFolderIDs, int& result) override;
  int EditHotFolders(std::vector<GQXCSoap::GQXCgSoapDataExtendedDictEntry> inHotFolders, int& result) override;
  int InitializedPreferencesView(int& result) override;
  int ChangedPreferences(const GQXCSoap::GQXCgSoapPreferences& inPrefs, int& result) override;
  int GetLanguage(std::string& outLanguage) override;
  int ChangedPassword(const std::string& inPW, int& result) override;
  int UnlockSettings(const std::string& inPW, bool& outUnlocked) override;
  int FinalizedPreferencesView(int& result) override;
  int Quit(int& result) override;
  int AppUpdateDatesChanged(const struct tm& inLastUpdateCheck, const struct tm& inLastUpdateNotification,
                            const struct tm& inFirstAttempt, int& result) override;
  int GetSupportInfo(std::string& outSupportInfo) override;
  int Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) override;
  int ValidatedConfigurations(std::vector<GQXCSoap::GQXCgSoapValidateConfig> inConfigurations, int& result) override;
  int DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                    int& result) override;
};
