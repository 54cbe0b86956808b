/*
 * Turns Help commands announced by the command-state tool into opened web pages, PDF manuals or an
 * update check, and repeats the scheduled update check at idle time. StartHelpMenu creates the
 * command listener and the idler together behind a start counter, and StopHelpMenu deletes them
 * when the last start is matched. Both kinds of update check follow one path: read the settings
 * into locals, let the check change them, store them back, then bring the reminder controls of the
 * preferences tool into line. Only the check the user asks for also sends its dates to the engine.
 */
#include "monitor/shell/GQXMUHelpMenu.h"

#include <ctime>
#include <memory>

#include "GQXCSoapEngineProxy.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/holder/GAutoPtr.h"
#include "base/net/GNetServices.h"
#include "base/signal/GLibrarySignals.h"
#include "base/signal/GSubject.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/update/GLUpdateCheck.h"
#include "common/update/GLUpdateCheckPrefs.h"
#include "monitor/shell/GQXMUHelpDocuments.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXEProxy.h"

// A const array at namespace scope has internal linkage by default; the extern declarations in the
// included header are what make these patterns visible to other files.
const char kGQXMUUserGuidePattern[] = "Quarrix Server User Guide (%1).pdf";
const char kGQXMUQuickStartGuidePattern[] = "Quarrix Server Quick-Start Guide (%1).pdf";
const char kGQXMUReadMePattern[] = "Quarrix Server Read Me (%1).pdf";
const char kGQXMULicensePattern[] = "Quarrix Server License (%1).pdf";

namespace {
constexpr int32_t kFileDoesNotExist = 41000086;

// The maker's web addresses.
const char kHomePage[] = "https://www.corvane.example/";
const char kVouchedServicePage[] = "https://vouched.corvane.example/";
const char kMakerSite[] = "https://www.corvane.example";
const char kProfileLibraryPath[] = "/go/pdfprofilelibrary.htm";
const char kActionListLibraryPath[] = "/go/actionlistindex.htm";

// Counts the starts not yet matched by a stop. The two objects below are owned here and live from
// the first start to the last stop.
int32_t sStartCount = 0;
HelpMenuHandlerListener* sHandler = nullptr;
UpdateAppIdler* sIdler = nullptr;

// Gives null when there are no monitor tools; the listener's constructor tests for that before
// adding the tool.
GSubject* CommandStateTool() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr ? tools->mCommandStateTool : nullptr;
}

GString Concat(const char* first, const char* second) {
  GString text(first);
  text += GString(second);
  return text;
}

// The engine keeps the dates and hands them to the cleaner, which runs the server's own checks.
void SendUpdateDates(const GDateTime& lastCheck, const GDateTime& lastNotification, const GDateTime& firstAttempt) {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  GQXCProxyManager* manager = GetProxyManager();
  if (manager == nullptr) {
    if (debug.IsActive()) debug << "Error sending AppUpdateDatesChanged: " << lastCheck << " no proxy manager\n";
    return;
  }
  GAutoPtr<GQXEProxy> proxy = manager->GetEngineProxy();
  // Without an engine proxy the dates are dropped quietly. The settings were stored before this
  // call, so only the engine misses them.
  if (proxy.Get() == nullptr) return;
  // The empty braces zero the fields, so one that the conversion leaves alone does not carry a
  // random value to the engine.
  struct tm check {};
  struct tm notification {};
  struct tm attempt {};
  DateTimeToSoap(lastCheck, check);
  DateTimeToSoap(lastNotification, notification);
  DateTimeToSoap(firstAttempt, attempt);
  int result = 0;
  // The call stands left of && so that it is made whether or not debug output is on; only the
  // message depends on IsActive.
  if (proxy->AppUpdateDatesChanged(check, notification, attempt, result) != SOAP_OK && debug.IsActive()) {
    debug << "Error sending AppUpdateDatesChanged: " << lastCheck << " " << GQXCSoapText::FaultText(proxy.Get())
          << "\n";
  }
}

void ApplyReminderSettings(GQXMTPrefsMgrTool* tool, int notifyInterval) {
  if (tool == nullptr) return;
  const GQXMUReminderSettings settings = GQXMUReminderSettingsFor(notifyInterval);
  tool->SetNotifyChecked(settings.checked);
  if (settings.setsMode) tool->SetNotifyFrequency(settings.mode);
}

// Returns the preferences tool itself when there is one. Otherwise it makes a settings object
// owned by the caller's pointer, so the reference is valid only while that pointer lives.
GLUpdateCheckPrefs& MonitorSettings(std::unique_ptr<GLUpdateCheckPrefs>& own) {
  if (GQXMTPrefsMgrTool* tool = GetPrefsMgrTool()) return *tool;
  own = std::make_unique<GLUpdateCheckPrefs>();
  return *own;
}
}  // namespace

