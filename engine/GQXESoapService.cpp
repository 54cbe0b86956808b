// The served operations of GQXE. Each converts its wire arguments first, outside the process
// lock; the at-once part runs under the lock, one engine-core call per item, so the main thread
// sees all or none of a list; the notifications are queued after the lock is left (only
// InitializeHotFolderView queues while it holds the lock).
#include "engine/GQXESoapService.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "base/thread/GCriticalSectionLock.h"
#include "base/time/GDateTime.h"
#include "common/hotfolder/FileUpdateData.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/job/GQXCValidateConfig.h"
#include "common/message/GQXCDataString.h"
#include "engine/GQXEApplication.h"
#include "engine/GQXEDumpDebugInfo.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEHotFolders.h"
#include "engine/GQXEMethodRequests.h"
#include "engine/GQXEPreferences.h"
#include "engine/GQXEServedOperation.h"
#include "server/GQXCMainLoop.h"
#include "server/GQXCSupportInfo.h"
#include "soap/convert/GQXCFolderConverters.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/convert/GQXCProcessorConverters.h"
#include "soap/convert/GQXCSettingsConverters.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCCallerAccess.h"
#include "soap/frame/GQXCDumpFolder.h"
#include "soap/frame/GQXCEnumMappers.h"
#include "soap/records/GQXCRecordXml.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXCgSoapConnection.h"

namespace {

// The bytes the definition takes in its file, added to outBytes; a definition beyond the bound is
// refused with the caller's fault text in outFault.
bool DefinitionFits(const char* operation, const GQXCSoap::GQXCgSoapDataExtended& record, unsigned long long& outBytes,
                    std::string& outFault) {
  // The size is that of the wire record written as XML, so it can be checked before anything is
  // converted. A refused record is counted in outBytes too, which has no effect because the
  // callers give up on false.
  const unsigned long long bytes = GQXCRecordXmlBytes(record);
  outBytes += bytes;
  if (bytes <= GQXEHotFolders::kMaxDefinitionBytes) return true;
  outFault = std::string(operation) + ": a hot folder's definition takes at most " +
             std::to_string(GQXEHotFolders::kMaxDefinitionBytes) + " bytes; this one takes " + std::to_string(bytes);
  return false;
}

void Header(const char* operation) {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  // The test spares building the time stamp while nothing is being traced.
  if (debug.IsActive()) debug << GDateTime() << " GQXESoapService::" << operation << "\n";
}

// The request is allocated here and left to the caller, which puts it straight into a request
// list.
GQXCMethodRequest* TraceLine(const GString& text) {
  GQXCLogRequest* line = new GQXCLogRequest;
  *line << text << "\n";
  return line;
}

// While a settings-lock password is set, the operations that change the settings or the hot
// folders are served only to a user who gave it (UnlockSettings). Called under the process lock.
bool SettingsLocked() {
  const GQXEPreferences* preferences = GetEnginePreferences();
  // Without preferences nothing counts as locked. The user is the one of the SOAP connection, so
  // the question only makes sense while an operation is being served.
  return preferences != nullptr && !preferences->IsUnlockedFor(GQXCgSoapConnection::GetCallerUser());
}

// Whether the hot folders' definitions stay within their bound together once the new ones replace
// those they stand for; otherwise the caller's fault text. Called under the process lock.
bool AllDefinitionsFit(const char* operation, unsigned long long added, unsigned long long replaced,
                       std::string& outFault) {
  const GQXEHotFolders* kept = GetHotFolders();
  const unsigned long long keptBytes = kept == nullptr ? 0 : kept->GetDefinitionBytes();
  // The minimum keeps the unsigned subtraction from wrapping round. With 1000 bytes kept, 300
  // replaced and 500 added the total is 1200; with 200 kept and 300 replaced the kept part becomes
  // 0 and the total is 500.
  const unsigned long long total = keptBytes - std::min(keptBytes, replaced) + added;
  // A total that exactly meets the bound is still accepted.
  if (total <= GQXEHotFolders::kMaxAllDefinitionsBytes) return true;
  outFault = std::string(operation) + ": the hot folders' definitions take at most " +
             std::to_string(GQXEHotFolders::kMaxAllDefinitionsBytes) + " bytes together; these would make " +
             std::to_string(total);
  return false;
}

std::string TooManyText(const char* operation) {
  return std::string(operation) + ": the server keeps at most " + std::to_string(GQXEHotFolders::kMaxHotFolders) +
         " hot folders";
}

std::string LockedText(const char* operation) {
  return std::string(operation) + ": the settings are locked; unlock them with the settings-lock password first";
}

// What a locked user may still change of a hot folder, as the monitor offers it while locked:
// whether it is enabled and its priority. Everything else stays as the engine has it.
bool LimitToLockedChanges(const GString& id, GQXCDataExtended& definition) {
  GTable<GQXCDataExtended> current;
  GTable<GString> found;
  GTable<GString> wanted;
  wanted.Append(id);
  GQXEHotFolders::GetHotFolderData(current, found, &wanted);
  // Unless exactly one definition comes back there is nothing to limit the edit against, and false
  // makes EditHotFolders skip it.
  if (current.Count() != 1) return false;
  // Starts from the engine's definition and takes over two values, not the other way round. A
  // field added to the definition later is thereby locked without a change here.
  GQXCDataExtended limited(current[0]);
  limited.SetActive(definition.GetActive());
  limited.SetPriority(definition.GetPriority());
  definition = limited;
  return true;
}

// Appends without emptying the table first; the callers pass a new one.
void Identities(const std::vector<std::string>& ids, GTable<GString>& table) {
  for (const std::string& id : ids) table.Append(GQXCSoapText::ToString(id));
}

// The main-thread ends; the application or the preferences may be gone at the process's end.
void ApplyRunningServices(const GQXCRunningServicesMap& services) {
  if (GQXCRunningServices* table = GetRunningServices()) table->Apply(services);
}

void RequestQuitOnMain() {
  if (GQXEApplication* application = GetEngineApplication()) application->RequestQuit();
}

// The three dates arrive in one request, so they are stored in one go on the main thread.
void StoreUpdateDates(const GDateTime& check, const GDateTime& notification, const GDateTime& first) {
  GQXEPreferences* preferences = GetEnginePreferences();
  if (preferences == nullptr) return;
  preferences->StoreLastUpdateCheck(check);
  preferences->StoreLastUpdateNotification(notification);
  preferences->StoreFirstAttempt(first);
}

void ApplyValidation(const GQXCValidateConfig& config) {
  GQXEHotFolders::UpdateStatus(config.mJobID, config.mErrors, config.mWarnings);
}

// The callers hold the process lock. With no application the registration is dropped and the
// operation still answers SOAP_OK.
void Register(int kind, bool add) {
  GQXEApplication* application = GetEngineApplication();
  if (application == nullptr) return;
  // Every caller registers the empty identity: a kind counts from the first Initialize to the
  // next Finalize, however many monitors opened it.
  if (add) {
    application->AddViewUI(kind, GString());
  } else {
    application->RemoveViewUI(kind, GString());
  }
}

}  // namespace

