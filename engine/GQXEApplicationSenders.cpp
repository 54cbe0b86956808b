// The notification senders of GQXEApplication: each checks that its peer runs, reads the value
// from the engine's preferences or takes the request's payload, converts it to its wire record,
// makes the call through a fresh proxy and tells whether the peer took it.
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/holder/GAutoPtr.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"
#include "base/time/GDateTime.h"
#include "common/hotfolder/GQXCHotFolderStatus.h"
#include "common/hotfolder/JobFolderData.h"
#include "common/settings/GQXCPreferences.h"
#include "engine/GQXEApplication.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEHotFolders.h"
#include "engine/GQXEOutbox.h"
#include "engine/GQXEPreferences.h"
#include "engine/GQXESoapCalls.h"
#include "soap/convert/GQXCFolderConverters.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCEnumMappers.h"
#include "soap/frame/GQXFIMProxy.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/frame/GQXMUProxy.h"

namespace {

// Counted in UTF-8 bytes, not characters: LogonName compares it with the length of the encoded
// name.
constexpr int kMaxLogonName = 255;

// The position in the table is the notification's numeric value, so the order here must follow the
// enumeration. The names are more than log text: KeyOf builds its keys from them, so two
// notifications with the same name would replace each other while unsent.
const char* Name(GQXESoapNotification id) {
  static const char* const names[] = {"eSN_E_UI_SetPreferences",
                                      "eSN_E_UI_UpdatePendingFiles",
                                      "eSN_E_UI_SetProcessorLogonName",
                                      "eSN_E_UI_SetLockPassword",
                                      "eSN_E_UI_RemoveHotFolders",
                                      "eSN_E_FIM_SetJobFolders",
                                      "eSN_E_FIM_UpdateJobFolder",
                                      "eSN_E_FIM_RemoveJobFolder",
                                      "eSN_E_FIM_FoldersTimeCheck",
                                      "eSN_E_LM_LogFolder",
                                      "eSN_E_LM_MeasurementUnit",
                                      "eSN_E_LM_Language",
                                      "eSN_E_LM_SmtpSettings",
                                      "eSN_E_LM_AdminEmailAddress",
                                      "eSN_E_LM_LogCleaningParameters",
                                      "eSN_E_LM_UserInformation",
                                      "eSN_E_Cleaner_NotifyChangedCleanerSettings",
                                      "eSN_E_Cleaner_AddProcessedFile",
                                      "eSN_E_Cleaner_UpdateHotfolder",
                                      "eSN_E_UM_SmtpSettings",
                                      "eSN_E_UM_ApplicationUpdateNotification",
                                      "eSN_E_UM_AdminEmailAddress",
                                      "eSN_E_UM_UserInformation",
                                      "eSN_E_UM_LastChecks"};
  // The bound comes from the table's own size, so a name added at the end is covered at once; a
  // value outside the table gives a placeholder instead of a read past its end.
  return id >= 0 && id < static_cast<int>(sizeof(names) / sizeof(names[0])) ? names[id] : "eSN_?";
}

// The peer of a single-peer notification, running with the empty instance id.
bool IsRunning(const char* service) {
  // Without the services table or the proxy manager no call could be made, so either being null
  // counts as "not running".
  GQXCRunningServices* services = GetRunningServices();
  return services != nullptr && GetProxyManager() != nullptr && services->Contains(GBuffer(service), GBuffer());
}

std::string Wire(const GString& text) { return GQXCSoapText::FromString(text); }

// Keeps the order and any duplicates; an empty table gives an empty vector.
std::vector<std::string> WireIDs(const GTable<GString>& ids) {
  std::vector<std::string> out;
  for (int i = 0; i < ids.Count(); ++i) out.push_back(Wire(ids[i]));
  return out;
}

// The notifications that read the engine's state of the moment, or carry the newest payload of one
// hot folder: a newer one of the same key stands for one not yet sent.
std::string KeyOf(GQXESoapNotification id, const GString& hotFolderID = GString()) {
  // The key decides what may be dropped. Two updates for one hot folder share a key, while updates
  // for two hot folders must not, or the second folder's news would erase the first's.
  switch (id) {
    case eSN_E_UI_UpdatePendingFiles:
    case eSN_E_Cleaner_UpdateHotfolder: {
      // The hot folder's ID follows the name after a slash: ID "A7" gives
      // "eSN_E_UI_UpdatePendingFiles/A7". The length is passed along with the bytes, so the copy
      // does not depend on a terminator.
      const GBuffer bytes = hotFolderID.ToUTF8();
      return std::string(Name(id)) + "/" + std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
    }
    // Each of these carries items of its own, so a later one does not contain an earlier one: if
    // the removal of folder B stood for an unsent removal of folder A, A's removal would be lost.
    // They therefore get no key.
    case eSN_E_UI_RemoveHotFolders:
    case eSN_E_FIM_UpdateJobFolder:
    case eSN_E_FIM_RemoveJobFolder:
    case eSN_E_Cleaner_AddProcessedFile:
      return std::string();
    // The rest send a whole setting or state read at the moment of sending, so the newest says all
    // that an older one did and the name alone is enough.
    default:
      return Name(id);
  }
}

// One call on a fresh proxy of a single peer, made where GQXECallPeer makes it: the call owns
// copies of what it sends. The fault goes to the debug log.
template <class Proxy, class Call>
bool CallPeer(GQXESoapNotification id, const char* service, GAutoPtr<Proxy> (GQXCProxyManager::*make)(), Call call,
              const std::string& key) {
  // Tested before anything is handed over, so a peer that is not running gets no call and the
  // caller learns it from the false result.
  if (!IsRunning(service)) {
    GQXCDebugStream::Get() << Name(id) << ": " << service << " is not running" << std::endl;
    return false;
  }
  // The captures are copies because the call may run after this function and its caller have
  // returned. A reference to a local here would dangle.
  return GQXECallPeer(GQXEServicePeer(service), key, [id, make, call] {
    // Looked up again when the call runs instead of being captured: the manager seen by IsRunning
    // may be gone by then.
    GQXCProxyManager* proxies = GetProxyManager();
    if (proxies == nullptr) return false;
    GAutoPtr<Proxy> proxy = (proxies->*make)();
    // Receives the operation's output value, which has no use here; success is judged by the SOAP
    // return code alone.
    int unused = 0;
    if (call(*proxy, unused) == SOAP_OK) return true;
    GQXCDebugStream::Get() << Name(id) << " failed: " << GQXCSoapText::FaultText(proxy.Get()) << std::endl;
    return false;
  });
}

// One call on every running monitor; true when at least one took it (each posted call counts as
// taken here; their outcome decides whether the notification is retried).
template <class Call>
bool CallMonitors(GQXESoapNotification id, Call call, const std::string& key) {
  GQXCRunningServices* services = GetRunningServices();
  GQXCProxyManager* proxies = GetProxyManager();
  if (services == nullptr || proxies == nullptr) return false;
  GTable<GBuffer> monitors;
  services->GetInstanceIDs(GBuffer(GQXCServiceNames::kMonitor), monitors);
  // Stays false when no monitor is listed, so a broadcast without listeners is reported as not
  // taken.
  bool taken = false;
  for (int i = 0; i < monitors.Count(); ++i) {
    // A copy of the instance ID, since the lambda that captures it may outlive the local table.
    const GBuffer monitor = monitors[i];
    auto each = [id, monitor, call] {
      GQXCProxyManager* proxies = GetProxyManager();
      if (proxies == nullptr) return false;
      GAutoPtr<GQXMUProxy> proxy = proxies->GetMonitorProxy(monitor);
      int unused = 0;
      if (call(*proxy, unused) == SOAP_OK) return true;
      GQXCDebugStream::Get() << Name(id) << " failed for a monitor: " << GQXCSoapText::FaultText(proxy.Get())
                             << std::endl;
      return false;
    };
    // There is no early exit: the remaining monitors still get their call after one has taken it,
    // and a monitor that fails does not turn an earlier success into false.
    if (GQXECallPeer(GQXEMonitorPeer(monitor), key, each)) taken = true;
  }
  return taken;
}

// The logger notifications all carry whole settings, so the plain key of the notification fits
// them and no variant with a key of its own is needed.
template <class Call>
bool CallLogger(GQXESoapNotification id, Call call) {
  return CallPeer<GQXLogProxy>(id, GQXCServiceNames::kLogger, &GQXCProxyManager::GetLoggerProxy, call, KeyOf(id));
}

// For eSN_E_Cleaner_UpdateHotfolder, whose key must also hold the hot folder's ID.
template <class Call>
bool CallCleaner(GQXESoapNotification id, Call call, const std::string& key) {
  return CallPeer<GQXCLProxy>(id, GQXCServiceNames::kCleaner, &GQXCProxyManager::GetCleanerProxy, call, key);
}

// For cleaner notifications without a hot folder in their key. KeyOf gives
// eSN_E_Cleaner_AddProcessedFile the empty key here, so processed files do not replace each other.
template <class Call>
bool CallCleaner(GQXESoapNotification id, Call call) {
  return CallCleaner(id, call, KeyOf(id));
}

// Serves both kinds of folder notification: the full set and the time check are keyed by name,
// while updates and removals of single folders come out of KeyOf with no key.
template <class Call>
bool CallFolderInputMonitor(GQXESoapNotification id, Call call) {
  return CallPeer<GQXFIMProxy>(id, GQXCServiceNames::kFolderInputMonitor, &GQXCProxyManager::GetFolderInputMonitorProxy,
                               call, KeyOf(id));
}

template <class Call>
bool CallMonitors(GQXESoapNotification id, Call call) {
  return CallMonitors(id, call, KeyOf(id));
}

// Gives an empty name when the system cannot tell the user. A name of 300 bytes is cut to its
// first 255; one of exactly 255 bytes passes unchanged.
GString LogonName() {
  GString name;
  if (!GSystem::GetUserName(name)) return GString();
  const GBuffer bytes = name.ToUTF8();
  if (bytes.Length() <= kMaxLogonName) return name;
  return GString::FromUTF8(bytes.CStr(), kMaxLogonName);
}

// The dates come from the stored preference keys rather than from the GQXCPreferences object,
// which is why this notification works without that object.
bool SendLastChecks() {
  const GBuffer group("ApplicationUpdate");
  const GBuffer lastCheck("LastUpdateCheck");
  const GBuffer lastNotification("LastUpdateNotification");
  const GBuffer firstAttempt("FirstAttempt");
  // One of the two dates is enough to send. A stored first attempt alone is not, and then nothing
  // goes out.
  if (!GPrefs::Contains(group, lastCheck) && !GPrefs::Contains(group, lastNotification)) return false;
  // Reads a date stored as PDF date text and turns it into the calendar fields of the wire. The
  // struct starts zeroed, so a field the converter leaves alone holds no stray value.
  auto date = [=](const GBuffer& key) {
    GDateTime value;
    const GBuffer text = GPrefs::GetString(group, key).ToUTF8();
    value.ParsePdfDate(text);
    struct tm wire = {};
    DateTimeToSoap(value, wire);
    return wire;
  };
  // All three are converted before the call is built, so a call that runs later carries the dates
  // as they were now.
  const struct tm check = date(lastCheck);
  const struct tm notification = date(lastNotification);
  const struct tm first = date(firstAttempt);
  return CallCleaner(eSN_E_UM_LastChecks, [=](GQXCLProxy& proxy, int& out) {
    return proxy.ChangeLastCheckDate(check, notification, first, out);
  });
}

}  // namespace