// --- HelpMenuHandlerListener -----------------------------------------------------------------------

HelpMenuHandlerListener::HelpMenuHandlerListener(GSubject* commandStateTool) {
  if (commandStateTool != nullptr) AddTool(commandStateTool);
  StartObserving();
}

HelpMenuHandlerListener::~HelpMenuHandlerListener() { StopObserving(); }

void HelpMenuHandlerListener::Update(GSubject*, int event) {
  switch (event) {
    case kGQXMUHomePageCommand:
      OpenWebPage(GString(kHomePage));
      break;
    case kGQXMUVouchedServiceCommand:
      OpenWebPage(GString(kVouchedServicePage));
      break;
    case kGQXMUOnlineDocumentationCommand:
      OpenWebPageByKey("documentation");
      break;
    case kGQXMUProfileLibraryCommand:
      OpenWebPage(Concat(kMakerSite, kProfileLibraryPath));
      break;
    case kGQXMUActionListLibraryCommand:
      OpenWebPage(Concat(kMakerSite, kActionListLibraryPath));
      break;
    case kGQXMUKnowledgeBaseCommand:
      OpenWebPageByKey("knowledgebase");
      break;
    case kGQXMUReportProblemCommand:
      OpenWebPageByKey("reportproblem");
      break;
    case kGQXMUCheckForUpdatesCommand:
      CheckForUpdatesNow();
      break;
    case kGQXMUUserGuideCommand:
      // OpenManual drops the result of opening, since the document helper has already shown the
      // alert on a failure.
      OpenManual(kGQXMUUserGuidePattern);
      break;
    case kGQXMUQuickStartGuideCommand:
      OpenManual(kGQXMUQuickStartGuidePattern);
      break;
    case kGQXMUReadMeCommand:
      OpenManual(kGQXMUReadMePattern);
      break;
    case kGQXMULicenseCommand:
      OpenManual(kGQXMULicensePattern);
      break;
    // Numbers not handled above, the About command (78) among them, are ignored here.
    default:
      break;
  }
}

// --- UpdateAppIdler --------------------------------------------------------------------------------

UpdateAppIdler::UpdateAppIdler() {
  mStopwatch.Start();
  // The first run comes before the subscription, so no idle signal can start a second run inside
  // it. The restart afterwards makes the interval count from the end of that run.
  RunUpdateSchedule();
  mStopwatch.Restart();
  Subscribe(kIdleSignal);
}

UpdateAppIdler::~UpdateAppIdler() {
  UnsubscribeAll();
  mStopwatch.Stop();
}

void UpdateAppIdler::Receive(int, GEmptyMessage&) {
  // Exactly 300 seconds is still too early, since the test needs more than the interval.
  if (mStopwatch.GetSeconds() <= kIntervalSeconds) return;
  // With this restart, an idle signal arriving during the run finds a young stopwatch and returns,
  // unless the run itself lasts over 300 seconds. The second restart counts the next wait from the
  // end of the run.
  mStopwatch.Restart();
  RunUpdateSchedule();
  mStopwatch.Restart();
}

// --- Start and stop ------------------------------------------------------------------------------

void StartHelpMenu() {
  // Two starts followed by one stop leave the count at 1 and both objects alive; the second stop
  // deletes them.
  if (sStartCount++ > 0) return;
  sHandler = new HelpMenuHandlerListener(CommandStateTool());
  sIdler = new UpdateAppIdler();
}

void StopHelpMenu() {
  // The zero test comes first, so a stop without a start does not push the count below zero.
  if (sStartCount == 0 || --sStartCount > 0) return;
  delete sIdler;
  sIdler = nullptr;
  delete sHandler;
  sHandler = nullptr;
}

int32_t GetHelpMenuStartCount() { return sStartCount; }

std::u16string GQXMUHelpMenuText(int command) {
  switch (command) {
    case kGQXMUHomePageCommand:
      return u"&Corvane Home Page";
    case kGQXMUVouchedServiceCommand:
      return u"Corvane &Vouched PDF Service";
    case kGQXMUOnlineDocumentationCommand:
      return u"&Online Documentation";
    case kGQXMUProfileLibraryCommand:
      return u"&PDF Profile Library";
    case kGQXMUActionListLibraryCommand:
      return u"&Action List Library";
    case kGQXMUKnowledgeBaseCommand:
      return u"&Search Knowledge Base";
    case kGQXMUReportProblemCommand:
      return u"&Report a Problem";
    case kGQXMUUserGuideCommand:
      return u"&User Guide (PDF)";
    case kGQXMUQuickStartGuideCommand:
      return u"&Quick-Start Guide (PDF)";
    case kGQXMUReadMeCommand:
      return u"&Read Me (PDF)";
    case kGQXMULicenseCommand:
      return u"&License Agreement (PDF)";
    case kGQXMUAboutCommand:
      return u"&About Corvane Quarrix Server";
    default:
      return std::u16string();
  }
}