// Converts each file-update record in order into the engine's form.
void ConvertFileUpdates(const std::vector<GQXCSoap::GQXCgSoapFileUpdates>& source, GTable<FileUpdateData>& target) {
  // Emptied first, so the target matches the source entry for entry.
  target.RemoveAll();
  for (const GQXCSoap::GQXCgSoapFileUpdates& record : source) {
    FileUpdateData update;
    SoapToFileUpdateData(record, update);
    target.Append(update);
  }
}

int GQXESoapService::UpdateRunningServices(std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry> inRunningServices,
                                           int&) {
  return GQXCServed(this, "UpdateRunningServices", [&] {
    Header("UpdateRunningServices");
    GQXCRunningServicesMap services;
    GQXCRunningServices::SoapToRunningServices(inRunningServices, services);
    // Applying the table is left to the main thread, where the observers of running services
    // expect to be told. SOAP_OK therefore means that the table was queued, not that it has been
    // applied.
    GQXEEnqueue(MakeFunctionRequest(&ApplyRunningServices, services));
    return SOAP_OK;
  });
}

int GQXESoapService::NotifyChangedFolders(std::vector<GQXCSoap::GQXCgSoapFileUpdates> inFileUpdates, int&) {
  return GQXCServed(this, "NotifyChangedFolders", [&] {
    Header("NotifyChangedFolders");
    GTable<FileUpdateData> updates;
    ConvertFileUpdates(inFileUpdates, updates);
    std::string path, why;
    // Checked on the converted updates before anything is queued, so one refused path turns down
    // the whole report.
    if (!GQXECallerMayReportFiles(updates, path, why)) return GQXCRefusePath(this, "NotifyChangedFolders", path, why);
    // One trace line per update: an update with 3 new files and 1 deleted file gives its identity
    // followed by "new 3 deleted 1".
    GString listing("NotifyChangedFolders:");
    for (const FileUpdateData& update : updates) {
      listing += GString("\n\t");
      listing += GString::FromUTF8(update.mUID.CStr(), update.mUID.Length());
      listing += GString(" new ");
      listing += GString(update.mNewFiles.Count());
      listing += GString(" deleted ");
      listing += GString(update.mDeletedFiles.Count());
    }
    // The trace line, the work and the listing go into the queue as one entry, which keeps them
    // together and in this order.
    GQXCMethodRequestList* list = new GQXCMethodRequestList;
    list->Append(TraceLine(GString("GQXEHotFolders::SetPendingFiles")));
    GQXCOwnedPtr work = MakeFunctionRequest(&GQXEHotFolders::SetPendingFiles, updates);
    list->Append(work);
    list->Append(TraceLine(listing));
    GQXEEnqueue(list);
    return SOAP_OK;
  });
}

