#pragma once

#include "base/container/GTable.h"

class GBuffer;
class GQXCJobStatus;
class GQXCProgressUpdateInfo;
class GQXCSetting;
class GQXCValidateConfig;

// The onward calls that the process manager's bookkeeping makes, each once, never throwing; what
// is retried is the manager's decision. The process uses the SOAP calls (GQXLPMSoapCalls); the
// bookkeeping's tests record them.
class GQXLPMCalls {
 public:
  virtual ~GQXLPMCalls();

  // The processor's status, or NoResponse (7) when it cannot be asked.
  virtual int SendStatusRequest(const GBuffer& instanceID) = 0;
  // The statuses of several processors, in the order of the ids; by default asked one after the
  // other. The process asks them all at once, so that a question to every processor costs one
  // round trip and not one per processor.
  virtual void SendStatusRequests(const GTable<GBuffer>& instanceIDs, GTable<int>& statuses);
  // The same for a caller that cannot wait long (the engine waits for the list of free
  // processors): a processor slow to answer counts as not answering, and is asked again with
  // patience from the background. By default the same as SendStatusRequests.
  virtual void SendQuickStatusRequests(const GTable<GBuffer>& instanceIDs, GTable<int>& statuses);
  virtual bool SendProgressInterval(const GBuffer& instanceID, const GQXCProgressUpdateInfo& info) = 0;
  virtual bool SendSetting(const GBuffer& instanceID, const GQXCSetting& setting) = 0;
  virtual bool SendFreeSlotCount(int count) = 0;
  virtual bool SendStatusUpdate(const GQXCJobStatus& status) = 0;
  virtual bool SendRequestSettingUpdate(const GQXCSetting& setting) = 0;
  virtual bool SendValidatedConfigurations(const GTable<GQXCValidateConfig>& configs) = 0;
  // True when the validity checker took the configuration.
  virtual bool SendValidateConfig(const GQXCValidateConfig& config) = 0;
};
