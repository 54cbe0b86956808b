/*
 * Reads and writes the watchdog's settings in the preference levels. Some readers correct what
 * they find, such as a window below zero or a processor count above 99, so the stored values may
 * stay raw. The Register functions fill in missing keys and leave existing ones alone, while the
 * language and processor setters overwrite. SetWatchdogPreferences joins the parts: it stores and
 * saves the values, then hands the processor number to the running monitors.
 */
#include "watchdog/GQXWPreferences.h"

#include <sched.h>

#include <thread>

#include "GQXCSoapMonitorProxy.h"
#include "base/container/GTable.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXMUProxy.h"
#include "watchdog/GQXWServiceLocator.h"
#include "watchdog/GQXWSoapCalls.h"

namespace {

using namespace GQXWPreferences;

// "Sending the new number of concurrent files to one or more UIs"

const GBuffer& ProcessMonitoring() {
  static const GBuffer group(kGroupProcessMonitoring);
  return group;
}

// Does not save; the caller flushes once after its last default.
void SetDefault(const char* group, const char* key, const GString& value) {
  GPrefs::SetIfMissing(GPrefs::kSystemLevel, GBuffer(group), GBuffer(key), value);
}

int ReadInteger(const char* key) { return GPrefs::GetInteger(ProcessMonitoring(), GBuffer(key)); }

}  // namespace

// The cores this process may run on: a server confined to some of the machine's cores (a cpuset,
// taskset, a container's limit) starts processors for those, not for every core it cannot use.
int GetProcessorCount() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // The call fails when the kernel's processor mask does not fit into cpu_set_t; the count below
  // then takes over.
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return count;
  }
  // The standard lets this return 0 when the number cannot be found out.
  const unsigned count = std::thread::hardware_concurrency();
  return count == 0 ? 1 : static_cast<int>(count);
}

int GetPingInterval() { return ReadInteger(kKeyPingInterval); }

int GetPingFailureWindow() {
  // The empty text is tested first because a stored 0 is a setting of its own: it leaves the count
  // of failed Pings as the only condition for a restart.
  if (GPrefs::GetString(ProcessMonitoring(), GBuffer(kKeyPingFailureWindow)).IsEmpty()) return kDefaultPingFailureWindow;
  const int seconds = ReadInteger(kKeyPingFailureWindow);
  return seconds < 0 ? 0 : seconds;
}

int GetNumberOfLibProcessors() {
  int count = ReadInteger(kKeyNumberOfLibProcessors);
  // With 8 allowed cores a stored 0 gives 9; with 128 it gives 129, which the next line cuts to
  // 99.
  if (count <= 0) count = GetProcessorCount() + 1;
  return count > kMaxLibProcessors ? kMaxLibProcessors : count;
}

int GetMaxNumberOfRestarts() { return ReadInteger(kKeyMaxNumberOfRestarts); }

int GetResetRestartCountPeriod() { return ReadInteger(kKeyResetRestartCountPeriod); }

void RegisterWatchdogDefaults() {
  SetDefault(kGroupProcessMonitoring, kKeyPingInterval, GString("30"));
  SetDefault(kGroupProcessMonitoring, kKeyPingFailureWindow, GString(kDefaultPingFailureWindow));
  // Written as counted, uncapped: the reader caps it, so a machine that later gets a smaller
  // limit or more ports keeps a sensible value.
  SetDefault(kGroupProcessMonitoring, kKeyNumberOfLibProcessors, GString(GetProcessorCount() + 1));
  SetDefault(kGroupProcessMonitoring, kKeyMaxNumberOfRestarts, GString("10"));
  SetDefault(kGroupProcessMonitoring, kKeyResetRestartCountPeriod, GString("60"));
  SetDefault(kGroupStartup, kKeyCustomInitPath, GString("QuarrixServerCustomInit.sh"));
  SetDefault(kGroupStartup, kKeyCustomInitOptions, GString("optional notwatched"));
  GPrefs::FlushAll();
}

void RegisterLibProcessorDefaults(int count) {
  for (int k = 1; k <= count; ++k) {
    // For k = 1 the key ends in "WatchdogOptions p1", one key for each processor instance.
    GBuffer key(kKeyLibProcessorOptions);
    key += "p";
    key += GBuffer(k);
    GPrefs::SetIfMissing(GPrefs::kSystemLevel, GBuffer(kGroupStartup), key, GString("LowPriority"));
  }
}

void SetUserLanguage(const GString& userName, const GString& language) {
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer("UserLanguages"), userName.ToUTF8(), language);
  GPrefs::FlushAll();
}

void SetGeneralLanguage(const GString& language) {
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer("General"), GBuffer("Language"), language);
  GPrefs::FlushAll();
}

GString GetUserLanguage() {
  GString user;
  GSystem::GetUserName(user);
  GString language;
  // An unnamed user has no key to look up and gets the general language, as does a user without an
  // entry.
  if (!user.IsEmpty()) language = GPrefs::GetString(GBuffer("UserLanguages"), user.ToUTF8());
  if (language.IsEmpty()) language = GPrefs::GetString(GBuffer("General"), GBuffer("Language"));
  return language;
}

void SetWatchdogPreferences(const GBuffer& userName, const GString& userLanguage, const GString& language,
                            int numberOfLibProcessors) {
  // The bytes are decoded here and encoded again as the key, so the user name must be UTF-8.
  SetUserLanguage(GString::FromUTF8(userName.CStr(), userName.Length()), userLanguage);
  SetGeneralLanguage(language);
  GPrefs::SetString(GPrefs::kSystemLevel, ProcessMonitoring(), GBuffer(kKeyNumberOfLibProcessors),
                    GString(numberOfLibProcessors));
  // The language setters have saved their own keys; this save is for the processor number.
  GPrefs::FlushAll();
  SendConcurrentFilesToMonitors(numberOfLibProcessors);
}

void SendConcurrentFilesToMonitors(int count) {
  GQXCRunningServices* services = GetRunningServices();
  if (services == nullptr) return;
  // Entries whose process has ended go first, so that no call is spent on a monitor that is gone.
  GQXWServiceLocator::DropEndedEntries();
  GTable<GBuffer> monitors;
  services->GetInstanceIDs(GBuffer(GQXCServiceNames::kMonitor), monitors);
  for (int i = 0; i < monitors.Count(); ++i) SendConcurrentFilesToMonitor(monitors[i], count);
}
