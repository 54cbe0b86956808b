/*
 * Sends the monitor's requests to the engine, the job manager, the logger and the watchdog, and
 * sets up and tears down what its callback service needs. An operation converts its arguments to
 * wire types, takes a new proxy from Proxies(), makes one call and reports the outcome to the
 * debug output through Succeeded or Failed. True means that the call returned SOAP_OK; the int
 * result a server sends back is not part of the answer. Initialize turns a GException into false,
 * while the other operations let it pass to their caller.
 */
#include "monitor/tools/GQXMTSOAPTool.h"

#include <chrono>

#include "GQXCSoapH.h"
#include "base/error/GException.h"
#include "base/holder/GAutoPtr.h"
#include "base/signal/GLibrarySignals.h"
#include "base/system/GSystem.h"
#include "base/time/GDateTime.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCPreferences.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTMonitorService.h"
#include "monitor/tools/GQXMTTools.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXCgSoapServer.h"
#include "soap/frame/GQXEProxy.h"
#include "soap/frame/GQXJMProxy.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/frame/GQXWProxy.h"

namespace {

// The activation queue of the monitor: callbacks arrive in bursts (a job manager replaying every
// job's status), far below this.
constexpr unsigned kQueueCapacity = 2000;

// Taken by value because the line break is appended to this copy.
void Line(GString text) {
  text += GString("\n");
  GQXCDebugOutput::Write(text);
}

// The failure line, then the proxy's fault description.
bool Failed(const char* line, soap* context) {
  // The context must be the proxy that made the failed call and must still exist, because the
  // fault text is read from it. The constant false lets a caller report and return in one
  // statement.
  Line(line);
  Line(GQXCSoapText::FaultText(context));
  return false;
}

bool Succeeded(const char* line) {
  Line(line);
  return true;
}

GQXCProxyManager& Proxies() {
  GQXCProxyManager* manager = GetProxyManager();
  // Throwing here lets callers use the reference without a null test, but they must be ready for
  // the exception.
  if (manager == nullptr) throw GSimpleException(40720300);
  return *manager;
}

// gSOAP reads positive values as seconds. They apply to this one proxy and have to be set before
// its call is made.
void SetTimeouts(soap* context, int sendSeconds, int receiveSeconds) {
  context->send_timeout = sendSeconds;
  context->recv_timeout = receiveSeconds;
}

// The default branch stands for ePreferences, which holds because Initialize rejects kinds outside
// 0 to 3 before it asks for the line.
const char* InitializeStartLine(int kind) {
  switch (kind) {
    case GQXMTSOAPTool::eMainHotFolderView:
      return "<< GQXMTSOAPTool::Initialize(eMainHotFolderView) >>";
    case GQXMTSOAPTool::eProgressMgr:
      return "<< GQXMTSOAPTool::Initialize(eProgressMgr) >>";
    case GQXMTSOAPTool::eHistoryMgr:
      return "<< GQXMTSOAPTool::Initialize(eHistoryMgr) >>";
    default:
      return "<< GQXMTSOAPTool::Initialize(ePreferences) >>";
  }
}

}  // namespace

GQXMTSOAPTool::GQXMTSOAPTool()
    : mServerStarted(false), mNotifyAtOnce(true), mStartupBits(0), mTicking(false), mServerUsed(false), mClock(nullptr) {
  GString user;
  GSystem::GetUserName(user);
  // The server object exists from here on, though it is not started, so GetInstanceID and
  // GetServerPort can use mServer without a null test.
  mServer.reset(new Server(GBuffer("Monitor"), user.ToUTF8()));
  GetGQXCGlobals().GetProcessLock().Enter();
  // Installed before the service can be started, because its connection threads put their
  // callbacks into this queue.
  SetActivationQueue(new GQXCActivationQueue(kQueueCapacity));
}

