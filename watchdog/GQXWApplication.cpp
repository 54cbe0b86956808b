/*
 * Brings the watchdog's process-wide services up and takes them down again. Starting loads the
 * preferences, joins the arguments stored there to the command line, and parses both into one
 * static state that the getters read. The resulting port goes into the service locator, after
 * which the proxies, the outbox and the log transport are set up. Parsing therefore has to follow
 * the preferences and precede the locator. A request for help ends the start before any of those
 * services exist.
 */
#include "watchdog/GQXWApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GVersionInfo.h"
#include "base/text/GStringUtilities.h"
#include "common/init/GQXCCommonLayer.h"
#include "soap/convert/GQXCLoggerLogTransport.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCOutbox.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "watchdog/GQXWPreferences.h"
#include "watchdog/GQXWServiceLocator.h"
#include "watchdog/GQXWSoapCalls.h"

namespace {

constexpr int kResourcesFolder = 11;
// The proxies of the watchdog wait 30 s for a peer: a hung peer must not hold its main loop.
constexpr int kProxyTimeout = 30;

// Holds the results of argument parsing, with the values that apply when no switch changes them.
struct StartupState {
  int watchdogPort = GQXWServiceLocator::kWatchdogPort;
  bool keepConsole = false;
  GString output;
};

// Created on first use, so the getters work even before a start and then return the defaults.
StartupState& State() {
  static StartupState state;
  return state;
}

// Keeps a copy of the text besides writing it, so GetWatchdogStartupOutput can return it later.
// The flush makes it appear at once even when stdout is a pipe.
void Print(const GString& text) {
  State().output += text;
  const GBuffer bytes = text.ToUTF8();
  std::fwrite(bytes.CStr(), 1, static_cast<size_t>(bytes.Length()), stdout);
  std::fflush(stdout);
}

bool IsOption(const GString& argument) { return !argument.IsEmpty() && argument.UnitAt(0) == u'-'; }

bool StartsWith(const GString& text, const char* prefix) {
  const GBuffer bytes = text.ToUTF8();
  const size_t length = std::strlen(prefix);
  return static_cast<size_t>(bytes.Length()) >= length && std::strncmp(bytes.CStr(), prefix, length) == 0;
}

// A port from 1 to 65535, decimal digits only.
bool ParsePort(const GString& text, int& port) {
  const GBuffer bytes = text.ToUTF8();
  // Five digits at most keep the value at or below 99999, so the sum cannot overflow an int.
  if (bytes.Length() == 0 || bytes.Length() > 5) return false;
  int value = 0;
  for (int i = 0; i < bytes.Length(); ++i) {
    const char c = bytes.CStr()[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // The output is written only on success, so a rejected value leaves the caller's port as it was.
  // "00080" passes as 80, while "70000" fails here.
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

void PrintUsage() {
  GString usage("Usage: -h\n        Help - print this information.\n");
  const GBuffer debug = GQXCDebugStream::GetOptionsUsage("        ");
  usage += GString::FromUTF8(debug.CStr(), debug.Length());
  usage += GString("        -w port: the port the WatchDog serves on (default 50700).\n");
  Print(usage);
}

// False when help was asked for.
bool CheckArguments(const GTable<GString>& arguments) {
  bool freeConsole = true;
  // Index 0 is the program's name.
  for (int index = 1; index < arguments.Count(); ++index) {
    const GString& argument = arguments[index];
    if (argument == GString("-h")) {
      PrintUsage();
      return false;
    }
    if (GQXCDebugStream::Get().ParseSwitch(arguments, &IsOption, index, freeConsole)) {
      // The stream moved past the switch and its value; the loop moves past the last one.
      --index;
      continue;
    }
    // A missing or bad port falls through to the message below and does not stop the start. The
    // value is then examined as an argument of its own, so "-w 70000" normally reports both parts
    // and the earlier port stays.
    if (argument == GString("-w") && index + 1 < arguments.Count() &&
        ParsePort(arguments[index + 1], State().watchdogPort)) {
      ++index;
      continue;
    }
    // These words are accepted without a message and change nothing here.
    if (argument == GString("install") || argument == GString("uninstall") || argument == GString("quit") ||
        StartsWith(argument, "-psn_0_"))
      continue;
    GString message("Watchdog error: An invalid part has been ignored: ");
    message += argument;
    message += GString("\n");
    Print(message);
  }
  State().keepConsole = !freeConsole;
  return true;
}

// The stored arguments come after the given ones, so they win where a switch repeats: "-w 50701"
// on the command line and "-w 50702" in the preferences give 50702.
void AppendExtraArguments(GTable<GString>& arguments) {
  const GString extra = GPrefs::GetString(GBuffer(GQXWPreferences::kGroupStartup),
                                          GBuffer(GQXWPreferences::kKeyExtraArguments));
  if (extra.IsEmpty()) return;
  GTable<GString> parts;
  GSplitString(extra, GString(" "), parts, false);
  for (int i = 0; i < parts.Count(); ++i) arguments.Append(parts[i]);
}

}  // namespace

bool StartWatchdogApplication(int argc, const char* const* argv) {
  GTable<GString> arguments;
  for (int i = 0; i < argc; ++i) arguments.Append(GString::FromUTF8(argv[i]));
  return StartWatchdogApplication(arguments);
}

bool StartWatchdogApplication(const GTable<GString>& given) {
  // Clears the port, console flag and text of an earlier start in the same process.
  State() = StartupState();
  GQXCInitCommonLayer(kQXCCreateServerFolders);
  GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
  GPrefs::Initialize(GString("Quarrix Server/QuarrixServerWatchdog"), GPrefs::kSystemFlag);

  GTable<GString> arguments;
  // The caller's table is const, and the stored arguments are appended to this copy.
  arguments.CopyFrom(given);
  GLocalization::Initialize(GPathName(GGetSpecialFolderPath(kResourcesFolder), GString("lng")), GString("QXW"), 0,
                            4999, 4);
  AppendExtraArguments(arguments);
  if (!CheckArguments(arguments)) return false;

  SetRunningServices(new GQXCRunningServices);
  const GPathName sessionPath(GGetSpecialFolderPath(kQXCFolderServer), GString(GQXWPreferences::kSessionFileName));
  // The session level must be registered before the locator is built, because the locator is
  // handed that level.
  GPrefs::RegisterLevel(GQXWPreferences::kSessionLevel, new GPrefsFile(sessionPath, GEncoding::GetUnicode()), true);
  RegisterWatchdogDefaults();
  SetServiceLocator(new GQXWServiceLocator(GPrefs::GetLevel(GPrefs::kSystemLevel),
                                           GPrefs::GetLevel(GQXWPreferences::kSessionLevel), State().watchdogPort));
  // The locator's defaults belong in the file, where an administrator finds and edits them.
  GPrefs::FlushAll();
  CreateProxyManager();
  GetProxyManager()->SetTimeout(kProxyTimeout);
  SetWatchdogOutbox(new GQXCOutbox);
  // From here on the central log reaches the logger; while it is not up, messages wait in
  // back-up files.
  GQXCLoggerLogTransport::Install();
  return true;
}

// Undoes the start: the outbox goes while the proxies and the locator still exist, and the
// preferences close last.
void EndWatchdogApplication() {
  // The last calls (the monitors' status Quit) go out before the proxies' globals go.
  SetWatchdogOutbox(nullptr);
  GQXCLoggerLogTransport::Remove();
  SetRunningServices(nullptr);
  SetServiceLocator(nullptr);
  DestroyProxyManager();
  GVersionInfo::Set(nullptr);
  try {
    GPrefs::Shutdown();
  } catch (const GException&) {
    // The end goes on: the defaults are written again at the next start.
  }
}

// Before a start this is the default port; afterwards it is the last valid -w value, if there was
// one.
int GetWatchdogPort() { return State().watchdogPort; }

bool IsWatchdogConsoleKept() { return State().keepConsole; }

// The reference is to the static state, so the next start empties the text behind it; copy it to
// keep it longer.
const GString& GetWatchdogStartupOutput() { return State().output; }
