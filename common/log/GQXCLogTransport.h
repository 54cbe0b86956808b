#pragma once

class GQXCDataString;

// The way from the central log function to the logger process. The SOAP frame supplies the real
// one (a fresh logger proxy per message); tests supply their own.
class GQXCLogTransport {
 public:
  GQXCLogTransport() = default;
  GQXCLogTransport(const GQXCLogTransport&) = delete;
  GQXCLogTransport& operator=(const GQXCLogTransport&) = delete;
  virtual ~GQXCLogTransport() = default;

  // Sends one message: 0 when the logger received and answered it, else a non-zero error code.
  // Never throws; it may be called from any thread.
  virtual int LogMessage(const GQXCDataString& message) = 0;
};