int GQXESoapService::InitializeHotFolderView(int&) {
  return GQXCServed(this, "InitializeHotFolderView", [&] {
    Header("InitializeHotFolderView");
    GCriticalSectionLock hold(GetProcessCriticalSection());
    // Registered before the request is queued, so the view is already known when the main thread
    // runs the request.
    Register(GQXEApplication::kHotFolderView, true);
    GQXEEnqueue(new GQXEMethodRequest_UI_E_Initialized);
    return SOAP_OK;
  });
}

int GQXESoapService::FinalizeHotFolderView(int&) {
  return GQXCServed(this, "FinalizeHotFolderView", [&] {
    Header("FinalizeHotFolderView");
    GCriticalSectionLock hold(GetProcessCriticalSection());
    Register(GQXEApplication::kHotFolderView, false);
    return SOAP_OK;
  });
}

int GQXESoapService::AddHotFolders(std::vector<GQXCSoap::GQXCgSoapDataExtended> inHotfolders, int&) {
  return GQXCServed(this, "AddHotFolders", [&] {
    Header("AddHotFolders");
    GTable<GQXCDataExtended> definitions;
    std::string fault;
    // This test needs no lock and comes first, so an overlong list is refused before any of it is
    // measured or converted. The count together with the folders already kept follows under the
    // lock.
    if (inHotfolders.size() > static_cast<size_t>(GQXEHotFolders::kMaxHotFolders))
      return soap_senderfault(TooManyText("AddHotFolders").c_str(), nullptr);
    unsigned long long added = 0;
    // A separate pass ahead of the conversion: every record is measured first, and added then
    // holds the sum that AllDefinitionsFit needs.
    for (const GQXCSoap::GQXCgSoapDataExtended& record : inHotfolders)
      if (!DefinitionFits("AddHotFolders", record, added, fault)) return soap_senderfault(fault.c_str(), nullptr);
    for (const GQXCSoap::GQXCgSoapDataExtended& record : inHotfolders) {
      GQXCDataExtended definition;
      SoapToDataExtended(record, definition);
      std::string path, why;
      // One folder the caller may not use refuses the whole list; at this point nothing has been
      // added yet.
      if (!GQXECallerMayUseFolders(definition, path, why)) return GQXCRefusePath(this, "AddHotFolders", path, why);
      definitions.Append(definition);
    }
    GTable<GString> ids;
    {
      // The settings lock, both limits and the adding share one hold of the process lock. If it
      // were released in between, another call could add folders after the count was taken and the
      // limit would be passed. The early returns release it through the destructor.
      GCriticalSectionLock hold(GetProcessCriticalSection());
      if (SettingsLocked()) return soap_senderfault(LockedText("AddHotFolders").c_str(), nullptr);
      const GQXEHotFolders* kept = GetHotFolders();
      // If the limit were 100, 98 kept and 2 new folders would pass, while 98 and 3 would be
      // refused as a whole, with none of the 3 added.
      if (kept != nullptr && kept->Count() + definitions.Count() > GQXEHotFolders::kMaxHotFolders)
        return soap_senderfault(TooManyText("AddHotFolders").c_str(), nullptr);
      // Nothing is replaced by an addition, hence the 0.
      if (!AllDefinitionsFit("AddHotFolders", added, 0, fault)) return soap_senderfault(fault.c_str(), nullptr);
      for (const GQXCDataExtended& definition : definitions) {
        GString id;
        // Only identities of definitions that AddHotFolder accepted go on to the monitors.
        if (GQXEHotFolders::AddHotFolder(definition, id)) ids.Append(id);
      }
    }
    GQXEEnqueue(new GQXEMethodRequest_UI_E_UpdateHotFolder(ids));
    return SOAP_OK;
  });
}

