/*
 * Carries the process manager's calls to the processors, the validity checker, the scheduler and
 * the engine over gSOAP. A call in GQXLPMSoapCalls releases the process lock, fetches a proxy,
 * converts its argument to the wire type where there is one, and turns a missing proxy or a failed
 * call into kNoResponse or false. SoapSender offers these functions through the GQXLPMCalls
 * interface and adds the question to many processors at once, spread over the asker threads.
 * Arguments are read while the lock is released, so they must not refer to tables that another
 * thread may change meanwhile.
 */
#include "libprocessmgr/GQXLPMSoapCalls.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/holder/GAutoPtr.h"
#include "base/process/GProcessServices.h"
#include "base/string/GBuffer.h"
#include "common/job/GQXCJobStatus.h"
#include "common/job/GQXCProgressUpdateInfo.h"
#include "common/job/GQXCValidateConfig.h"
#include "common/settings/GQXCSetting.h"
#include "libprocessmgr/GQXLPMAskerThreads.h"
#include "libprocessmgr/GQXLPMCalls.h"
#include "libprocessmgr/GQXLPMProcessLock.h"
#include "processing/messenger/GQXLPStatus.h"
#include "server/GQXCDebugDump.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "soap/convert/GQXCProcessorConverters.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServerSocket.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXLPProxy.h"
#include "soap/frame/GQXLPSProxy.h"

namespace {

using GQXCSoap::GQXLCEnums_Status;

// Gives an empty holder when no proxy manager is set. The callers test Get() before use and report
// an empty holder as a call that was not answered, so an unknown processor looks the same as a
// silent one.
GAutoPtr<GQXLPProxy> ProcessorProxy(const GBuffer& instanceID) {
  GQXCProxyManager* proxies = GetProxyManager();
  return proxies != nullptr ? proxies->GetLibProcessorProxy(instanceID) : GAutoPtr<GQXLPProxy>();
}

GAutoPtr<GQXLPSProxy> SchedulerProxy() {
  GQXCProxyManager* proxies = GetProxyManager();
  return proxies != nullptr ? proxies->GetLibProcessSchedulerProxy() : GAutoPtr<GQXLPSProxy>();
}

GAutoPtr<GQXEProxy> EngineProxy() {
  GQXCProxyManager* proxies = GetProxyManager();
  return proxies != nullptr ? proxies->GetEngineProxy() : GAutoPtr<GQXEProxy>();
}

// The calls the engine or the main loop wait on get the short time-outs.
void Shorten(soap* context) {
  // Only this proxy's context changes. A caller that needs other receive or send limits must set
  // them after Shorten, as SendValidateConfig and SendStatusRequest do, or they are overwritten
  // here.
  context->connect_timeout = GQXLPMSoapCalls::kProcessorConnectTimeout;
  context->recv_timeout = GQXLPMSoapCalls::kProcessorTimeout;
  context->send_timeout = GQXLPMSoapCalls::kProcessorTimeout;
}

// A processor stopped by a signal (SIGSTOP, a debugger) answers nothing until it is continued,
// which may be never: the wait for its answer ends as soon as it is seen stopped, so that its job
// goes to another processor at once rather than after the whole time-out. Continued later, the
// processor finds its caller gone and refuses the job. A processor only slow to answer (swapped
// out, starved) still gets the whole time-out.
class StoppedProcessorWatch {
 public:
  // Hooks itself into the context's receive callback for as long as it lives. It must be declared
  // after the proxy it watches, so that it is destroyed first and puts the callback back while the
  // context still exists.
  StoppedProcessorWatch(soap* context, const GBuffer& instanceID) : mContext(context) {
    GQXCRunningServices* services = GetRunningServices();
    GQXCRunningService service;
    // Without a known process ID there is nothing to look at: mReceive stays null, the context
    // keeps its own callback and time-outs, and the destructor leaves it alone.
    if (services == nullptr ||
        !services->Find(GBuffer(GQXCServiceNames::kLibProcessor), instanceID, service) || service.mProcessID <= 0)
      return;
    mProcessID = service.mProcessID;
    // The original callback is saved before it is replaced, since Receive still does the actual
    // reading through it.
    mReceive = context->frecv;
    // A gSOAP callback gets only the context, so the watch travels in its user field. The
    // destructor clears that field rather than restoring it, so nothing else may keep a value
    // there during the call.
    context->user = this;
    context->frecv = &StoppedProcessorWatch::Receive;
  }
  ~StoppedProcessorWatch() {
    if (mReceive == nullptr) return;
    mContext->frecv = mReceive;
    mContext->user = nullptr;
  }
  StoppedProcessorWatch(const StoppedProcessorWatch&) = delete;
  StoppedProcessorWatch& operator=(const StoppedProcessorWatch&) = delete;