// --- Documents and pages -------------------------------------------------------------------------

void OpenManual(const char* pattern) { GQXMUOpenHelpDocument(GQXMUHelpFileName(pattern), kFileDoesNotExist); }

void OpenWebPage(const GString& address) { GNetOpenInBrowser(address); }

// The key documentation, for instance, gives the path /go/documentation.htm on the maker's site.
// The key goes in unescaped, so it must already be fit for an address.
GString GQXMUMakerPageAddress(const char* key) {
  GString address(kMakerSite);
  address += GString("/go/");
  address += GString(key);
  address += GString(".htm");
  return address;
}

void OpenWebPageByKey(const char* key) { OpenWebPage(GQXMUMakerPageAddress(key)); }

// --- Update check --------------------------------------------------------------------------------

GQXMUReminderSettings GQXMUReminderSettingsFor(int notifyInterval) {
  GQXMUReminderSettings settings;
  // Worked values: 2 gives checked with mode 2, 4 gives checked with mode 0, 5 gives unchecked
  // with no mode set, and 6 gives checked with no mode set.
  settings.checked = notifyInterval != GLUpdateCheckPrefs::kNotifyNever;
  if (notifyInterval >= GLUpdateCheckPrefs::kNotifyDaily && notifyInterval <= GLUpdateCheckPrefs::kNotifyMonthly) {
    settings.setsMode = true;
    settings.mode = notifyInterval;
  } else if (notifyInterval == GLUpdateCheckPrefs::kNotifyOnAppLaunch ||
             notifyInterval == GLUpdateCheckPrefs::kNotifyOnce) {
    settings.setsMode = true;
    settings.mode = 0;
  }
  return settings;
}

void CheckForUpdatesNow(GLUpdateCheckPrefs& settings, GQXMTPrefsMgrTool* tool) {
  GDateTime lastNotification;
  GDateTime lastCheck;
  GDateTime firstAttempt;
  // The check works on local copies, and its results reach the settings only through the setters
  // after it returns. If it throws, the stored values stay as they were.
  settings.GetLastNotification(lastNotification);
  settings.GetLastCheck(lastCheck);
  // Read only to be passed on to the engine; this check does not take the first attempt time, so
  // it is not stored back.
  settings.GetFirstAttemptTime(firstAttempt);
  bool available = settings.GetUpdateIsAvailable();
  int interval = settings.GetUpdateInterval();
  int notifyInterval = settings.GetNotifyInterval();
  GLRunUpdateCheckNow(lastNotification, available, lastCheck, interval, notifyInterval);
  settings.SetLastNotification(lastNotification);
  settings.SetUpdateIsAvailable(available);
  settings.SetLastCheck(lastCheck);
  settings.SetUpdateInterval(interval);
  settings.SetNotifyInterval(notifyInterval);
  // Sent after the settings are stored, so a failing engine call loses none of the new values.
  SendUpdateDates(lastCheck, lastNotification, firstAttempt);
  ApplyReminderSettings(tool, notifyInterval);
}

void RunUpdateSchedule(GLUpdateCheckPrefs& settings, GQXMTPrefsMgrTool* tool) {
  int interval = settings.GetUpdateInterval();
  int notifyInterval = settings.GetNotifyInterval();
  GDateTime lastCheck;
  GDateTime lastNotification;
  GDateTime firstAttempt;
  settings.GetLastCheck(lastCheck);
  settings.GetLastNotification(lastNotification);
  settings.GetFirstAttemptTime(firstAttempt);
  bool available = settings.GetUpdateIsAvailable();
  GLRunScheduledUpdateCheck(lastNotification, interval, notifyInterval, available, lastCheck, firstAttempt);
  settings.SetLastNotification(lastNotification);
  settings.SetUpdateIsAvailable(available);
  settings.SetLastCheck(lastCheck);
  settings.SetUpdateInterval(interval);
  settings.SetNotifyInterval(notifyInterval);
  // Unlike the manual check, the schedule takes the first attempt time too, so it is stored with
  // the rest.
  settings.SetFirstAttemptTime(firstAttempt);
  ApplyReminderSettings(tool, notifyInterval);
}

void CheckForUpdatesNow() {
  // This pointer must outlive the call below, because MonitorSettings may return a reference to
  // the object it holds.
  std::unique_ptr<GLUpdateCheckPrefs> own;
  CheckForUpdatesNow(MonitorSettings(own), GetPrefsMgrTool());
}

void RunUpdateSchedule() {
  std::unique_ptr<GLUpdateCheckPrefs> own;
  RunUpdateSchedule(MonitorSettings(own), GetPrefsMgrTool());
}
