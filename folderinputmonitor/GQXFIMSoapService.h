#pragma once

#include <string>
#include <vector>

#include "GQXCSoapFolderInputMonitorService.h"

// The GQXFIM operations. Ping answers at once and GetSupportInfo at once under the process lock;
// every other operation converts its request on the connection thread, queues the work for the
// main thread and is answered before it runs. No exception leaves an operation: it becomes the
// caller's fault answer, since the frame would end the process for it.
class GQXFIMSoapService : public GQXCSoap::FolderInputMonitorService {
 public:
  GQXFIMSoapService() = default;
  GQXFIMSoapService(const GQXFIMSoapService& other) = default;

  int RemoveJobFolders(std::vector<std::string> inJobIDs, int& result) override;
  int UpdateJobFolders(std::vector<GQXCSoap::GQXCgSoapJobFolderData> inData, bool inForceChange,
                       int& result) override;
  int FoldersTimeCheck(int inFoldersTimeCheck, int& result) override;
  int Quit(int& result) override;
  int UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices,
                            int& result) override;
  int GetSupportInfo(std::string& outSupportInfo) override;
  int Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) override;
  int DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                    int& result) override;
};