 private:
  static constexpr int kLookMilliseconds = 200;

  // Waits in slices of kLookMilliseconds until data can be read, looking at the process after each
  // empty slice. With a recv_timeout of 1 second, for example, it gives up after about five slices
  // of 200 ms. Data that is already there is read without a look, even if the process has been
  // stopped since it sent it.
  static size_t Receive(soap* context, char* data, size_t size) {
    const StoppedProcessorWatch* watch = static_cast<const StoppedProcessorWatch*>(context->user);
    // The limit is taken afresh each time gSOAP asks for data, so it bounds the wait for the next
    // piece of an answer, not for the answer as a whole.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(context->recv_timeout);
    GProcessServices* processes = GGetProcessServices();
    while (processes != nullptr && GQXCServerSocket::WaitReadable(context->socket, kLookMilliseconds) == 0) {
      if (processes->IsProcessStopped(watch->mProcessID)) {
        GQXCDebugStream::Get() << "GQXLPMSoapCalls: process " << watch->mProcessID
                               << " is stopped; its answer is not waited for" << std::endl;
        // gSOAP takes 0 bytes as the end of the connection, so the call fails and the sender
        // returns kNoResponse.
        return 0;
      }
      // The whole time-out has passed: the answer is late as gSOAP's own wait would have found.
      if (std::chrono::steady_clock::now() >= until) return 0;
    }
    // Reached once the socket has something to report, or at once when there are no process
    // services to ask; in that case gSOAP's own time-out is the only limit.
    return watch->mReceive(context, data, size);
  }

  soap* mContext;
  int mProcessID = 0;
  size_t (*mReceive)(soap*, char*, size_t) = nullptr;
};

// Must run while the proxy still holds the result of the call, because the fault text is read from
// its context.
bool Succeeded(soap* context, const char* prefix, int result) {
  if (result == SOAP_OK) return true;
  GQXCDebugStream::Get() << prefix << GQXCSoapText::FaultText(context) << std::endl;
  return false;
}

// The trace lines of the calls: the time is written only when the line is (several calls a job).
void EntryLine(const char* call, const GBuffer& instanceID) {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (debug.IsActive()) debug << call << GQXCDumpTimeText() << " to " << instanceID << std::endl;
}

void EngineLine(const char* text) {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (debug.IsActive()) debug << "GQXLPMSoapCalls " << GQXCDumpTimeText() << ": " << text << std::endl;
}

// Adapts the free functions to the interface the manager calls. It adds no fields, so one object
// can serve several threads.
class SoapSender : public GQXLPMCalls {
 public:
  int SendStatusRequest(const GBuffer& id) override { return GQXLPMSoapCalls::SendStatusRequest(id); }
  void SendStatusRequests(const GTable<GBuffer>& ids, GTable<int>& statuses) override {
    AskAll(ids, statuses, GQXLPMSoapCalls::kProcessorTimeout);
  }
  void SendQuickStatusRequests(const GTable<GBuffer>& ids, GTable<int>& statuses) override {
    AskAll(ids, statuses, GQXLPMSoapCalls::kQuickStatusTimeout);
  }

