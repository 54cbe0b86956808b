#include "logger/GQXLogMonitorCalls.h"

#include <exception>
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
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXMUProxy.h"

namespace {

void TraceFailure(const char* context, const GBuffer& instanceID, const GString& fault) {
  GQXCDebugStream::Get() << context << "to " << instanceID << ":" << fault << "\n";
}

// Makes the call through a fresh proxy; false (traced) when there is no proxy or it failed.
template <class Call>
bool WithProxy(const GBuffer& instanceID, const char* context, Call call) {
  try {
    GQXCProxyManager* manager = GetProxyManager();
    if (manager == nullptr) {
      TraceFailure(context, instanceID, GString("no proxy manager"));
      return false;
    }
    GAutoPtr<GQXMUProxy> proxy = manager->GetMonitorProxy(instanceID);
    if (!proxy) return false;
    int answer = 0;
    if (call(*proxy, answer) == SOAP_OK) return true;
    TraceFailure(context, instanceID, GQXCSoapText::FaultText(proxy.Get()));
  } catch (const GException& exception) {
    GString description;
    exception.GetDescription(description);
    TraceFailure(context, instanceID, description);
  } catch (const std::exception& exception) {
    TraceFailure(context, instanceID, GString::FromUTF8(exception.what()));
  }
  return false;
}

}  // namespace

namespace GQXLogMonitorCalls {

bool AddLogs(const GBuffer& instanceID, const GTable<GQXCLogHistory>& entries, int first, int count) {
  if (count <= 0) return true;
  std::vector<GQXCSoap::GQXCgSoapLogHistory> wire(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) LogHistoryToSoap(entries[first + i], wire[static_cast<size_t>(i)]);
  return WithProxy(instanceID, "Error during GQXLogToHistory::SendSoapMessageToAddLogs:",
                   [&](GQXMUProxy& proxy, int& answer) { return proxy.AddLogs(wire, answer); });
}

bool RemoveLogs(const GBuffer& instanceID, const GTable<int64_t>& ids, const char* context) {
  if (ids.Count() == 0) return true;
  std::vector<LONG64> wire;
  for (int i = 0; i < ids.Count(); ++i) wire.push_back(static_cast<LONG64>(ids[i]));
  return WithProxy(instanceID, context, [&](GQXMUProxy& proxy, int& answer) { return proxy.RemoveLogs(wire, answer); });
}

bool NewEventsAvailable(const GBuffer& instanceID) {
  return WithProxy(instanceID, "Error during GQXLogReceiver::NewEventsAvailable",
                   [&](GQXMUProxy& proxy, int& answer) { return proxy.NewEventsAvailable(answer); });
}

bool UpdateEvents(const GBuffer& instanceID, const GTable<GQXCLogMessage>& events, int first) {
  std::vector<GQXCSoap::GQXCgSoapLogMessage> wire;
  for (int i = first < 0 ? 0 : first; i < events.Count(); ++i) {
    wire.emplace_back();
    LogMessageToSoap(events[i], wire.back());
  }
  return WithProxy(instanceID,
                   "GQXLogToFile: Soap Exception while trying to send GQXCMonitorServices::UpdateEvents: ",
                   [&](GQXMUProxy& proxy, int& answer) { return proxy.UpdateEvents(wire, answer); });
}

bool ReceiveLastSpecialEventsDate(const GBuffer& instanceID, const GDateTime& date) {
  struct tm wire {};
  DateTimeToSoap(date, wire);
  return WithProxy(instanceID, "Error during GQXLogServiceUpdateListener::ServiceStarted",
                   [&](GQXMUProxy& proxy, int& answer) { return proxy.ReceiveLastSpecialEventsDate(wire, answer); });
}

void GetRunningMonitors(GTable<GBuffer>& ids) {
  if (GQXCRunningServices* services = GetRunningServices()) services->GetInstanceIDs(GBuffer("Monitor"), ids);
}

}  // namespace GQXLogMonitorCalls
