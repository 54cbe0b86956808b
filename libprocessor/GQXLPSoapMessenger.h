#pragma once

#include "base/string/GString.h"
#include "processing/messenger/GQXLPMessenger.h"

// The processor's one way out: the messenger of library processing, which sends every status,
// validation and setting request to the library process manager, once each, on the calling
// thread. A call that fails is written to the debug log and dropped: the manager polls the
// processor's status anyway. The processor's server (GQXLPSoapServer) is apart from it.
class GQXLPSoapMessenger : public GQXLPMessenger {
 public:
  GQXLPSoapMessenger();
  ~GQXLPSoapMessenger() override;

  void SendJobStatus(const GQXCJobStatus& status) override;
  void KeepFinishedJob(const GQXLPJob& job, const GQXCJobStatus& status, const GDateTime& started) override;
  bool FindFinishedJob(int32_t jobID, GQXCJobStatus& status) override;
  void SendConfigurationStatus(const GQXLPJob& job) override;
  void SendProcessorStatus() override;
  void SendSettingUpdateRequest(const GQXCSetting& setting) override;
  // To the central log.
  void LogEvent(const GQXCDataString& message) override;

  // "GQXLPSoapMessenger (<id>) ", with the current date and time when asked for.
  static GString GetLogPrefix(bool withTime);
};