 private:
  // Every processor is asked on a thread of its own, the first on the caller's: the engine waits
  // for the answer before it sends a job, and a processor that does not answer holds up no other.
  static void AskAll(const GTable<GBuffer>& ids, GTable<int>& statuses, int seconds) {
    // Released here as well as in SendStatusRequest, because the wait for the other threads'
    // answers must not hold the lock either.
    const GQXLPMProcessUnlock unlocked;
    const int count = ids.Count();
    statuses.RemoveAll();
    if (count == 0) return;
    struct Answers {
      std::mutex lock;
      std::condition_variable done;
      std::vector<int> statuses;
      int left = 0;
    };
    // Shared with the asking threads, so that the mutex and the condition outlive the last
    // thread's unlock even if this function has returned by then.
    std::shared_ptr<Answers> answers = std::make_shared<Answers>();
    answers->statuses.assign(static_cast<size_t>(count), GQXLCEnums::kNoResponse);
    // Counts the answers other than the first. For three processors it starts at 2 and the answers
    // for slots 1 and 2 bring it to 0; for a single one it is 0 from the start and the wait below
    // ends at once.
    answers->left = count - 1;
    for (int i = 1; i < count; ++i) {
      // Copied, as are the slot and the time-out, so that the question depends on nothing in this
      // loop's scope.
      const GBuffer id = ids[i];
      const size_t at = static_cast<size_t>(i);
      auto ask = [answers, id, at, seconds] {
        const int answer = GQXLPMSoapCalls::SendStatusRequest(id, seconds);
        // Taken only after the answer is in: the questions run side by side, and just the storing
        // of the answers is serialized.
        std::lock_guard<std::mutex> hold(answers->lock);
        answers->statuses[at] = answer;
        if (--answers->left == 0) answers->done.notify_all();
      };
      // No thread to be had: this one is asked here.
      if (!GQXLPMAskerThreads::Get().Run(ask)) ask();
    }
    // Asked after the others were handed out, so that its wait overlaps with theirs. Asked first,
    // its time would be added to the total.
    const int first = GQXLPMSoapCalls::SendStatusRequest(ids[0], seconds);
    std::unique_lock<std::mutex> hold(answers->lock);
    answers->done.wait(hold, [&] { return answers->left == 0; });
    answers->statuses[0] = first;
    // Appended by slot and not by arrival, so statuses[i] belongs to ids[i] whichever processor
    // answered first.
    for (int answer : answers->statuses) statuses.Append(answer);
  }

 public:
  bool SendProgressInterval(const GBuffer& id, const GQXCProgressUpdateInfo& info) override {
    return GQXLPMSoapCalls::SendProgressInterval(id, info);
  }
  bool SendSetting(const GBuffer& id, const GQXCSetting& setting) override {
    return GQXLPMSoapCalls::SendSetting(id, setting);
  }
  bool SendFreeSlotCount(int count) override { return GQXLPMSoapCalls::SendFreeSlotCount(count); }
  bool SendStatusUpdate(const GQXCJobStatus& status) override { return GQXLPMSoapCalls::SendStatusUpdate(status); }
  bool SendRequestSettingUpdate(const GQXCSetting& setting) override {
    return GQXLPMSoapCalls::SendRequestSettingUpdate(setting);
  }
  bool SendValidatedConfigurations(const GTable<GQXCValidateConfig>& configs) override {
    return GQXLPMSoapCalls::SendValidatedConfigurations(configs);
  }
  // Just kReceived counts as taken. A refusal and a missing answer both give false.
  bool SendValidateConfig(const GQXCValidateConfig& config) override {
    return GQXLPMSoapCalls::SendValidateConfig(config) == GQXLCEnums::kReceived;
  }
};

}  // namespace