GQXMTSOAPTool::~GQXMTSOAPTool() {
  // The tick is unsubscribed first, so that no signal reaches the tool while its parts are being
  // taken down. mTicking tells whether there is a subscription to end.
  if (mTicking) {
    Unsubscribe(kRepeaterSignal);
    mTicking = false;
  }
  // The start and stop threads touch the server object: they end before it goes.
  JoinThreads();
  mServer.reset();
  // The queue goes after the server, whose connection threads fill it, and the process lock taken
  // in the constructor is given back last.
  SetActivationQueue(nullptr);
  GetGQXCGlobals().GetProcessLock().Leave();
}

const GBuffer& GQXMTSOAPTool::GetInstanceID() const { return mServer->GetInstanceID(); }

int GQXMTSOAPTool::GetServerPort() const { return mServer->IsRunning() ? mServer->GetPort() : -1; }

int64_t GQXMTSOAPTool::Now() const {
  if (mClock != nullptr) return mClock();
  // The steady clock does not follow changes of the system time, so a limit measured on it keeps
  // its length. Its starting point is arbitrary: only differences between two values mean
  // something.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// --- Outgoing calls ---------------------------------------------------------------------------

bool GQXMTSOAPTool::Initialize(int kind) {
  // Kinds such as -1 or 4 are refused without a debug line. This check is also what lets the
  // default branch below mean ePreferences.
  if (kind < eMainHotFolderView || kind > ePreferences) return false;
  try {
    Line(InitializeStartLine(kind));
    // The job manager and the logger are given this id to know the monitor by, and Finalize must
    // pass the same one. The engine calls take no id.
    const std::string id = GQXCSoapText::FromName(GetInstanceID());
    int result = 0;
    switch (kind) {
      case eMainHotFolderView: {
        // The pointer owns the proxy and frees it when the case block ends; Failed is called
        // before that, while the fault can still be read.
        GAutoPtr<GQXEProxy> proxy = Proxies().GetEngineProxy();
        if (proxy->InitializeHotFolderView(result) != SOAP_OK)
          return Failed(" GQXMTSOAPTool::Initialise - eHotFoldeMgr failed.", proxy.Get());
        return Succeeded("<< GQXMTSOAPTool::Initialize(eMainHotFolderView) succes >>");
      }
      case eProgressMgr: {
        GAutoPtr<GQXJMProxy> proxy = Proxies().GetJobManagerProxy();
        if (proxy->RegisterJobProgressView(kProgressUpdateFraction, kProgressUpdateTime, id, result) != SOAP_OK)
          return Failed(" GQXMTSOAPTool::Initialise - eProgressMgr failed.", proxy.Get());
        return Succeeded("<< GQXMTSOAPTool::Initialize(eProgressMgr) succes >>");
      }
      case eHistoryMgr: {
        GAutoPtr<GQXLogProxy> proxy = Proxies().GetLoggerProxy();
        // Zeroed at the start, so the count is defined even before the answer is filled in.
        GQXCSoap::GQXLoggSoapSubscribe answer{};
        if (proxy->Subscribe(id, answer) != SOAP_OK)
          return Failed(" GQXMTSOAPTool::Initialise - eHistoryMgr failed.", proxy.Get());
        Line("<< GQXMTSOAPTool::Initialize(eHistoryMgr) succes >>");
        // The subscription already stands at this point. Without a history tool the number of logs
        // is dropped and the answer is still true.
        GQXMTTools* tools = GetMonitorTools();
        if (tools != nullptr && tools->mHistoryMgrTool != nullptr)
          tools->mHistoryMgrTool->SetExpectedCount(answer.mTotalNumberOfLogs);
        return true;
      }
      default: {
        GAutoPtr<GQXEProxy> proxy = Proxies().GetEngineProxy();
        if (proxy->InitializedPreferencesView(result) != SOAP_OK)
          return Failed(" GQXMTSOAPTool::Initialise - ePreferences failed.", proxy.Get());
        return Succeeded("<< GQXMTSOAPTool::Initialize(ePreferences) succes >>");
      }
    }
  } catch (const GException& exception) {
    // A failure to get a proxy or to convert the id ends here as two debug lines and false, so the
    // caller handles it like a failed call.
    Line("<< GQXMTSOAPTool::Initialize failed >>");
    GString text;
    exception.GetDescription(text);
    Line(text);
    return false;
  }
}

// Undoes Initialize for the same kind, with the same server and the same id. There is no try block
// here, so an exception from Proxies() reaches the caller.
bool GQXMTSOAPTool::Finalize(int kind) {
  int result = 0;
  const std::string id = GQXCSoapText::FromName(GetInstanceID());
  switch (kind) {
    case eMainHotFolderView: {
      Line("<< GQXMTSOAPTool::Finalize(eMainHotFolderView) >>");
      GAutoPtr<GQXEProxy> proxy = Proxies().GetEngineProxy();
      if (proxy->FinalizeHotFolderView(result) != SOAP_OK)
        return Failed(" GQXMTSOAPTool::Finalise - eHotFolderMgr failed.", proxy.Get());
      return Succeeded("<< GQXMTSOAPTool::Finalize(eMainHotFolderView) succes >>");
    }
    case eProgressMgr: {
      Line("<< GQXMTSOAPTool::Finalize(eProgressMgr) >>");
      GAutoPtr<GQXJMProxy> proxy = Proxies().GetJobManagerProxy();
      if (proxy->UnregisterJobProgressView(id, result) != SOAP_OK)
        return Failed(" GQXMTSOAPTool::Finalise - eProgressMgr failed.", proxy.Get());
      return Succeeded("<< GQXMTSOAPTool::Finalize(eProgressMgr) succes >>");
    }
    case eHistoryMgr: {
      Line("<< GQXMTSOAPTool::Finalize(eHistoryMgr) >>");
      GAutoPtr<GQXLogProxy> proxy = Proxies().GetLoggerProxy();
      if (proxy->Unsubscribe(id, result) != SOAP_OK)
        return Failed(" GQXMTSOAPTool::Finalise - eHistoryMgr failed.", proxy.Get());
      return Succeeded("<< GQXMTSOAPTool::Finalize(eHistoryMgr) succes >>");
    }
    case ePreferences: {
      Line("<< GQXMTSOAPTool::Finalize(ePreferences) >>");
      GAutoPtr<GQXEProxy> proxy = Proxies().GetEngineProxy();
      if (proxy->FinalizedPreferencesView(result) != SOAP_OK)
        return Failed(" GQXMTSOAPTool::Finalise - ePreferences failed.", proxy.Get());
      return Succeeded("<< GQXMTSOAPTool::Finalize(ePreferences) succes >>");
    }
    // Kinds are not checked beforehand as in Initialize; an unknown one ends here without a call
    // or a debug line.
    default:
      return false;
  }
}

// Only the job manager is asked. No paused state is kept or changed here, so true does not mean
// that the view already shows the pause.
bool GQXMTSOAPTool::PauseAllJobs() {
  Line("<< GQXMTSOAPTool::PauseAllJobs(...) >>");
  GAutoPtr<GQXJMProxy> proxy = Proxies().GetJobManagerProxy();
  int result = 0;
  if (proxy->PauseJobs(result) != SOAP_OK) return Failed(" GQXMTSOAPTool::PauseAllJobs failed.", proxy.Get());
  return Succeeded("<< GQXMTSOAPTool::PauseAllJobs succes >>");
}

bool GQXMTSOAPTool::ResumeAllJobs() {
  Line("<< GQXMTSOAPTool::ResumeAllJobs(...) >>");
  GAutoPtr<GQXJMProxy> proxy = Proxies().GetJobManagerProxy();
  int result = 0;
  if (proxy->ResumeJobs(result) != SOAP_OK) return Failed(" GQXMTSOAPTool::ResumeAllJobs failed.", proxy.Get());
  return Succeeded("<< GQXMTSOAPTool::ResumeAllJobs succes >>");
}

bool GQXMTSOAPTool::RemoveJobs(const GTable<int>& jobIDs) {
  std::vector<unsigned int> ids;
  // The wire type is unsigned. The cast keeps the bits of a 32-bit id, so one held as -1294967296
  // goes out as 3000000000.
  for (int id : jobIDs) ids.push_back(static_cast<unsigned int>(id));
  GAutoPtr<GQXJMProxy> proxy = Proxies().GetJobManagerProxy();
  int result = 0;
  // All ids travel in one StopJob call, so there is one outcome for the whole list and not one for
  // each job.
  if (proxy->StopJob(ids, result) != SOAP_OK) return Failed(" GQXMTSOAPTool::RemoveJobs failed.", proxy.Get());
  return Succeeded("<< GQXMTSOAPTool::RemoveJobs succes >>");
}

bool GQXMTSOAPTool::GetServerLanguage(GString& language) {
  Line("<< GQXMTSOAPTool::GetServerLanguage() >>");
  GAutoPtr<GQXEProxy> proxy = Proxies().GetEngineProxy();
  std::string answer;
  if (proxy->GetLanguage(answer) != SOAP_OK) return Failed(" GQXMTSOAPTool::GetServerLanguage failed.", proxy.Get());
  // Reached only after SOAP_OK; the answer waits in a local string until then, which keeps the
  // caller's language on failure.
  language = GQXCSoapText::ToString(answer);
  return Succeeded("<< GQXMTSOAPTool::GetServerLanguage succes >>");
}

bool GQXMTSOAPTool::ChangePassword(const GString& password) {
  Line("<< GQXMTSOAPTool::ChangePassword(...) >>");
  GAutoPtr<GQXEProxy> proxy = Proxies().GetEngineProxy();
  int result = 0;
  if (proxy->ChangedPassword(GQXCSoapText::FromString(password), result) != SOAP_OK)
    return Failed(" GQXMTSOAPTool::ChangePassword failed.", proxy.Get());
  return Succeeded("<< GQXMTSOAPTool::ChangePassword succes >>");
}

bool GQXMTSOAPTool::UnlockSettings(const GString& password, bool& outUnlocked) {
  // As in ChangePassword, the debug line shows (...) in place of the argument. Keep the typed
  // password out of it when changing this text.
  Line("<< GQXMTSOAPTool::UnlockSettings(...) >>");
  // Cleared before anything can fail, so an old true never survives a failed call. The return
  // value and this flag are separate: a wrong password gives true with outUnlocked false.
  outUnlocked = false;
  GAutoPtr<GQXEProxy> proxy = Proxies().GetEngineProxy();
  bool answer = false;
  if (proxy->UnlockSettings(GQXCSoapText::FromString(password), answer) != SOAP_OK)
    return Failed(" GQXMTSOAPTool::UnlockSettings failed.", proxy.Get());
  outUnlocked = answer;
  return Succeeded("<< GQXMTSOAPTool::UnlockSettings succes >>");
}

bool GQXMTSOAPTool::Add(const std::vector<GQXCDataExtended>& definitions) {
  Line("<< GQXMTSOAPTool::Add(...) >>");
  // Sized in advance so that each definition is converted in place and wire[i] belongs to
  // definitions[i].
  std::vector<GQXCSoap::GQXCgSoapDataExtended> wire(definitions.size());
  for (size_t i = 0; i < definitions.size(); ++i) DataExtendedToSoap(definitions[i], wire[i]);
  GAutoPtr<GQXEProxy> proxy = Proxies().GetEngineProxy();
  int result = 0;
  if (proxy->AddHotFolders(wire, result) != SOAP_OK) return Failed(" GQXMTSOAPTool::Add failed.", proxy.Get());
  return Succeeded("<< GQXMTSOAPTool::Add succes >>");
}

bool GQXMTSOAPTool::Edit(const GQXMTHotFolderTable& definitions) {
  std::vector<GQXCSoap::GQXCgSoapDataExtendedDictEntry> wire(definitions.size());
  for (size_t i = 0; i < definitions.size(); ++i) {
    // The key tells the engine which hot folder to change and the value holds its new definition;
    // both come from the same table entry.
    wire[i].mKey = GQXCSoapText::FromString(definitions[i].first);
    DataExtendedToSoap(definitions[i].second, wire[i].mValue);
  }
  GAutoPtr<GQXEProxy> proxy = Proxies().GetEngineProxy();
  int result = 0;
  if (proxy->EditHotFolders(wire, result) != SOAP_OK) return Failed(" GQXMTSOAPTool::Edit failed.", proxy.Get());
  return Succeeded("<< GQXMTSOAPTool::Edit succes >>");
}

bool GQXMTSOAPTool::Remove(const GTable<GString>& hotFolderIDs) {
  Line("<< GQXMTSOAPTool::Remove(...) >>");
  std::vector<std::string> ids;
  // The ids are converted first and sent together, so the whole selection is removed by a single
  // request.
  for (const GString& id : hotFolderIDs) ids.push_back(GQXCSoapText::FromString(id));
  GAutoPtr<GQXEProxy> proxy = Proxies().GetEngineProxy();
  int result = 0;
  if (proxy->RemoveHotFolders(ids, result) != SOAP_OK) return Failed(" GQXMTSOAPTool::Remove failed.", proxy.Get());
  return Succeeded("<< GQXMTSOAPTool::Remove succes >>");
}

bool GQXMTSOAPTool::UpdatePreferences(const GQXCPreferences& preferences, int concurrentFiles,
                                      const GString& userLanguage) {
  // Remembers how the engine call went, since the watchdog is still to be called after a failure.
  bool ok = true;
  {
    // This block limits the engine's wire data and proxy, which are gone before the watchdog's
    // proxy is fetched.
    GQXCSoap::GQXCgSoapPreferences wire;
    PreferencesToSoap(preferences, wire);
    GAutoPtr<GQXEProxy> proxy = Proxies().GetEngineProxy();
    int result = 0;
    if (proxy->ChangedPreferences(wire, result) != SOAP_OK)
      ok = Failed(" GQXMTSOAPTool::UpdatePreferences failed (engine).", proxy.Get());
    else
      Line("<< GQXMTSOAPTool::UpdatePreferences (engine) succes >>");
  }
  GQXCSoap::GQXCgSoapWatchDogPreferences watchdog;
  watchdog.mSender = GQXCSoapText::FromName(GetInstanceID());
  watchdog.mUserLanguage = GQXCSoapText::FromString(userLanguage);
  // The two languages have different sources: the engine's comes from the preferences, the user's
  // from the argument.
  watchdog.mEngineLanguage = GQXCSoapText::FromString(preferences.GetLanguage());
  watchdog.mNumberOfConcurrentFilesToProcess = concurrentFiles;
  GAutoPtr<GQXWProxy> proxy = Proxies().GetWatchdogProxy();
  int result = 0;
  // A failure here gives false even though the engine may already have taken its preferences;
  // nothing is rolled back.
  if (proxy->SetPreferences(watchdog, result) != SOAP_OK)
    return Failed(" GQXMTSOAPTool::UpdatePreferences failed (watchdog).", proxy.Get());
  Line("<< GQXMTSOAPTool::UpdatePreferences (watch dog) succes >>");
  // Still false when only the engine failed, although the watchdog has its new values by then. A
  // caller that tries again sends both parts once more.
  return ok;
}

bool GQXMTSOAPTool::AskSpecialEventHistory(const GDateTime& since) {
  // Zeroed so that a field the conversion does not set holds 0 and not a leftover value.
  struct tm date {};
  DateTimeToSoap(since, date);
  GAutoPtr<GQXLogProxy> proxy = Proxies().GetLoggerProxy();
  int result = 0;
  // The call only places the request: its answer is a single int and brings no events with it.
  if (proxy->AskEventHistory(GQXCSoapText::FromName(GetInstanceID()), date, result) != SOAP_OK)
    return Failed(" GQXMTSOAPTool::AskSpecialEventHistory failed.", proxy.Get());
  return Succeeded("<< GQXMTSOAPTool::AskSpecialEventHistory succes >>");
}

bool GQXMTSOAPTool::RemoveHistory(const GTable<int64_t>& uniqueIDs) {
  std::vector<LONG64> ids;
  // LONG64 is gSOAP's 64-bit integer, so the ids keep their full range, unlike the job ids, which
  // go out as 32 bits.
  for (int64_t id : uniqueIDs) ids.push_back(static_cast<LONG64>(id));
  GAutoPtr<GQXLogProxy> proxy = Proxies().GetLoggerProxy();
  int result = 0;
  if (proxy->RemoveLog(ids, result) != SOAP_OK) return Failed(" GQXMTSOAPTool::RemoveHistory failed.", proxy.Get());
  return Succeeded("<< GQXMTSOAPTool::RemoveHistory succes >>");
}

bool GQXMTSOAPTool::QuitWatchdog(bool removeFromLoginItems) {
  Line("<< GQXMTSOAPTool::QuitWatchdog(...) >>");
  GAutoPtr<GQXWProxy> proxy = Proxies().GetWatchdogProxy();
  // Limits each wait for sending or receiving to 15 seconds, so a watchdog that stops answering
  // cannot hold up the caller without end.
  SetTimeouts(proxy.Get(), 15, 15);
  int result = 0;
  if (proxy->Quit(removeFromLoginItems, result) != SOAP_OK)
    return Failed(" GQXMTSOAPTool::QuitWatchdog failed.", proxy.Get());
  return Succeeded("<< GQXMTSOAPTool::QuitWatchdog succes >>");
}

bool GQXMTSOAPTool::RestartWatchdog() {
  Line("<< GQXMTSOAPTool::RestartWatchdog(...) >>");
  GAutoPtr<GQXWProxy> proxy = Proxies().GetWatchdogProxy();
  int result = 0;
  // The request is for the processes the watchdog watches; despite the method's name, the watchdog
  // itself is not asked to restart.
  if (proxy->RestartWatchedProcesses(result) != SOAP_OK)
    return Failed(" GQXMTSOAPTool::RestartWatchdog failed.", proxy.Get());
  return Succeeded("<< GQXMTSOAPTool::RestartWatchdog succes >>");
}

bool GQXMTSOAPTool::ForceQuitWatchdogChildren() {
  Line("<< GQXMTSOAPTool::ForceQuitWatchdogChildren(...) >>");
  GAutoPtr<GQXWProxy> proxy = Proxies().GetWatchdogProxy();
  int result = 0;
  // Ends the watched processes and sends the watchdog no request to quit; that is what
  // QuitWatchdog is for.
  if (proxy->TerminateWatchedProcesses(result) != SOAP_OK)
    return Failed(" GQXMTSOAPTool::ForceQuitWatchdogChildren failed.", proxy.Get());
  return Succeeded("<< GQXMTSOAPTool::ForceQuitWatchdogChildren succes >>");
}

bool GQXMTSOAPTool::WatchdogIsRunningAsLoginItem(bool& runningAsLoginItem, GString& loginUser) {
  // Fixes the limits at 10 seconds for sending and 20 for receiving; the private method leaves
  // them to its caller, so a different wait needs no second copy of the call.
  return AskIsRunningAsLoginItem(10, 20, runningAsLoginItem, loginUser);
}

bool GQXMTSOAPTool::AskIsRunningAsLoginItem(int sendSeconds, int receiveSeconds, bool& runningAsLoginItem,
                                            GString& loginUser) {
  Line("<< GQXMTSOAPTool::WatchdogIsRunningAsLoginItem(...) >>");
  GAutoPtr<GQXWProxy> proxy = Proxies().GetWatchdogProxy();
  SetTimeouts(proxy.Get(), sendSeconds, receiveSeconds);
  GQXCSoap::GQXWgSoapIsRunningAsLoginItem answer{};
  if (proxy->IsRunningAsLoginItem(answer) != SOAP_OK)
    return Failed(" GQXMTSOAPTool::IsRunningAsLoginItem failed.", proxy.Get());
  // Both out-arguments are written together and only after SOAP_OK, so a caller never sees one new
  // value beside one old one.
  runningAsLoginItem = answer.mRunningAsLoginItem;
  loginUser = GQXCSoapText::ToString(answer.mLogInUser);
  return Succeeded("<< GQXMTSOAPTool::IsRunningAsLoginItem succes >>");
}