int GQXESoapService::RemoveHotFolders(std::vector<std::string> inHotFolderIDs, int&) {
  return GQXCServed(this, "RemoveHotFolders", [&] {
    Header("RemoveHotFolders");
    GTable<GString> ids;
    Identities(inHotFolderIDs, ids);
    {
      GCriticalSectionLock hold(GetProcessCriticalSection());
      // A locked user cannot remove anything; the reduced form of a change that EditHotFolders
      // allows has no counterpart here. The test comes before the loop, so a refusal leaves all
      // folders in place.
      if (SettingsLocked()) return soap_senderfault(LockedText("RemoveHotFolders").c_str(), nullptr);
      for (const GString& id : ids) GQXEHotFolders::RemoveHotFolder(id);
    }
    // The folder input monitor stops watching before the monitors hear that the folders are gone.
    GQXEEnqueue(new GQXEMethodRequest_E_FIM_RemoveJobFolder(ids));
    GQXEEnqueue(new GQXEMethodRequest_UI_E_RemoveHotFolder(ids));
    return SOAP_OK;
  });
}

int GQXESoapService::EditHotFolders(std::vector<GQXCSoap::GQXCgSoapDataExtendedDictEntry> inHotFolders, int&) {
  return GQXCServed(this, "EditHotFolders", [&] {
    Header("EditHotFolders");
    // One edit per identity: the last record of an identity named twice wins.
    std::map<std::string, GQXCDataExtended> edits;
    std::string fault;
    unsigned long long added = 0;
    for (const GQXCSoap::GQXCgSoapDataExtendedDictEntry& entry : inHotFolders)
      if (!DefinitionFits("EditHotFolders", entry.mValue, added, fault)) return soap_senderfault(fault.c_str(), nullptr);
    for (const GQXCSoap::GQXCgSoapDataExtendedDictEntry& entry : inHotFolders) {
      GQXCDataExtended definition;
      SoapToDataExtended(entry.mValue, definition);
      std::string path, why;
      // The path check covers every record, including one that a later record of the same identity
      // replaces, and a refusal comes before any edit is applied.
      if (!GQXECallerMayUseFolders(definition, path, why)) return GQXCRefusePath(this, "EditHotFolders", path, why);
      edits[entry.mKey] = definition;
    }
    GTable<GString> ids;
    {
      GCriticalSectionLock hold(GetProcessCriticalSection());
      // Being locked does not refuse this operation. It is only remembered here and decides below
      // how much of each edit is let through.
      const bool locked = SettingsLocked();
      // The bytes of the definitions about to be replaced are taken off the total, or an edited
      // folder would count twice. A folder that grows from 300 to 500 bytes raises the total by
      // 200.
      unsigned long long replaced = 0;
      if (const GQXEHotFolders* kept = GetHotFolders())
        for (const auto& edit : edits) replaced += kept->GetDefinitionBytes(GQXCSoapText::ToString(edit.first));
      if (!AllDefinitionsFit("EditHotFolders", added, replaced, fault)) return soap_senderfault(fault.c_str(), nullptr);
      // The map yields the edits sorted by identity, not in the order they were sent.
      for (auto& edit : edits) {
        const GString id = GQXCSoapText::ToString(edit.first);
        // The limiting changes the edit in place, so the call below already gets the reduced
        // definition. A skipped edit does not reach ids, and the rest of the list goes on.
        if (locked && !LimitToLockedChanges(id, edit.second)) continue;
        GQXEHotFolders::EditHotFolder(id, edit.second);
        ids.Append(id);
      }
    }
    GQXEEnqueue(new GQXEMethodRequest_UI_E_UpdateHotFolder(ids));
    return SOAP_OK;
  });
}

