#pragma once

#include "soap/frame/GQXCMethodRequest.h"

// The update check, queued by the hourly tick.
class GQXCLMethodRequest_RunUpdateChecker : public GQXCMethodRequest {
 public:
  void Run() override;
};
