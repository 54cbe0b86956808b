#pragma once

#include <string>

#include "GQXCSoapLibProcessSchedulerService.h"

// The library process scheduler's service (GQXLPS), which the library process manager calls. Every
// operation only queues its work and answers at once.
// An operation this class does not override answers gSOAP's "not implemented" fault.
class GQXLPSSoapService : public GQXCSoap::LibProcessSchedulerService {
 public:
  GQXLPSSoapService() = default;
  GQXLPSSoapService(const GQXLPSSoapService& other) = default;

  int SetFreeSlotCount(int inNbFreeSlots, int& result) override;
  int SetStatusUpdate(const GQXCSoap::GQXCgSoapJobStatus& inJobStatus, int& result) override;
  int RequestSettingUpdate(const GQXCSoap::GQXCgSoapSetting& inSetting, int& result) override;
  int Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) override;
  int DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                    int& result) override;
};
