#pragma once

#include "base/string/GString.h"
#include "libprocessor/GQXLPLibProcessorService.h"
#include "soap/frame/GQXCgSoapServer.h"

// The processor's GQXLP server: "LibProcessor" under the processor's instance id. Its operations
// reach library processing on the main loop's passes; what the processor sends goes out through
// its messenger (GQXLPSoapMessenger) instead.
class GQXLPSoapServer : public GQXCgSoapServer<GQXLPLibProcessorService> {
 public:
  explicit GQXLPSoapServer(const GString& instanceID);
};
