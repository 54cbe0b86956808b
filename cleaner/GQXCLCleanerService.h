#pragma once

#include "GQXCSoapCleanerService.h"

// The cleaner's GQXCL operations. Ping answers at once, GetSupportInfo answers the support text
// at once under the process lock; every other operation converts its arguments, queues its work
// for the main thread and answers before the work runs. Served on a copy per connection, so it
// holds no state.
class GQXCLCleanerService : public GQXCSoap::CleanerService {
 public:
  int NotifyChangedCleanerSettings(const GQXCSoap::GQXCgSoapCleanUpData& inData, int& result) override;
  int AddCleanHotFolderData(const GQXCSoap::GQXCgSoapCleanHotFolderData& inData, int& result) override;
  int UpdateHotFolder(const GQXCSoap::GQXCgSoapHotFolderStatus& inStatus, int& result) override;
  int SetHotFolders(std::vector<GQXCSoap::GQXCgSoapHotFolderStatus> inStatus, int& result) override;
  int Quit(int& result) override;
  int ChangeUpdateSettings(const GQXCSoap::GQXCgSoapAppUpdateSettings& inSettings, int& result) override;
  int UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices,
                            int& result) override;
  int ChangeSmtpSettings(const GQXCSoap::GQXCgSoapSmtpSettings& inSettings, int& result) override;
  int ChangeUpdateEmail(const std::string& inAddress, int& result) override;
  int ChangeFromEmail(const std::string& inAddress, int& result) override;
  int ChangeLastCheckDate(const struct tm& inLastCheck, const struct tm& inLastNotification,
                          const struct tm& inFirstAttempt, int& result) override;
  int ChangeLanguage(const std::string& inLanguage, int& result) override;
  int GetSupportInfo(std::string& outSupportInfo) override;
  int Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) override;
  int DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                    int& result) override;
};
