#pragma once

#include "processing/messenger/GQXLPMessenger.h"

// The messenger of a process that has no one to report to (the monitor's validity checker): it
// writes debug lines, and passes logged events to the central log when its log-through flag is on.
class GQXLPDummyMessenger : public GQXLPMessenger {
 public:
  explicit GQXLPDummyMessenger(bool logThrough) : mLogThrough(logThrough) {}

  void SendJobStatus(const GQXCJobStatus& status) override;
  void SendConfigurationStatus(const GQXLPJob& job) override;
  void SendProcessorStatus() override;
  void SendSettingUpdateRequest(const GQXCSetting& setting) override;
  void LogEvent(const GQXCDataString& message) override;

  bool IsLogThrough() const { return mLogThrough; }

 private:
  bool mLogThrough;
};