// Handles the notifications whose content the engine can read for itself. Those that do not depend
// on the GQXCPreferences object come first, so they still work while it is missing. Every branch
// converts its value here and lets the lambda copy the result, so a call made later never touches
// the preferences, which may have changed by then.
bool GQXEApplication::SendSoapMessage(GQXESoapNotification id) {
  GQXCDebugStream::Get() << "GQXEApplication::SendSoapMessage " << Name(id) << std::endl;
  if (id == eSN_E_UI_SetProcessorLogonName) {
    const std::string name = Wire(LogonName());
    return CallMonitors(id, [=](GQXMUProxy& proxy, int& out) { return proxy.UpdateProcessControler(name, out); });
  }
  if (id == eSN_E_UI_SetLockPassword) {
    // The monitors learn whether a password is set, never the password: the engine checks it.
    const GQXEPreferences* engine = GetEnginePreferences();
    // With engine preferences installed, their lock state is sent. Otherwise the separately held
    // password decides: none set gives an empty text, a set one gives the marker.
    const std::string state = engine != nullptr ? Wire(engine->GetLockState())
                              : GetLockPassword().IsEmpty() ? std::string()
                                                            : Wire(GQXCPasswordSetMarker());
    return CallMonitors(id, [=](GQXMUProxy& proxy, int& out) { return proxy.SetPassword(state, out); });
  }
  if (id == eSN_E_FIM_SetJobFolders) {
    GTable<JobFolderData> folders;
    GQXEHotFolders::GetHotFoldersReadyForProcess(folders);
    // With no folder ready there is nothing to announce, and false is returned without a call.
    if (folders.Count() == 0) return false;
    std::vector<GQXCSoap::GQXCgSoapJobFolderData> wire;
    GQXESoapCalls::ToJobFolderDataVector(folders, wire);
    // Uses the same operation as eSN_E_FIM_UpdateJobFolder, but with the force argument fixed to
    // false; there the caller chooses it.
    return CallFolderInputMonitor(
        id, [=](GQXFIMProxy& proxy, int& out) { return proxy.UpdateJobFolders(wire, false, out); });
  }
  // Must stay above the test for missing preferences, which would otherwise stop it needlessly.
  if (id == eSN_E_UM_LastChecks) return SendLastChecks();

  const GQXCPreferences* preferences = GetPreferences();
  if (preferences == nullptr) return false;
  const GQXCPreferences& p = *preferences;
  switch (id) {
    case eSN_E_UI_SetPreferences: {
      // A set SMTP password goes to the monitors as the marker; they send it back to keep it.
      GQXCPreferences shown;
      // The marker is put into a copy; written into the engine's own object, it would overwrite
      // the real SMTP password. An empty password stays empty, so the monitors can tell "none"
      // from "set".
      shown.Assign(p);
      if (!shown.GetSmtpPassword().IsEmpty()) shown.SetSmtpPassword(GQXCPasswordSetMarker());
      GQXCSoap::GQXCgSoapPreferences wire;
      PreferencesToSoap(shown, wire);
      return CallMonitors(id, [=](GQXMUProxy& proxy, int& out) { return proxy.SetPreferences(wire, out); });
    }
    case eSN_E_FIM_FoldersTimeCheck: {
      const auto seconds = p.GetFoldersTimeCheck();
      return CallFolderInputMonitor(id,
                                    [=](GQXFIMProxy& proxy, int& out) { return proxy.FoldersTimeCheck(seconds, out); });
    }
    case eSN_E_LM_LogFolder: {
      const std::string folder = GQXCSoapText::FromString(p.GetLogFolder().GetInternalString());
      return CallLogger(id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeFolder(folder, out); });
    }
    case eSN_E_LM_MeasurementUnit: {
      // Two steps: the mapper gives the wire value of the unit, and the cast gives it the
      // enumeration type that the generated call expects.
      const auto unit = static_cast<GQXCSoap::GUnitSupport_Unit>(SoapToEnumUnit(p.GetMeasurementUnit()));
      return CallLogger(id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeUnits(unit, out); });
    }
    case eSN_E_LM_Language: {
      const std::string language = Wire(p.GetLanguage());
      return CallLogger(id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeLogLanguage(language, out); });
    }
    case eSN_E_LM_SmtpSettings: {
      GQXCSoap::GQXCgSoapSmtpSettings wire;
      SmtpSettingsToSoap(p.GetSmtpSettings(), wire);
      return CallLogger(id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeLogMailSettings(wire, out); });
    }
    case eSN_E_LM_AdminEmailAddress: {
      const std::string address = Wire(p.GetAdminEmailAddress());
      return CallLogger(id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeLogEmail(address, out); });
    }
    case eSN_E_LM_LogCleaningParameters: {
      // Both periods travel in one call, so a change to either one sends the other again with its
      // current value.
      const auto events = p.GetEventsDeleteDaysValue();
      const auto history = p.GetHistoryDeleteDaysValue();
      return CallLogger(
          id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeCleaningParameters(events, history, out); });
    }
    case eSN_E_LM_UserInformation: {
      GQXCSoap::GQXCgSoapUserInformation wire;
      UserInformationToSoap(p, wire);
      return CallLogger(id, [=](GQXLogProxy& proxy, int& out) { return proxy.ChangeUserInformation(wire, out); });
    }
    case eSN_E_Cleaner_NotifyChangedCleanerSettings: {
      GQXCSoap::GQXCgSoapCleanUpData wire;
      CleanUpDataToSoap(p.GetCleanUpData(), wire);
      return CallCleaner(id,
                         [=](GQXCLProxy& proxy, int& out) { return proxy.NotifyChangedCleanerSettings(wire, out); });
    }
    // The same settings as eSN_E_LM_SmtpSettings, sent to the cleaner instead of the logger. A
    // change to the SMTP settings reaches both peers only when both notifications are sent.
    case eSN_E_UM_SmtpSettings: {
      GQXCSoap::GQXCgSoapSmtpSettings wire;
      SmtpSettingsToSoap(p.GetSmtpSettings(), wire);
      return CallCleaner(id, [=](GQXCLProxy& proxy, int& out) { return proxy.ChangeSmtpSettings(wire, out); });
    }
    case eSN_E_UM_ApplicationUpdateNotification: {
      GQXCSoap::GQXCgSoapAppUpdateSettings wire;
      AppUpdateSettingsToSoap(p.GetAppUpdateSettings(), wire);
      return CallCleaner(id, [=](GQXCLProxy& proxy, int& out) { return proxy.ChangeUpdateSettings(wire, out); });
    }
    case eSN_E_UM_AdminEmailAddress: {
      const std::string address = Wire(p.GetAdminEmailAddress());
      return CallCleaner(id, [=](GQXCLProxy& proxy, int& out) { return proxy.ChangeUpdateEmail(address, out); });
    }
    case eSN_E_UM_UserInformation: {
      // The cleaner gets just the e-mail address of the user information, while
      // eSN_E_LM_UserInformation gives the logger the whole record.
      const std::string address = Wire(p.GetUserInfoEmail());
      return CallCleaner(id, [=](GQXCLProxy& proxy, int& out) { return proxy.ChangeFromEmail(address, out); });
    }
    // Reached by the notifications that belong to the overloads below; they cannot be built from
    // the ID alone, so the log says so and the caller gets false.
    default:
      GQXCDebugStream::Get() << "GQXEApplication::SendSoapMessage: " << Name(id) << " needs its payload" << std::endl;
      return false;
  }
}