// Every call into another process leaves the process lock for its time: a processor that does
// not answer (stopped, swapped out) holds up only the thread that called it, never the manager's
// other threads and the jobs they place.
namespace GQXLPMSoapCalls {

// Hands a job to a processor and returns its answer. The caller's status is written only when the
// call went through; after kNoResponse it is as the caller left it.
int SendProcess(const GBuffer& instanceID, const GQXCSoap::GQXCgSoapJobInfo& job, GQXCJobStatus& status) {
  // Declared first and so destroyed last: the process lock is taken again only after the watch and
  // the proxy are gone.
  const GQXLPMProcessUnlock unlocked;
  const char* prefix = "GQXLPMSoapCalls::SendProcess ";
  EntryLine(prefix, instanceID);
  GAutoPtr<GQXLPProxy> proxy = ProcessorProxy(instanceID);
  if (proxy.Get() == nullptr) return GQXLCEnums::kNoResponse;
  Shorten(proxy.Get());
  const StoppedProcessorWatch watch(proxy.Get(), instanceID);
  GQXLCEnums_Status answer = static_cast<GQXLCEnums_Status>(GQXLCEnums::kNoResponse);
  if (!Succeeded(proxy.Get(), prefix, proxy->Process(job, answer))) return GQXLCEnums::kNoResponse;
  status.mJobID = static_cast<int32_t>(job.mJobID);
  // Only these two answers set mStatus. Any other leaves it unchanged, although mJobID is already
  // filled in, so the returned answer has to be checked too.
  if (static_cast<int>(answer) == GQXLCEnums::kReceived) status.mStatus = GQXCJobStatus::kAccepted;
  if (static_cast<int>(answer) == GQXLCEnums::kRejected) status.mStatus = GQXCJobStatus::kRejected;
  return answer;
}

int SendValidateConfig(const GQXCValidateConfig& config) {
  const GQXLPMProcessUnlock unlocked;
  const char* prefix = "GQXLPMSoapCalls::SendValidateConfig ";
  GQXCDebugStream::Get() << prefix << GQXCDumpTimeText() << std::endl;
  GAutoPtr<GQXLPProxy> proxy = ProcessorProxy(GBuffer("VC"));
  if (proxy.Get() == nullptr) return GQXLCEnums::kNoResponse;
  Shorten(proxy.Get());
  // Replaces the receive and send limits from Shorten; the connect limit stays short, so a checker
  // that cannot be reached is still given up on quickly.
  proxy->recv_timeout = proxy->send_timeout = GQXLPMSoapCalls::kValidityCheckerTimeout;
  GQXCSoap::GQXCgSoapValidateConfig wire;
  ValidateConfigToSoap(config, wire);
  GQXLCEnums_Status answer = static_cast<GQXLCEnums_Status>(GQXLCEnums::kNoResponse);
  if (!Succeeded(proxy.Get(), prefix, proxy->ValidateConfig(wire, answer))) return GQXLCEnums::kNoResponse;
  return LPStatusToSoap(answer);
}

int SendStatusRequest(const GBuffer& instanceID, int timeoutSeconds) {
  const GQXLPMProcessUnlock unlocked;
  const char* prefix = "GQXLPMSoapCalls::SendStatusRequest ";
  EntryLine(prefix, instanceID);
  GAutoPtr<GQXLPProxy> proxy = ProcessorProxy(instanceID);
  if (proxy.Get() == nullptr) return GQXLCEnums::kNoResponse;
  Shorten(proxy.Get());
  // Set before the first receive, since the watch reads recv_timeout then and so keeps to the same
  // limit as gSOAP. Connecting has its own limit, which comes on top of timeoutSeconds.
  proxy->recv_timeout = timeoutSeconds;
  proxy->send_timeout = timeoutSeconds;
  const StoppedProcessorWatch watch(proxy.Get(), instanceID);
  GQXLCEnums_Status answer = static_cast<GQXLCEnums_Status>(GQXLCEnums::kNoResponse);
  if (!Succeeded(proxy.Get(), prefix, proxy->ProcStatusRequest(answer))) return GQXLCEnums::kNoResponse;
  return LPStatusToSoap(answer);
}

bool SendProgressInterval(const GBuffer& instanceID, const GQXCProgressUpdateInfo& info) {
  const GQXLPMProcessUnlock unlocked;
  const char* prefix = "GQXLPMSoapCalls::SendProgressInterval ";
  EntryLine(prefix, instanceID);
  GAutoPtr<GQXLPProxy> proxy = ProcessorProxy(instanceID);
  if (proxy.Get() == nullptr) return false;
  // Sent from the main loop: a processor that does not answer holds it up no longer than this.
  Shorten(proxy.Get());
  GQXCSoap::GQXCgSoapProgressUpdateInfo wire;
  ProgressUpdateInfoToSoap(info, wire);
  int unused = 0;
  return Succeeded(proxy.Get(), prefix, proxy->ProgressUpdate(wire, unused));
}

// True means that the call went through, not that the job has ended; the value the processor
// returns is not looked at. Shorten is not applied, so the time-outs the proxy came with stand.
bool SendAbortJob(const GBuffer& instanceID, uint32_t jobID) {
  const GQXLPMProcessUnlock unlocked;
  const char* prefix = "GQXLPMSoapCalls::SendAbortJob ";
  EntryLine(prefix, instanceID);
  GAutoPtr<GQXLPProxy> proxy = ProcessorProxy(instanceID);
  if (proxy.Get() == nullptr) return false;
  int unused = 0;
  return Succeeded(proxy.Get(), prefix, proxy->AbortJob(jobID, unused));
}

bool SendSetting(const GBuffer& instanceID, const GQXCSetting& setting) {
  const GQXLPMProcessUnlock unlocked;
  const char* prefix = "GQXLPMSoapCalls::SendSetting ";
  EntryLine(prefix, instanceID);
  GAutoPtr<GQXLPProxy> proxy = ProcessorProxy(instanceID);
  if (proxy.Get() == nullptr) return false;
  // Sent from the main loop: a processor that does not answer holds it up no longer than this.
  Shorten(proxy.Get());
  GQXCSoap::GQXCgSoapSetting wire;
  SettingToSoap(setting, wire);
  int unused = 0;
  return Succeeded(proxy.Get(), prefix, proxy->ChangeSetting(wire, unused));
}

bool SendFreeSlotCount(int count) {
  const GQXLPMProcessUnlock unlocked;
  // Nothing to tell counts as taken, so a caller that repeats a count until it is taken stops at
  // 0.
  if (count < 1) return true;
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (debug.IsActive())
    debug << "GQXLPMSoapCalls " << GQXCDumpTimeText() << ": Sending free slot count " << count << std::endl;
  GAutoPtr<GQXLPSProxy> proxy = SchedulerProxy();
  if (proxy.Get() == nullptr) return false;
  int unused = 0;
  return Succeeded(proxy.Get(), "GQXLPMSoapCalls::SendFreeSlotCount ", proxy->SetFreeSlotCount(count, unused));
}

bool SendStatusUpdate(const GQXCJobStatus& status) {
  const GQXLPMProcessUnlock unlocked;
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (debug.IsActive())
    debug << "GQXLPMSoapCalls " << GQXCDumpTimeText() << ": Sending status update for Job "
          << static_cast<int>(status.mJobID) << std::endl;
  GAutoPtr<GQXLPSProxy> proxy = SchedulerProxy();
  if (proxy.Get() == nullptr) return false;
  GQXCSoap::GQXCgSoapJobStatus wire;
  JobStatusToSoap(status, wire);
  int unused = 0;
  return Succeeded(proxy.Get(), "GQXLPMSoapCalls::SendStatusUpdate ", proxy->SetStatusUpdate(wire, unused));
}

bool SendRequestSettingUpdate(const GQXCSetting& setting) {
  const GQXLPMProcessUnlock unlocked;
  GQXCRunningServices* running = GetRunningServices();
  // With no scheduler among the running services the request fails before a proxy is fetched. The
  // manager keeps requests that were not taken and tries them again at a later tick.
  if (running == nullptr || !running->Contains(GBuffer(GQXCServiceNames::kLibProcessScheduler), GBuffer()))
    return false;
  EngineLine("Sending setting update request");
  GAutoPtr<GQXLPSProxy> proxy = SchedulerProxy();
  if (proxy.Get() == nullptr) return false;
  GQXCSoap::GQXCgSoapSetting wire;
  SettingToSoap(setting, wire);
  int unused = 0;
  return Succeeded(proxy.Get(), "GQXLPMSoapCalls::SendRequestSettingUpdate ",
                   proxy->RequestSettingUpdate(wire, unused));
}

bool SendValidatedConfigurations(const GTable<GQXCValidateConfig>& configs) {
  const GQXLPMProcessUnlock unlocked;
  // An empty table is a success without a call, even when the engine cannot be reached.
  if (configs.Count() == 0) return true;
  EngineLine("Sending validated configurations");
  GAutoPtr<GQXEProxy> proxy = EngineProxy();
  if (proxy.Get() == nullptr) return false;
  // All configurations go in one call, so the result holds for the whole table: after false the
  // caller cannot tell them apart and has to treat each as not delivered.
  std::vector<GQXCSoap::GQXCgSoapValidateConfig> wire(static_cast<std::size_t>(configs.Count()));
  for (int i = 0; i < configs.Count(); ++i) ValidateConfigToSoap(configs[i], wire[static_cast<std::size_t>(i)]);
  int unused = 0;
  return Succeeded(proxy.Get(), "GQXLPMSoapCalls::SendValidatedConfigurations ",
                   proxy->ValidatedConfigurations(wire, unused));
}

// Built at the first call, which C++ makes safe against several threads arriving at once, and kept
// until the process ends, so callers may hold on to the reference.
GQXLPMCalls& Sender() {
  static SoapSender sender;
  return sender;
}

}  // namespace GQXLPMSoapCalls
