#pragma once

#include <cstdint>

class GBuffer;
class GString;

// The watchdog's settings in its system preference file (level -4) and the level of its session
// file. Every reader goes through all registered levels; every writer writes level -4.
namespace GQXWPreferences {
// The level under which the session file "WatchdogSessionInfo" is registered.
constexpr int kSessionLevel = 45368;
constexpr const char* kSessionFileName = "WatchdogSessionInfo";

constexpr const char* kGroupProcessMonitoring = "ProcessMonitoring";
constexpr const char* kGroupStartup = "StartupPreferences";
constexpr const char* kKeyPingInterval = "PingInterval";
// Seconds that the failed Pings in a row of one process must span before it is restarted.
constexpr const char* kKeyPingFailureWindow = "PingFailureWindow";
constexpr int kDefaultPingFailureWindow = 30;
constexpr const char* kKeyNumberOfLibProcessors = "NumberOfLibProcessors";
constexpr const char* kKeyMaxNumberOfRestarts = "MaxNumberOfRestarts";
constexpr const char* kKeyResetRestartCountPeriod = "ResetRestartCountPeriod";
constexpr const char* kKeyExtraArguments = "QuarrixServerWatchdog ExtraArguments";
constexpr const char* kKeyCustomInitPath = "QuarrixServerCustomInit ApplicationPath";
constexpr const char* kKeyCustomInitOptions = "QuarrixServerCustomInit WatchdogOptions";
// Followed by the instance id ("p1" ...).
constexpr const char* kKeyLibProcessorOptions = "QuarrixServerLibProcessor WatchdogOptions ";

// The largest number of library processors the port ranges leave room for.
constexpr int kMaxLibProcessors = 99;
}  // namespace GQXWPreferences

// The number of processors the system reports (at least 1).
int GetProcessorCount();

int GetPingInterval();
// The stored window, the default when none is stored; never negative.
int GetPingFailureWindow();
// A stored value of 0 or less stands for the processor count plus one; capped at 99.
int GetNumberOfLibProcessors();
int GetMaxNumberOfRestarts();
int GetResetRestartCountPeriod();

// Writes the defaults of "ProcessMonitoring" and of the site start-up file at level -4 where
// that level lacks them, then saves all levels. What an administrator edited stays.
void RegisterWatchdogDefaults();
// The "LowPriority" option of the processing instances p1 to pn, written where missing; saved
// with the next save of the levels.
void RegisterLibProcessorDefaults(int count);

// Write the language keys at level -4 and save all levels.
void SetUserLanguage(const GString& userName, const GString& language);
void SetGeneralLanguage(const GString& language);
// The language of the user the watchdog runs as, else the general language.
GString GetUserLanguage();

// What the monitor's SetPreferences asks: the languages and the number of library processors,
// which takes effect at the next start of the watchdog; the number is passed on to every
// running monitor as the number of concurrent files.
void SetWatchdogPreferences(const GBuffer& userName, const GString& userLanguage, const GString& language,
                            int numberOfLibProcessors);
// Sends the number to every running monitor; a monitor that does not take it is reported by
// event 40331000.
void SendConcurrentFilesToMonitors(int count);