int GQXESoapService::InitializedPreferencesView(int&) {
  return GQXCServed(this, "InitializedPreferencesView", [&] {
    Header("InitializedPreferencesView");
    {
      // The inner block ends the hold on the lock before the request is queued; the view is
      // registered by then, so it is known when the preferences are sent.
      GCriticalSectionLock hold(GetProcessCriticalSection());
      Register(GQXEApplication::kPreferencesView, true);
    }
    GQXEEnqueue(new GQXEMethodRequest_E_UI_SetPreferences);
    return SOAP_OK;
  });
}

int GQXESoapService::ChangedPreferences(const GQXCSoap::GQXCgSoapPreferences& inPrefs, int&) {
  return GQXCServed(this, "ChangedPreferences", [&] {
    Header("ChangedPreferences");
    GQXCPreferences preferences;
    SoapToPreferences(inPrefs, preferences);
    std::string path, why;
    // Folders are checked before the lock is taken, so a refused path changes nothing and keeps no
    // other thread waiting.
    if (!GQXECallerMayUsePreferenceFolders(preferences, path, why))
      return GQXCRefusePath(this, "ChangedPreferences", path, why);
    GCriticalSectionLock hold(GetProcessCriticalSection());
    if (SettingsLocked()) return soap_senderfault(LockedText("ChangedPreferences").c_str(), nullptr);
    if (GQXEPreferences* engine = GetEnginePreferences()) {
      // The monitors hold the marker in place of a set SMTP password: sent back, it keeps it.
      if (GQXCIsPasswordSetMarker(preferences.GetSmtpPassword())) preferences.SetSmtpPassword(engine->GetSmtpPassword());
      // Has to follow the replacement of the marker; otherwise the marker itself would be assigned
      // in place of the SMTP password.
      engine->Assign(preferences);
      // Still under the lock, so no other change made under it comes between the assignment and
      // its notifications.
      engine->SendNotifications();
    }
    return SOAP_OK;
  });
}

int GQXESoapService::GetLanguage(std::string& outLanguage) {
  return GQXCServed(this, "GetLanguage", [&] {
    Header("GetLanguage");
    GCriticalSectionLock hold(GetProcessCriticalSection());
    // Without preferences outLanguage stays as it was passed in, and the answer is still SOAP_OK.
    if (const GQXCPreferences* preferences = GetPreferences())
      outLanguage = GQXCSoapText::FromString(preferences->GetLanguage());
    return SOAP_OK;
  });
}

int GQXESoapService::ChangedPassword(const std::string& inPW, int&) {
  return GQXCServed(this, "ChangedPassword", [&] {
    Header("ChangedPassword");
    const GString password = GQXCSoapText::ToString(inPW);
    {
      GCriticalSectionLock hold(GetProcessCriticalSection());
      // Only a user who gave the password set may change or clear it.
      if (SettingsLocked()) return soap_senderfault(LockedText("ChangedPassword").c_str(), nullptr);
      // The marker is what a monitor was told; sent back it changes nothing.
      if (GQXCIsPasswordSetMarker(password)) return SOAP_OK;
      // Reached only past the two returns above. The lock test has to come before this line: once
      // the password is replaced, the question of who gave the old one can no longer be asked.
      if (GQXEPreferences* preferences = GetEnginePreferences()) preferences->SetLockPassword(password);
    }
    // A refusal or a returned marker leaves before this point, so neither causes anything to be
    // sent to the monitors.
    GQXEEnqueue(new GQXEMethodRequest_E_UI_SetLockPassword);
    return SOAP_OK;
  });
}

int GQXESoapService::UnlockSettings(const std::string& inPW, bool& outUnlocked) {
  return GQXCServed(this, "UnlockSettings", [&] {
    // The password is never traced.
    Header("UnlockSettings");
    const GString password = GQXCSoapText::ToString(inPW);
    GCriticalSectionLock hold(GetProcessCriticalSection());
    GQXEPreferences* preferences = GetEnginePreferences();
    // A wrong password is no fault: the call succeeds and outUnlocked is false. The user is passed
    // along because SettingsLocked later asks about the same user, so the unlocking counts per
    // user and not for everyone.
    outUnlocked = preferences != nullptr && preferences->CheckLockPassword(password, GQXCgSoapConnection::GetCallerUser());
    return SOAP_OK;
  });
}

int GQXESoapService::FinalizedPreferencesView(int&) {
  return GQXCServed(this, "FinalizedPreferencesView", [&] {
    Header("FinalizedPreferencesView");
    GCriticalSectionLock hold(GetProcessCriticalSection());
    // The kind has to be the one InitializedPreferencesView registered, or the preferences view
    // would stay registered.
    Register(GQXEApplication::kPreferencesView, false);
    return SOAP_OK;
  });
}

