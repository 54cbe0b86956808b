#pragma once

#include <cstdint>

#include "common/settings/GQXCSetting.h"

class GDateTime;
class GQXCDataString;
class GQXCJobStatus;
class GQXLPJob;

// Everything library processing reports leaves through its messenger: it never talks to another
// process itself. The library processor puts a messenger in place that forwards to the library
// process manager; the monitor keeps the dummy messenger. The slots keep their order, which the
// derived messengers of the processes follow.
class GQXLPMessenger {
 public:
  GQXLPMessenger() = default;
  GQXLPMessenger(const GQXLPMessenger&) = delete;
  GQXLPMessenger& operator=(const GQXLPMessenger&) = delete;

  virtual ~GQXLPMessenger();
  virtual void SendJobStatus(const GQXCJobStatus& status) = 0;
  // The job carries its error and warning lists, filled by the validation.
  virtual void SendConfigurationStatus(const GQXLPJob& job) = 0;
  // The implementation reads the layer's processor status itself (GetLPProcessorStatus).
  virtual void SendProcessorStatus() = 0;
  virtual void SendSettingUpdateRequest(const GQXCSetting& setting) = 0;
  virtual void LogEvent(const GQXCDataString& message) = 0;
  // Keeps the final status of a job on disk before it is sent, so that a status lost on its way
  // still reaches the engine; nothing where no engine is behind the messenger.
  virtual void KeepFinishedJob(const GQXLPJob& job, const GQXCJobStatus& status, const GDateTime& started);
  // The final status kept for the job by the processor that ended it (this one or another); false
  // when none is kept, and always where no engine is behind the messenger.
  virtual bool FindFinishedJob(int32_t jobID, GQXCJobStatus& status);

  // Sends the text of a library code, message 10000000 + code, as an event.
  void LogLibraryEvent(int32_t code);
};

// The messenger of the process, or null. Setting one deletes the one before; set at start-up and
// shut-down only.
GQXLPMessenger* GetLPMessenger();
void SetLPMessenger(GQXLPMessenger* messenger);