// The hot folder is part of the key: a count of 5 for folder A stands for an unsent 3 for A, but
// leaves an unsent count for folder B in place.
bool GQXEApplication::SendSoapMessage(GQXESoapNotification id, const GString& hotFolderID, int32_t count) {
  if (id != eSN_E_UI_UpdatePendingFiles) return false;
  const std::string wireID = Wire(hotFolderID);
  return CallMonitors(
      id, [=](GQXMUProxy& proxy, int& out) { return proxy.UpdatePendingFiles(wireID, count, out); },
      KeyOf(id, hotFolderID));
}

// An empty table is still sent, unlike in eSN_E_FIM_SetJobFolders. No key is used, so an update
// does not displace an earlier one that names other folders.
bool GQXEApplication::SendSoapMessage(GQXESoapNotification id, const GTable<JobFolderData>& folders, bool force) {
  if (id != eSN_E_FIM_UpdateJobFolder) return false;
  std::vector<GQXCSoap::GQXCgSoapJobFolderData> wire;
  GQXESoapCalls::ToJobFolderDataVector(folders, wire);
  return CallFolderInputMonitor(id,
                                [=](GQXFIMProxy& proxy, int& out) { return proxy.UpdateJobFolders(wire, force, out); });
}

// One payload type serves two peers, and the notification picks between them: the monitors drop
// the hot folders from view, the folder input monitor drops its job folders. Any other value
// returns false with no call made.
bool GQXEApplication::SendSoapMessage(GQXESoapNotification id, const GTable<GString>& hotFolderIDs) {
  const std::vector<std::string> wire = WireIDs(hotFolderIDs);
  if (id == eSN_E_UI_RemoveHotFolders)
    return CallMonitors(id, [=](GQXMUProxy& proxy, int& out) { return proxy.RemoveHotFolders(wire, out); });
  if (id == eSN_E_FIM_RemoveJobFolder)
    return CallFolderInputMonitor(id, [=](GQXFIMProxy& proxy, int& out) { return proxy.RemoveJobFolders(wire, out); });
  return false;
}

// The record is converted before the call is handed over, so the caller's data need not outlive
// this function.
bool GQXEApplication::SendSoapMessage(GQXESoapNotification id, const GQXCCleanHotFolderData& data) {
  if (id != eSN_E_Cleaner_AddProcessedFile) return false;
  GQXCSoap::GQXCgSoapCleanHotFolderData wire;
  CleanHotFolderDataToSoap(data, wire);
  return CallCleaner(id, [=](GQXCLProxy& proxy, int& out) { return proxy.AddCleanHotFolderData(wire, out); });
}

// The key uses the ID held in the status itself, so a newer status replaces an unsent one of the
// same hot folder and no other.
bool GQXEApplication::SendSoapMessage(GQXESoapNotification id, const GQXCHotFolderStatus& status) {
  if (id != eSN_E_Cleaner_UpdateHotfolder) return false;
  GQXCSoap::GQXCgSoapHotFolderStatus wire;
  HotFolderStatusToSoap(status, wire);
  return CallCleaner(
      id, [=](GQXCLProxy& proxy, int& out) { return proxy.UpdateHotFolder(wire, out); },
      KeyOf(id, status.GetHotFolderID()));
}
