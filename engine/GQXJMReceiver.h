#pragma once

#include <cstdint>

#include "base/path/GPathName.h"
#include "base/signal/GReceiver.h"

class GQXCJobInfo;
class GQXCJobStatus;
class GQXCSmtpSettings;

// Passes the engine's signals on to the job manager: free-slot counts, new jobs, job statuses
// (a final one finishes the job), the SMTP settings for notification mails and the quarantine
// folder. Made after the job manager, so no signal reaches a missing one.
class GQXJMReceiver : public GReceiver<int32_t>,
                      public GReceiver<GQXCJobInfo>,
                      public GReceiver<GQXCJobStatus>,
                      public GReceiver<GQXCSmtpSettings>,
                      public GReceiver<GPathName> {
 public:
  GQXJMReceiver();
  ~GQXJMReceiver() override;
  GQXJMReceiver(const GQXJMReceiver&) = delete;
  GQXJMReceiver& operator=(const GQXJMReceiver&) = delete;

  void Receive(int number, int32_t& count) override;
  void Receive(int number, GQXCJobInfo& job) override;
  void Receive(int number, GQXCJobStatus& status) override;
  void Receive(int number, GQXCSmtpSettings& settings) override;
  void Receive(int number, GPathName& folder) override;
};
