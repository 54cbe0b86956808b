#pragma once

#include "soap/frame/GQXCMethodRequest.h"

// The full clean pass, queued by SetHotFolders and by the hourly tick.
class GQXCLMethodRequest_RunCleaner : public GQXCMethodRequest {
 public:
  void Run() override;
};