int GQXESoapService::Quit(int&) {
  return GQXCServed(this, "Quit", [&] {
    Header("Quit");
    // The trace lines come ahead of the quit in the same list, so they are written before the
    // engine is asked to stop. SOAP_OK only says that the request was queued.
    GQXCMethodRequestList* list = new GQXCMethodRequestList;
    list->Append(TraceLine(GString("GQXESoapService::Quit")));
    list->Append(TraceLine(GString("\tthe engine quits")));
    GQXCOwnedPtr quit = MakeFunctionRequest(&RequestQuitOnMain);
    list->Append(quit);
    GQXEEnqueue(list);
    return SOAP_OK;
  });
}

int GQXESoapService::AppUpdateDatesChanged(const struct tm& inLastUpdateCheck, const struct tm& inLastUpdateNotification,
                                           const struct tm& inFirstAttempt, int&) {
  return GQXCServed(this, "AppUpdateDatesChanged", [&] {
    Header("AppUpdateDatesChanged");
    // Converted here because the references belong to the call being served, while the request
    // runs later from the queue.
    const GDateTime check = SoapToDateTime(inLastUpdateCheck);
    const GDateTime notification = SoapToDateTime(inLastUpdateNotification);
    const GDateTime first = SoapToDateTime(inFirstAttempt);
    GQXCMethodRequestList* list = new GQXCMethodRequestList;
    list->Append(TraceLine(GString("GQXEPreferences::StoreLastUpdateCheck")));
    GQXCOwnedPtr store = MakeFunctionRequest(&StoreUpdateDates, check, notification, first);
    list->Append(store);
    GQXEEnqueue(list);
    return SOAP_OK;
  });
}

int GQXESoapService::GetSupportInfo(std::string& outSupportInfo) {
  return GQXCServed(this, "GetSupportInfo", [&] {
    Header("GetSupportInfo");
    GCriticalSectionLock hold(GetProcessCriticalSection());
    outSupportInfo = GQXCSoapText::FromString(GQXCGetVersionText());
    return SOAP_OK;
  });
}

// Answers without the trace header and without the process lock, so it replies even while another
// thread holds that lock for a long time.
int GQXESoapService::Ping(GQXCSoap::GQXCgSoapControlEnum& outPong) {
  outPong = GQXCSoap::eGQXCgSoapControl_Pong;
  return SOAP_OK;
}

int GQXESoapService::ValidatedConfigurations(std::vector<GQXCSoap::GQXCgSoapValidateConfig> inConfigurations, int&) {
  return GQXCServed(this, "ValidatedConfigurations", [&] {
    Header("ValidatedConfigurations");
    // All results go into one list behind the trace line, one request per record, and so are
    // applied in the order they were sent. With no records the trace line is queued alone.
    GQXCMethodRequestList* list = new GQXCMethodRequestList;
    list->Append(TraceLine(GString("GQXEHotFolders::UpdateStatus")));
    for (const GQXCSoap::GQXCgSoapValidateConfig& record : inConfigurations) {
      GQXCValidateConfig config;
      ValidateConfigFromSoap(record, config);
      GQXCOwnedPtr apply = MakeFunctionRequest(&ApplyValidation, config);
      list->Append(apply);
    }
    GQXEEnqueue(list);
    return SOAP_OK;
  });
}

int GQXESoapService::DumpDebugInfo(const std::string& inLogFolderPath, GQXCSoap::GQXCTriState inSetFileLoggingEnabled,
                                   int&) {
  return GQXCServed(this, "DumpDebugInfo", [&] {
    Header("DumpDebugInfo");
    // Files go only into an existing folder named by an absolute path.
    GString folder;
    // Fills folder when the path is accepted. Otherwise its code becomes the operation's answer
    // and no dump is queued.
    const int refused = GQXCCheckDumpFolder(this, inLogFolderPath, folder);
    if (refused != SOAP_OK) return refused;
    // The checked folder is passed on, not the text the caller sent. The dump runs from the queue,
    // and the SOAP_OK below does not wait for its outcome.
    GQXEEnqueue(MakeFunctionRequest(&GQXEDumpDebugInfo, folder, SoapToEnumTriState(inSetFileLoggingEnabled)));
    return SOAP_OK;
  });
}
