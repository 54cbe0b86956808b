#pragma once

#include "GQXCSoapLoggerService.h"

class GQXCDataString;
class GQXCLogHistory;
class GQXCLogMessage;

// The logger's GQXLog operations. Ping answers at once; Subscribe and GetSupportInfo answer under
// the process lock; every other operation converts its arguments, queues the work for the main
// thread and answers before it runs. Served on a copy per connection, so it holds no state.
class GQXLogService : public GQXCSoap::LoggerService {
 public:
  int LogHistory(const GQXCSoap::GQXCgSoapLogHistory& inHistory, int& result) override;
  int LogMessage(const GQXCSoap::GQXCgSoapDataString& inMessage, int& result) override;
  int AskEventHistory(const std::string& inInstanceID, const struct tm& inSinceData, int& result) override;
  int Subscribe(const std::string& inInstanceID, GQXCSoap::GQXLoggSoapSubscribe& outRecord) override;
  int Unsubscribe(const std::string& inInstanceID, int& result) override;
  int RemoveLog(std::vector<LONG64> inToRemove, int& result) override;
  int ChangeFolder(const std::string& inLogFolder, int& result) override;
  int ChangeUnits(GQXCSoap::GUnitSupport_Unit inUnit, int& result) override;
  int ChangeCleaningParameters(int inEventsCleaningParameters, int inHistoryCleaningParameters, int& result) override;
  int ChangeLogLanguage(const std::string& inLogLanguage, int& result) override;
  int ChangeLogEmail(const std::string& inLogEmail, int& result) override;
  int ChangeUserInformation(const GQXCSoap::GQXCgSoapUserInformation& inUserInfo, int& result) override;
  int ChangeLogMailSettings(const GQXCSoap::GQXCgSoapSmtpSettings& inSettings, int& result) override;
  int UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices,
                            int& result) override;
  int Quit(int& result) override;
  int GetSupportInfo(std::string& outSupportInfo) override;
  int Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) override;
  int DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                    int& result) override;
};

// The main-thread end of LogMessage: the receiver's intake, and where the logger's own central log
// ends (GQXLogLocalTransport).
void GQXLogSoapServerLogMessage(const GQXCLogMessage& event);
// The logger's own message stored as LogMessage stores one, dated and written under the process
// lock; its copies for the monitors and the mail follow on the main thread. False when the event
// file cannot take it yet. For the main thread's replay of the back-up files (GQXLogLocalTransport).
bool GQXLogSoapServerStoreMessage(const GQXCDataString& message);
