#include "logger/GQXLogMonitorCalls.h"

#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GQXCSoapH.h"
#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/holder/GAutoPtr.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCLogHistory.h"
#include "common/job/GQXCLogMessage.h"
#include "soap/convert/GQXCDataStringConverters.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCOutbox.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXMUProxy.h"

namespace {

// A monitor answers these at once and does the work later: one that has not answered in this
// time hangs, and is set aside until it answers again.
constexpr int kCallTimeoutSeconds = 5;

GQXCOutbox* gOutbox = nullptr;
// Cleared at the outbox's end: a call the end left to finish by itself traces nothing, as the
// process may be tearing down what a trace needs.
std::atomic<bool> gOpen{false};

void TraceFailure(const char* context, const GBuffer& instanceID, const GString& fault) {
  GQXCDebugStream::Get() << context << "to " << instanceID << ":" << fault << "\n";
}

// Makes the proxy here, on the main thread, and the call on the monitor's worker of the outbox,
// so the logger's main loop never waits for a monitor (in place while there is no outbox). A
// keyed call replaces one of the same key that still waits. A failure is traced.
template <class Call>
void WithProxy(const GBuffer& instanceID, const char* context, const char* key, Call call) {
  try {
    GQXCProxyManager* manager = GetProxyManager();
    if (manager == nullptr) {
      TraceFailure(context, instanceID, GString("no proxy manager"));
      return;
    }
    GAutoPtr<GQXMUProxy> made = manager->GetMonitorProxy(instanceID);
    if (!made) return;
    made->connect_timeout = made->recv_timeout = made->send_timeout = kCallTimeoutSeconds;
    std::shared_ptr<GQXMUProxy> proxy(made.Release());
    const GBuffer monitor(instanceID);
    const bool inPlace = gOutbox == nullptr;
    GQXCOutbox::Call send = [proxy, monitor, context, call, inPlace]() {
      int answer = 0;
      const int result = call(*proxy, answer);
      if (result == SOAP_OK) return true;
      if (inPlace || gOpen) TraceFailure(context, monitor, GQXCSoapText::FaultText(proxy.get()));
      // A fault is an answer; a monitor that cannot be reached or does not answer is set aside.
      return result != SOAP_EOF && result != SOAP_TCP_ERROR;
    };
    if (inPlace) {
      send();
      return;
    }
    std::string peer(instanceID.IsEmpty() ? "" : instanceID.Data(), static_cast<size_t>(instanceID.Length()));
    gOutbox->Post(peer, key, std::move(send));
  } catch (const GException& exception) {
    GString description;
    exception.GetDescription(description);
    TraceFailure(context, instanceID, description);
  } catch (const std::exception& exception) {
    TraceFailure(context, instanceID, GString::FromUTF8(exception.what()));
  }
}

}  // namespace

namespace GQXLogMonitorCalls {

void AddLogs(const GBuffer& instanceID, const GTable<GQXCLogHistory>& entries, int first, int count) {
  if (count <= 0) return;
  auto wire = std::make_shared<std::vector<GQXCSoap::GQXCgSoapLogHistory>>(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) LogHistoryToSoap(entries[first + i], (*wire)[static_cast<size_t>(i)]);
  WithProxy(instanceID, "Error during GQXLogToHistory::SendSoapMessageToAddLogs:", "",
            [wire](GQXMUProxy& proxy, int& answer) { return proxy.AddLogs(*wire, answer); });
}

void RemoveLogs(const GBuffer& instanceID, const GTable<int64_t>& ids, const char* context) {
  if (ids.Count() == 0) return;
  auto wire = std::make_shared<std::vector<LONG64>>();
  for (int i = 0; i < ids.Count(); ++i) wire->push_back(static_cast<LONG64>(ids[i]));
  WithProxy(instanceID, context, "",
            [wire](GQXMUProxy& proxy, int& answer) { return proxy.RemoveLogs(*wire, answer); });
}

void NewEventsAvailable(const GBuffer& instanceID) {
  // One notice that has not gone yet stands for any number of events.
  WithProxy(instanceID, "Error during GQXLogReceiver::NewEventsAvailable", "NewEventsAvailable",
            [](GQXMUProxy& proxy, int& answer) { return proxy.NewEventsAvailable(answer); });
}

void UpdateEvents(const GBuffer& instanceID, const GTable<GQXCLogMessage>& events, int first) {
  auto wire = std::make_shared<std::vector<GQXCSoap::GQXCgSoapLogMessage>>();
  for (int i = first < 0 ? 0 : first; i < events.Count(); ++i) {
    wire->emplace_back();
    LogMessageToSoap(events[i], wire->back());
  }
  WithProxy(instanceID, "GQXLogToFile: Soap Exception while trying to send GQXCMonitorServices::UpdateEvents: ", "",
            [wire](GQXMUProxy& proxy, int& answer) { return proxy.UpdateEvents(*wire, answer); });
}

void ReceiveLastSpecialEventsDate(const GBuffer& instanceID, const GDateTime& date) {
  struct tm wire {};
  DateTimeToSoap(date, wire);
  WithProxy(instanceID, "Error during GQXLogServiceUpdateListener::ServiceStarted", "ReceiveLastSpecialEventsDate",
            [wire](GQXMUProxy& proxy, int& answer) {
              struct tm date = wire;
              return proxy.ReceiveLastSpecialEventsDate(date, answer);
            });
}

void OpenOutbox() {
  if (gOutbox == nullptr) gOutbox = new GQXCOutbox;
  gOpen = true;
}

void CloseOutbox() {
  gOpen = false;
  GQXCOutbox* outbox = gOutbox;
  gOutbox = nullptr;
  delete outbox;
}

void GetRunningMonitors(GTable<GBuffer>& ids) {
  if (GQXCRunningServices* services = GetRunningServices()) services->GetInstanceIDs(GBuffer("Monitor"), ids);
}

}  // namespace GQXLogMonitorCalls
