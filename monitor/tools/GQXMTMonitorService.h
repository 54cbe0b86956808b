#pragma once

#include <string>
#include <vector>

#include "GQXCSoapMonitorService.h"

class GString;
template <class T>
class GTable;

// The monitor's callback service (GQXMU). Each operation runs on a connection thread: it converts
// the request into the monitor's own types, queues the handler of GQXMTSOAPTool with that copy on
// the activation queue and answers 0 at once. It never touches a tool: the main thread runs the
// handler at a tick. Served on a copy per connection, so it holds no state.
class GQXMTMonitorService : public GQXCSoap::MonitorService {
 public:
  int RemoveHotFolders(std::vector<std::string> inHotFolderIDs, int& result) override;
  int RemoveJobs(std::vector<unsigned int> inJobIDs, int& result) override;
  int UpdateJobs(std::vector<GQXCSoap::GQXCgSoapJobDataDictEntry> inJobs, bool inAreOnlyJobs, int& result) override;
  int UpdateJobStatus(std::vector<GQXCSoap::GQXCgSoapJobStatus> inJobStatusObjects, int& result) override;
  int UpdateHotFolders(std::vector<GQXCSoap::GQXCgSoapDataExtendedDictEntry> inHotFoldersToUpdate,
                       int& result) override;
  int UpdateProcessControler(const std::string& inName, int& result) override;
  int UpdatePendingFiles(const std::string& inPendingFilesFirst, int inPendingFilesSecond, int& result) override;
  int AddLogs(std::vector<GQXCSoap::GQXCgSoapLogHistory> inLogsToAdd, int& result) override;
  int RemoveLogs(std::vector<LONG64> inIDs, int& result) override;
  int UpdateEvents(std::vector<GQXCSoap::GQXCgSoapLogMessage> inEventsToUpdate, int& result) override;
  int NewEventsAvailable(int& result) override;
  int ReceiveLastSpecialEventsDate(const struct tm& inDateTime, int& result) override;
  int SetPreferences(const GQXCSoap::GQXCgSoapPreferences& inPrefs, int& result) override;
  int SetPassword(const std::string& inPW, int& result) override;
  int UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices,
                            int& result) override;
  int JobsPaused(int& result) override;
  int JobsResumed(int& result) override;
  int UpdateWatchdogStatus(GQXCSoap::GQXCWatchdogEnums_WatchdogStatus inWatchDogStatus,
                           GQXCSoap::GQXCWatchdogEnums_TypeProcesses inTypeProcesses,
                           std::vector<int> inProcessNameStringIDs, int& result) override;
  int UpdateConcurrentFiles(int inNumberOfConcurrentFiles, int& result) override;
  int UpdateAppError(const GQXCSoap::GQXCgSoapDataString& inString, int& result) override;
};

// Replaces the table's content by the strings, each read as UTF-8, in order; empty strings and
// repeats stay.
void SoapStringVectorToGStringTable(const std::vector<std::string>& source, GTable<GString>& target);
