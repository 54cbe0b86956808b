#pragma once

#include <cstdint>

#include "base/path/GPathName.h"
#include "base/signal/GReceiver.h"

class GQXCJobInfo;
class GQXCJobStatus;
class GQXCProgressUpdateInfo;
class GQXLPSMessenger;

// Passes the engine's signals on to the library process scheduler: the free-slot count wanted,
// the jobs to schedule and abort, the progress subscription, the temp folder, and the job
// statuses the manager sent, which go on to the job manager.
class GQXLPSReceiver : public GReceiver<GEmptyMessage>,
                       public GReceiver<GQXCJobInfo>,
                       public GReceiver<GQXCProgressUpdateInfo>,
                       public GReceiver<uint32_t>,
                       public GReceiver<GQXCJobStatus>,
                       public GReceiver<GPathName> {
 public:
  explicit GQXLPSReceiver(GQXLPSMessenger& scheduler);
  ~GQXLPSReceiver() override;
  GQXLPSReceiver(const GQXLPSReceiver&) = delete;
  GQXLPSReceiver& operator=(const GQXLPSReceiver&) = delete;

  void Receive(int number, GEmptyMessage& message) override;
  void Receive(int number, GQXCJobInfo& job) override;
  void Receive(int number, GQXCProgressUpdateInfo& info) override;
  void Receive(int number, uint32_t& jobID) override;
  void Receive(int number, GQXCJobStatus& status) override;
  void Receive(int number, GPathName& folder) override;

 private:
  GQXLPSMessenger& mScheduler;
};
