#include "soap/convert/GQXCLoggerLogTransport.h"

#include <exception>

#include "GQXCSoapH.h"
#include "base/error/GException.h"
#include "base/holder/GAutoPtr.h"
#include "base/string/GString.h"
#include "common/log/GQXCLogSupport.h"
#include "soap/convert/GQXCDataStringConverters.h"
#include "soap/convert/GQXCLogSupportSink.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXLogProxy.h"

namespace {

// Level of the trace written when the logger cannot be reached; the message itself is kept.
constexpr int kTraceLevel = 3;

// Set while this thread is sending: anything that logs on the way (a locator that fails while
// the logger's endpoint is looked up) goes to a back-up file instead of calling round again.
thread_local bool tSending = false;

class SendingScope {
 public:
  SendingScope() { tSending = true; }
  ~SendingScope() { tSending = false; }
  SendingScope(const SendingScope&) = delete;
  SendingScope& operator=(const SendingScope&) = delete;
};

void Trace(const GString& reason) {
  try {
    GString line("GQXCLoggerLogTransport: message not delivered to the logger: ");
    line += reason;
    line += GString("\n");
    GQXCDebugOutput::WriteAt(kTraceLevel, line);
  } catch (...) {
    // The trace is a courtesy; the caller only needs the result.
  }
}

int Send(const GQXCDataString& message) {
  GQXCProxyManager* manager = GetProxyManager();
  if (manager == nullptr) return GQXCLoggerLogTransport::kNotSent;
  GQXCSoap::GQXCgSoapDataString wire;
  DataStringToSoap(message, wire);
  GAutoPtr<GQXLogProxy> proxy = manager->GetLoggerProxy();
  if (!proxy) return GQXCLoggerLogTransport::kNotSent;
  int answer = 0;
  const int result = proxy->LogMessage(wire, answer);
  if (result != SOAP_OK) Trace(GQXCSoapText::FaultText(proxy.Get()));
  return result;
}

}  // namespace

int GQXCLoggerLogTransport::LogMessage(const GQXCDataString& message) {
  if (tSending) return kNotSent;
  SendingScope scope;
  try {
    return Send(message);
  } catch (const GException& exception) {
    GString description;
    exception.GetDescription(description);
    Trace(description);
  } catch (const std::exception&) {
    Trace(GString("unexpected failure"));
  }
  return kNotSent;
}

void GQXCLoggerLogTransport::Install() {
  GQXCLogSupport::SetTransport(new GQXCLoggerLogTransport);
  GQXCLogSupportSink::Install();
}

void GQXCLoggerLogTransport::Remove() {
  GQXCLogSupportSink::Remove();
  GQXCLogSupport::SetTransport(nullptr);
}
