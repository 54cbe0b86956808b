#include "monitor/tools/GQXMTPrefsMgrTool.h"

#include <algorithm>

#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLanguageRegistry.h"
#include "base/locale/GLocalization.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsFile.h"
#include "base/prefs/GStringDictionary.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GStringInputStream.h"
#include "base/stream/GTextWriter.h"
#include "base/string/GBuffer.h"
#include "base/text/GTextReader.h"
#include "colour/BCMProfileCatalog.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "monitor/tools/ColorSettingsHolder.h"
#include "monitor/tools/GQXMTColorProfileKinds.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/profile/ProfileLibrary.h"
#include "soap/frame/GQXCDebugOutput.h"

namespace {

using Settings = GQXCColorManagementSettings;
using Object = GQXCColorManagementObject;

void Line(const char* text) {
  GString line(text);
  line += GString("\n");
  GQXCDebugOutput::Write(line);
}

GString Text(int id) { return GGetString(id); }

struct Choice {
  int stringID;
  int value;
};

constexpr Choice kUnits[] = {{1300, 0}, {1301, 1}, {1302, 2}, {1303, 3}, {1304, 4}};
constexpr Choice kApplicationUpdates[] = {{41104022, 1}, {41104023, 2}, {41104024, 3}, {41104020, 0}};
constexpr Choice kEmailUpdates[] = {{41104005, 0}, {41104022, 1}, {41104023, 2}, {41104024, 3}};
constexpr Choice kReminders[] = {{41104025, 0}, {41104022, 1}, {41104023, 2}, {41104024, 3}};
constexpr int kDefaultLanguageText = 41104000;
constexpr int kDefaultUnitsText = 41104001;
constexpr int kInvalidIccSpace = 41104204;

template <size_t N>
int PositionOf(const Choice (&table)[N], int value) {
  for (size_t i = 0; i < N; ++i)
    if (table[i].value == value) return static_cast<int>(i);
  return -1;
}

template <size_t N>
void Names(const Choice (&table)[N], GTable<GString>& out) {
  out.RemoveAll();
  for (const Choice& choice : table) out.Append(Text(choice.stringID));
}

template <size_t N>
bool ValueAt(const Choice (&table)[N], int index, int& value) {
  if (index < 0 || index >= static_cast<int>(N)) return false;
  value = table[index].value;
  return true;
}

const GTable<GString>& InstalledLanguages() { return GLocalization::GetInstalledLanguages(); }

int LanguagePosition(const GString& code) {
  const GTable<GString>& languages = InstalledLanguages();
  for (int i = 0; i < languages.Count(); ++i)
    if (languages[i] == code) return i;
  return -1;
}

GString LanguageName(const GString& code) {
  GString name;
  if (GLanguageRegistry* registry = GLanguageRegistry::Get()) registry->GetDisplayName(code, name);
  return name.IsEmpty() ? code : name;
}

// --- The local preference file's texts ------------------------------------------------------

const GBuffer& Group() {
  static const GBuffer group(kMonitorLocalPrefsGroup);
  return group;
}

bool Has(const char* key) { return GPrefs::Contains(Group(), GBuffer(key)); }
GString Stored(const char* key) { return GPrefs::GetString(Group(), GBuffer(key)); }

GString FlagText(bool flag) { return GString(flag ? "true" : "false"); }

GString TriText(int value) {
  if (value == GQXMTPrefsMgrTool::eTriTrue) return GString("true");
  if (value == GQXMTPrefsMgrTool::eTriFalse) return GString("false");
  return GString("not set");
}

int TriOfText(const GString& text) {
  if (text == GString("true")) return GQXMTPrefsMgrTool::eTriTrue;
  if (text == GString("false")) return GQXMTPrefsMgrTool::eTriFalse;
  return GQXMTPrefsMgrTool::eTriNotSet;
}

bool ReadFlag(const char* key, bool fallback) { return Has(key) ? Stored(key) == GString("true") : fallback; }
int ReadTri(const char* key, int fallback) { return Has(key) ? TriOfText(Stored(key)) : fallback; }
int ReadInt(const char* key, int fallback) { return Has(key) ? Stored(key).ToInt() : fallback; }
GString ReadText(const char* key) { return Has(key) ? Stored(key) : GString(); }

// Lists are stored as a dictionary whose keys are the entries' positions.
GString ListText(const std::vector<GString>& entries) {
  GStringDictionary dictionary(static_cast<int>(entries.size()) + 1);
  for (size_t i = 0; i < entries.size(); ++i) dictionary.Set(GString(static_cast<int>(i)), entries[i]);
  GBuffer bytes;
  {
    GBufferWriter out(bytes);
    GTextWriter writer(&out, GEncoding::GetUTF8());
    dictionary.WriteText(writer);
  }
  return GString::FromUTF8(bytes.Length() == 0 ? "" : bytes.Data(), bytes.Length());
}

GString PathListText(const std::vector<GPathName>& paths) {
  std::vector<GString> texts;
  for (const GPathName& path : paths) texts.push_back(path.GetInternalString());
  return ListText(texts);
}

// Back in list order by the positions 0 up to the number of entries; a missing position is
// skipped, and a damaged block keeps the entries read before the damage.
std::vector<GString> ReadList(const GString& text) {
  std::vector<GString> entries;
  GBuffer units;
  text.ConvertTo(units, GEncoding::GetUnicode());
  GStringInputStream input(units);
  GTextReader reader(&input, GEncoding::GetUnicode());
  GStringDictionary dictionary(13);
  dictionary.ReadText(reader);
  for (int i = 0; i < dictionary.Count(); ++i)
    if (const GString* value = dictionary.Find(GString(i))) entries.push_back(*value);
  return entries;
}

std::vector<GPathName> ReadPathList(const char* key) {
  std::vector<GPathName> paths;
  if (!Has(key)) return paths;
  for (const GString& text : ReadList(Stored(key))) paths.push_back(GPathName(text));
  return paths;
}

std::vector<GString> ReadTextList(const char* key) { return Has(key) ? ReadList(Stored(key)) : std::vector<GString>(); }

// The table form of the converted file: "#BEGINTABLE", one quoted text per line, "#ENDTABLE".
void ReadTable(const GString& text, GTable<GPathName>& out) {
  GBuffer units;
  text.ConvertTo(units, GEncoding::GetUnicode());
  GStringInputStream input(units);
  GTextReader reader(&input, GEncoding::GetUnicode());
  GString word;
  if (!reader.ReadWord(word) || word != GString("#BEGINTABLE")) return;
  for (;;) {
    reader.SkipBlanks(true);
    GString entry;
    if (!reader.ReadQuotedToken(entry)) return;
    out.Append(GPathName(entry));
  }
}

// The key, its current text and the text of its default, in the order the file is written.
struct LocalEntry {
  const char* key;
  GString (*text)(const GQXMTPrefsMgrTool::LocalValues&);
};

const LocalEntry kLocalEntries[] = {
    {"Measurements", [](const GQXMTPrefsMgrTool::LocalValues& v) { return GString(v.mMeasurements); }},
    {"Language", [](const GQXMTPrefsMgrTool::LocalValues& v) { return v.mLanguage; }},
    {"CachedServerLanguage", [](const GQXMTPrefsMgrTool::LocalValues& v) { return v.mCachedServerLanguage; }},
    {"Show Local Profile DB", [](const GQXMTPrefsMgrTool::LocalValues& v) { return FlagText(v.mShowLocalProfileDB); }},
    {"Show Additional Profile DBs",
     [](const GQXMTPrefsMgrTool::LocalValues& v) { return FlagText(v.mShowAdditionalProfileDBs); }},
    {"List of Additional Profile DBs",
     [](const GQXMTPrefsMgrTool::LocalValues& v) { return PathListText(v.mAdditionalProfileDBs); }},
    {"Show Local AL DB", [](const GQXMTPrefsMgrTool::LocalValues& v) { return FlagText(v.mShowLocalActionListDB); }},
    {"Show Additional AL DBs",
     [](const GQXMTPrefsMgrTool::LocalValues& v) { return FlagText(v.mShowAdditionalActionListDBs); }},
    {"List of Additional AL DBs",
     [](const GQXMTPrefsMgrTool::LocalValues& v) { return PathListText(v.mAdditionalActionListDBs); }},
    {"ShowAllWarnings", [](const GQXMTPrefsMgrTool::LocalValues& v) { return FlagText(v.mShowAllWarnings); }},
    {"ShowWarning", [](const GQXMTPrefsMgrTool::LocalValues& v) { return GString(v.mShowWarning); }},
    {"RememberToMakeHFs", [](const GQXMTPrefsMgrTool::LocalValues& v) { return TriText(v.mRememberToMakeHFs); }},
    {"QuitWDAtUIQuit", [](const GQXMTPrefsMgrTool::LocalValues& v) { return TriText(v.mQuitWDAtUIQuit); }},
    {"FirstRun", [](const GQXMTPrefsMgrTool::LocalValues& v) { return FlagText(v.mFirstRun); }},
    {"Notify Checked", [](const GQXMTPrefsMgrTool::LocalValues& v) { return FlagText(v.mNotifyChecked); }},
    {"Last Servers Count", [](const GQXMTPrefsMgrTool::LocalValues& v) { return GString(v.mLastServersCount); }},
    {"Last Servers", [](const GQXMTPrefsMgrTool::LocalValues& v) { return ListText(v.mLastServers); }},
    {"Last User Names Count", [](const GQXMTPrefsMgrTool::LocalValues& v) { return GString(v.mLastUserNamesCount); }},
    {"Last User Names", [](const GQXMTPrefsMgrTool::LocalValues& v) { return ListText(v.mLastUserNames); }},
    {"Last Exception", [](const GQXMTPrefsMgrTool::LocalValues& v) { return v.mLastException; }},
    {"AutoConnect", [](const GQXMTPrefsMgrTool::LocalValues& v) { return FlagText(v.mAutoConnect); }},
    {"Notify Frequency", [](const GQXMTPrefsMgrTool::LocalValues& v) { return GString(v.mNotifyFrequency); }},
};

bool Contains(const std::vector<GPathName>& list, const GPathName& path) {
  return std::find(list.begin(), list.end(), path) != list.end();
}

bool Erase(std::vector<GPathName>& list, const GPathName& path) {
  auto found = std::find(list.begin(), list.end(), path);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

GQXMTSOAPTool* SoapTool() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr ? tools->mSOAPTool : nullptr;
}

// The eleven personal texts of the preferences, in their order. Plain functions rather than
// pointers to the setters: GCC's sanitizer build (-O1 -fsanitize=address,undefined) called the
// setter before the one named through a pointer to a virtual member.
struct UserInfoField {
  const GString& (*get)(const GQXCUserInformation&);
  void (*set)(GQXCUserInformation&, const GString&);
};

#define QX_USER_INFO_FIELD(Name)                                                    \
  {[](const GQXCUserInformation& u) -> const GString& { return u.GetUserInfo##Name(); }, \
   [](GQXCUserInformation& u, const GString& text) { u.SetUserInfo##Name(text); }}
const UserInfoField kUserInfo[] = {
    QX_USER_INFO_FIELD(Name),    QX_USER_INFO_FIELD(Company),    QX_USER_INFO_FIELD(Street),
    QX_USER_INFO_FIELD(City),    QX_USER_INFO_FIELD(State),      QX_USER_INFO_FIELD(Country),
    QX_USER_INFO_FIELD(PostalCode), QX_USER_INFO_FIELD(Phone),   QX_USER_INFO_FIELD(Fax),
    QX_USER_INFO_FIELD(Email),   QX_USER_INFO_FIELD(Message),
};
#undef QX_USER_INFO_FIELD

// The fields of a colour record that follow a change of the object type; the rendering intent and
// same-as-source stay with each record.
void CopyConversion(const Object& from, Object& to) {
  to.mEnabled = from.mEnabled;
  to.mSourceGray = from.mSourceGray;
  to.mSourceRGB = from.mSourceRGB;
  to.mSourceCMYK = from.mSourceCMYK;
  to.mSourceLab = from.mSourceLab;
  to.mTargetGray = from.mTargetGray;
  to.mTargetRGB = from.mTargetRGB;
  to.mTargetCMYK = from.mTargetCMYK;
  to.mTargetLab = from.mTargetLab;
  to.mEngineType = from.mEngineType;
  to.mOverrideSource = from.mOverrideSource;
  to.mOverrideTarget = from.mOverrideTarget;
}

int32_t LibraryIntent(int32_t intent) {
  try {
    return GQXLPLibraryRenderingIntent(intent, GString());
  } catch (const GException&) {
    return GQXLPLibraryRenderingIntent(Object::kObjectDefined, GString());
  }
}

}  // namespace

// --- Construction ---------------------------------------------------------------------------

GQXMTPrefsMgrTool::GQXMTPrefsMgrTool() : mConcurrentFiles(0), mSavedConcurrentFiles(0), mColorHolder(nullptr) {
  mColorHolder = new ColorSettingsHolder(this);
  switch (GetUpdateInterval()) {
    case kDaily:
      mEdited.SetApplicationUpdateNotification(1);
      break;
    case kWeekly:
      mEdited.SetApplicationUpdateNotification(2);
      break;
    case kMonthly:
      mEdited.SetApplicationUpdateNotification(3);
      break;
    default:
      mEdited.SetApplicationUpdateNotification(0);
      break;
  }
  ReadLocalValues();
  mSavedLocal = mLocal;
  SyncUpdateCheckSettings();
  mColorHolder->Refresh();
  Line("GQXMTPrefsMgrTool: start using back-up");
}

GQXMTPrefsMgrTool::~GQXMTPrefsMgrTool() {
  mLocal.mFirstRun = false;
  try {
    SaveLocalPreferences();
  } catch (const GException&) {
    // The values are written again at the next save.
  }
  Line("GQXMTPrefsMgrTool: backup destroyed: all non-persistant global prefs reverted");
  delete mColorHolder;
}

void GQXMTPrefsMgrTool::ReadLocalValues() {
  const LocalValues defaults;
  mLocal.mMeasurements = ReadInt("Measurements", defaults.mMeasurements);
  mLocal.mLanguage = ReadText("Language");
  mLocal.mCachedServerLanguage = ReadText("CachedServerLanguage");
  mLocal.mShowLocalProfileDB = ReadFlag("Show Local Profile DB", defaults.mShowLocalProfileDB);
  mLocal.mShowAdditionalProfileDBs = ReadFlag("Show Additional Profile DBs", defaults.mShowAdditionalProfileDBs);
  mLocal.mAdditionalProfileDBs = ReadPathList("List of Additional Profile DBs");
  mLocal.mShowLocalActionListDB = ReadFlag("Show Local AL DB", defaults.mShowLocalActionListDB);
  mLocal.mShowAdditionalActionListDBs = ReadFlag("Show Additional AL DBs", defaults.mShowAdditionalActionListDBs);
  mLocal.mAdditionalActionListDBs = ReadPathList("List of Additional AL DBs");
  mLocal.mShowAllWarnings = ReadFlag("ShowAllWarnings", defaults.mShowAllWarnings);
  mLocal.mShowWarning = ReadInt("ShowWarning", defaults.mShowWarning);
  mLocal.mRememberToMakeHFs = ReadTri("RememberToMakeHFs", defaults.mRememberToMakeHFs);
  mLocal.mQuitWDAtUIQuit = ReadTri("QuitWDAtUIQuit", defaults.mQuitWDAtUIQuit);
  mLocal.mFirstRun = ReadFlag("FirstRun", defaults.mFirstRun);
  mLocal.mNotifyFrequency = ReadInt("Notify Frequency", defaults.mNotifyFrequency);
  mLocal.mNotifyChecked = ReadFlag("Notify Checked", defaults.mNotifyChecked);
  mLocal.mLastServersCount = ReadInt("Last Servers Count", defaults.mLastServersCount);
  mLocal.mLastServers = ReadTextList("Last Servers");
  mLocal.mLastUserNamesCount = ReadInt("Last User Names Count", defaults.mLastUserNamesCount);
  mLocal.mLastUserNames = ReadTextList("Last User Names");
  mLocal.mLastException = ReadText("Last Exception");
  mLocal.mAutoConnect = ReadFlag("AutoConnect", defaults.mAutoConnect);
}

// --- Pushes -----------------------------------------------------------------------------------

void GQXMTPrefsMgrTool::ReceivePreferences(const GQXCPreferences& preferences) {
  const int unit = GetViewingUnitCode();
  const Settings colour(mEdited.GetColorManagementSettings());
  mEdited.Assign(preferences);
  SyncUpdateCheckSettings();
  mSaved.Assign(preferences);
  mColorHolder->Refresh();
  if (GetViewingUnitCode() != unit) ProfileLibSetListMode(GetViewingUnitCode());
  if (mEdited.GetColorManagementSettings() != colour) ApplyColorSettingsToProfileLibrary();
  CQM_DoIdleTime();
  Notify(eAll);
  if (preferences.GetLanguage() != mLocal.mCachedServerLanguage) {
    // A monitor that never knew the server's language (its first contact) only learns it: the
    // user is told of a change only when another user changed a language known before.
    const bool known = !mLocal.mCachedServerLanguage.IsEmpty();
    mLocal.mCachedServerLanguage = preferences.GetLanguage();
    mSavedLocal.mCachedServerLanguage = preferences.GetLanguage();
    if (known) {
      Line("GQXMTPrefsMgrTool: language changed");
      Notify(eServerLanguagePushed);
    }
  }
}

void GQXMTPrefsMgrTool::ReceivePassword(const GString& password) {
  if (password == mPassword) return;
  mPassword = password;
  Notify(ePassword);
}

void GQXMTPrefsMgrTool::ReceiveConcurrentFiles(int count) {
  SetConcurrentFiles(count);
  mSavedConcurrentFiles = mConcurrentFiles;
}

void GQXMTPrefsMgrTool::SetLockPassword(const GString& password) {
  if (password.IsEmpty() && mPassword.IsEmpty()) return;
  if (GQXCIsPasswordSetMarker(password)) return;
  // Held as set until the engine tells its new state.
  mPassword = password.IsEmpty() ? GString() : GQXCPasswordSetMarker();
  Notify(ePassword);
  if (GQXMTSOAPTool* soap = SoapTool()) soap->ChangePassword(password);
}

bool GQXMTPrefsMgrTool::UnlockWithPassword(const GString& password) {
  GQXMTSOAPTool* soap = SoapTool();
  bool unlocked = false;
  return soap != nullptr && soap->UnlockSettings(password, unlocked) && unlocked;
}

// --- Revert and save --------------------------------------------------------------------------

void GQXMTPrefsMgrTool::RevertToBackup() {
  mActionListChanges = DatabaseChanges();
  mProfileChanges = DatabaseChanges();
  Line("GQXMTPrefsMgrTool: revert to back-up");
  mEdited.Assign(mSaved);
  SyncUpdateCheckSettings();
  mLocal = mSavedLocal;
  mConcurrentFiles = mSavedConcurrentFiles;
  mColorHolder->Refresh();
  Notify(eAll);
}

bool GQXMTPrefsMgrTool::Save() {
  ApplyProfileDatabaseChanges();
  mActionListChanges = DatabaseChanges();
  mProfileChanges = DatabaseChanges();
  Line("GQXMTPrefsMgrTool: save back-up");
  const bool colourEqual = mSaved.GetColorManagementSettings() == mEdited.GetColorManagementSettings();
  const bool serverUnchanged = mSaved.Equals(mEdited) && mConcurrentFiles == mSavedConcurrentFiles;
  mSaved.Assign(mEdited);
  mSavedConcurrentFiles = mConcurrentFiles;
  SaveLocalPreferences();
  mSavedLocal = mLocal;
  ProfileLibSetListMode(GetViewingUnitCode());
  if (!colourEqual) ApplyColorSettingsToProfileLibrary();
  CQM_DoIdleTime();
  if (serverUnchanged) return true;
  GQXMTSOAPTool* soap = SoapTool();
  return soap != nullptr && soap->UpdatePreferences(mEdited, mConcurrentFiles, mLocal.mLanguage);
}

void GQXMTPrefsMgrTool::SaveLocalPreferences() {
  const LocalValues defaults;
  for (const LocalEntry& entry : kLocalEntries) {
    const GBuffer key(entry.key);
    const GString stored = GPrefs::ContainsAt(GPrefs::kUserLevel, Group(), key)
                               ? GPrefs::GetValueAt(GPrefs::kUserLevel, Group(), key)
                               : entry.text(defaults);
    const GString current = entry.text(mLocal);
    if (stored != current) GPrefs::SetString(GPrefs::kUserLevel, Group(), key, current);
  }
  GPrefs::FlushAll();
}

void GQXMTPrefsMgrTool::ApplyProfileDatabaseChanges() {
  struct Kind {
    bool profiles;
    const DatabaseChanges& changes;
    const std::vector<GPathName>& list;
    bool shown;
  };
  const Kind kinds[] = {
      {false, mActionListChanges, mLocal.mAdditionalActionListDBs, mLocal.mShowAdditionalActionListDBs},
      {true, mProfileChanges, mLocal.mAdditionalProfileDBs, mLocal.mShowAdditionalProfileDBs}};
  for (const Kind& kind : kinds) {
    // Additional databases are read-only folders beside the installed ones; an action-list
    // folder holds its lists itself.
    auto add = [&](const GPathName& folder) {
      ProfileLibAddFolder(CQM_FOLDER_EXAMPLES, CQM_MODE_READ_ONLY, folder, kind.profiles ? GPathName() : folder);
    };
    auto setLocal = [&](const GPathName& folder) { ProfileLibSetLocalFolder(folder, !kind.profiles); };
    if (kind.changes.mSwitchedOn) {
      for (const GPathName& folder : kind.list) add(folder);
    } else if (kind.changes.mSwitchedOff) {
      for (const GPathName& folder : kind.list) setLocal(folder);
    } else if (kind.shown) {
      for (const GPathName& folder : kind.changes.mRemoved) setLocal(folder);
      for (const GPathName& folder : kind.changes.mAdded) add(folder);
    }
  }
}

void GQXMTPrefsMgrTool::SyncUpdateCheckSettings() {
  switch (mEdited.GetApplicationUpdateNotification()) {
    case 1:
      SetUpdateInterval(kDaily);
      break;
    case 2:
      SetUpdateInterval(kWeekly);
      break;
    case 3:
      SetUpdateInterval(kMonthly);
      break;
    default:
      SetUpdateInterval(kManual);
      break;
  }
  int notify = kNotifyNever;
  if (mLocal.mNotifyChecked) {
    switch (mLocal.mNotifyFrequency) {
      case 0:
        notify = kNotifyOnce;
        break;
      case 1:
        notify = kNotifyDaily;
        break;
      case 2:
        notify = kNotifyWeekly;
        break;
      case 3:
        notify = kNotifyMonthly;
        break;
      default:
        break;
    }
  }
  SetNotifyInterval(notify);
}

GPathName GQXMTPrefsMgrTool::GetConvertedPreferencesPath() {
  return GPathName(GGetSpecialFolderPath(kQXCFolderServer), GString("QuarrixServerConverted.sprefs"));
}

void GQXMTPrefsMgrTool::ImportConvertedPreferences() {
  if (!mLocal.mFirstRun) return;
  const GPathName path = GetConvertedPreferencesPath();
  if (!GSafeFileExists(path)) return;
  GPrefsFile file(path, GEncoding::GetUnicode());
  auto present = [&](const char* key) { return file.Contains(Group(), GBuffer(key)); };
  auto flag = [&](const char* key) { return file.GetValue(Group(), GBuffer(key)) == GString("true"); };
  auto table = [&](const char* key, GTable<GPathName>& out) { ReadTable(file.GetValue(Group(), GBuffer(key)), out); };
  if (present("Show Local Profile DB")) SetShowLocalProfileDB(flag("Show Local Profile DB"));
  if (present("Show Additional Profile DBs")) SetShowAdditionalProfileDBs(flag("Show Additional Profile DBs"));
  if (present("Show Local AL DB")) SetShowLocalActionListDB(flag("Show Local AL DB"));
  if (present("Show Additional AL DBs")) SetShowAdditionalActionListDBs(flag("Show Additional AL DBs"));
  if (present("List of Additional Profile DBs")) {
    GTable<GPathName> folders;
    table("List of Additional Profile DBs", folders);
    AddAdditionalProfileDBs(folders);
  }
  if (present("List of Additional AL DBs")) {
    GTable<GPathName> folders;
    table("List of Additional AL DBs", folders);
    AddAdditionalActionListDBs(folders);
  }
}

// --- Server preferences -------------------------------------------------------------------------

void GQXMTPrefsMgrTool::SetTempProcessingFolder(const GPathName& folder) {
  if (folder == mEdited.GetTempProcessingFolder()) return;
  mEdited.SetTempProcessingFolder(folder);
  Notify(eTempProcessingFolder);
}

void GQXMTPrefsMgrTool::SetQuarantineBaseFolder(const GPathName& folder) {
  if (folder == mEdited.GetQuarantineBaseFolder()) return;
  mEdited.SetQuarantineBaseFolder(folder);
  Notify(eQuarantineBaseFolder);
}

void GQXMTPrefsMgrTool::SetLogFolder(const GPathName& folder) {
  if (folder == mEdited.GetLogFolder()) return;
  mEdited.SetLogFolder(folder);
  Notify(eLogFolder);
}

int GQXMTPrefsMgrTool::GetMeasurementUnitIndex() const { return PositionOf(kUnits, mEdited.GetMeasurementUnit()); }

void GQXMTPrefsMgrTool::SetMeasurementUnitIndex(int index) {
  int unit = 0;
  if (index == GetMeasurementUnitIndex() || !ValueAt(kUnits, index, unit)) return;
  mEdited.SetMeasurementUnit(unit);
  Notify(eMeasurementUnit);
}

void GQXMTPrefsMgrTool::SetServerLanguage(const GString& code) {
  if (code != mEdited.GetLanguage()) {
    mEdited.SetLanguage(code);
    Notify(eServerLanguage);
  }
  mLocal.mCachedServerLanguage = code;
}

void GQXMTPrefsMgrTool::SetServerLanguageByIndex(int index) {
  const GTable<GString>& languages = InstalledLanguages();
  if (index >= 0 && index < languages.Count()) SetServerLanguage(languages[index]);
}

int GQXMTPrefsMgrTool::GetServerLanguageIndex() const {
  const int position = LanguagePosition(mEdited.GetLanguage());
  return position < 0 ? 0 : position;
}

void GQXMTPrefsMgrTool::SetFoldersTimeCheck(int value) {
  if (value == mEdited.GetFoldersTimeCheck()) return;
  mEdited.SetFoldersTimeCheck(value);
  Notify(eFoldersTimeCheck);
}

void GQXMTPrefsMgrTool::SetProcessingDelay(int value) {
  if (value == mEdited.GetProcessingDelay()) return;
  mEdited.SetProcessingDelay(value);
  Notify(eProcessingDelay);
}

void GQXMTPrefsMgrTool::SetDeleteDaysCheck(bool check) {
  if (check == mEdited.GetDeleteDaysCheck()) return;
  mEdited.SetDeleteDaysCheck(check);
  Notify(eDeleteDaysCheck);
}

void GQXMTPrefsMgrTool::SetDays(int current, int days, void (GQXCPreferences::*setter)(int32_t), int event) {
  if (days == current) return;
  if (days > 0) (mEdited.*setter)(days);
  Notify(event);
}

void GQXMTPrefsMgrTool::SetDeleteDaysValue(int days) {
  SetDays(mEdited.GetDeleteDaysValue(), days, &GQXCPreferences::SetDeleteDaysValue, eDeleteDaysValue);
}

void GQXMTPrefsMgrTool::SetDeleteMBCheck(bool check) {
  if (check == mEdited.GetDeleteMBCheck()) return;
  mEdited.SetDeleteMBCheck(check);
  Notify(eDeleteMBCheck);
}

void GQXMTPrefsMgrTool::SetDeleteMBValue(int megabytes) {
  if (megabytes == mEdited.GetDeleteMBValue()) return;
  mEdited.SetDeleteMBValue(megabytes);
  Notify(eDeleteMBValue);
}

void GQXMTPrefsMgrTool::SetDeleteNumberCheck(bool check) {
  if (check == mEdited.GetDeleteNumberCheck()) return;
  mEdited.SetDeleteNumberCheck(check);
  Notify(eDeleteNumberCheck);
}

void GQXMTPrefsMgrTool::SetDeleteNumberValue(int count) {
  if (count == mEdited.GetDeleteNumberValue()) return;
  mEdited.SetDeleteNumberValue(count);
  Notify(eDeleteNumberValue);
}

void GQXMTPrefsMgrTool::SetDeleteFileType(int32_t bit, bool on, int event) {
  const int32_t types = mEdited.GetDeleteFileTypes();
  if (((types & bit) != 0) == on) return;
  mEdited.SetDeleteFileTypes(on ? (types | bit) : (types & ~bit));
  Notify(event);
}

void GQXMTPrefsMgrTool::SetDeleteEmptySubfolders(bool check) {
  if (check == mEdited.GetDeleteEmptySubfoldersCheck()) return;
  mEdited.SetDeleteEmptySubfoldersCheck(check);
  Notify(eDeleteEmptySubfolders);
}

void GQXMTPrefsMgrTool::SetHistoryLogging(bool on) {
  if (on == mEdited.GetHistoryLogging()) return;
  mEdited.SetHistoryLogging(on);
  Notify(eHistoryLogging);
}

void GQXMTPrefsMgrTool::SetHistoryDeleteDays(int days) {
  SetDays(mEdited.GetHistoryDeleteDaysValue(), days, &GQXCPreferences::SetHistoryDeleteDaysValue, eHistoryDeleteDays);
}

void GQXMTPrefsMgrTool::SetEventsDeleteDays(int days) {
  SetDays(mEdited.GetEventsDeleteDaysValue(), days, &GQXCPreferences::SetEventsDeleteDaysValue, eEventsDeleteDays);
}

void GQXMTPrefsMgrTool::GetFontFolderNames(GTable<GString>& out) const {
  out.RemoveAll();
  for (const GPathName& folder : mEdited.GetFontFolders()) out.Append(folder.GetNativePath());
}

void GQXMTPrefsMgrTool::AddFontFolder(const GPathName& folder) {
  if (mEdited.GetFontFolders().Contains(folder)) return;
  GTable<GPathName> folders;
  folders.CopyFrom(mEdited.GetFontFolders());
  folders.Append(folder);
  mEdited.SetFontFolders(folders);
  Notify(eFontFolders);
}

void GQXMTPrefsMgrTool::RemoveFontFolders(const GTable<int>& selection) {
  if (selection.IsEmpty()) return;
  const GTable<GPathName>& current = mEdited.GetFontFolders();
  GTable<GPathName> kept;
  for (int i = 0; i < current.Count(); ++i)
    if (!selection.Contains(i)) kept.Append(current[i]);
  mEdited.SetFontFolders(kept);
  Notify(eFontFolders);
}

void GQXMTPrefsMgrTool::SetSmtpServerName(const GString& name) {
  if (name == mEdited.GetSmtpServerName()) return;
  mEdited.SetSmtpServerName(name);
  Notify(eSmtpServerName);
}

void GQXMTPrefsMgrTool::SetSmtpServerPort(int port) {
  if (port == mEdited.GetSmtpServerPort()) return;
  mEdited.SetSmtpServerPort(port);
  Notify(eSmtpServerPort);
}

void GQXMTPrefsMgrTool::SetSmtpUserName(const GString& name) {
  if (name == mEdited.GetSmtpUserName()) return;
  mEdited.SetSmtpUserName(name);
  Notify(eSmtpUserName);
}

void GQXMTPrefsMgrTool::SetSmtpPassword(const GString& password) {
  if (password == mEdited.GetSmtpPassword()) return;
  mEdited.SetSmtpPassword(password);
  Notify(eSmtpPassword);
}

void GQXMTPrefsMgrTool::SetAdminEmailAddress(const GString& address) {
  if (address == mEdited.GetAdminEmailAddress()) return;
  mEdited.SetAdminEmailAddress(address);
  Notify(eAdminEmailAddress);
}

void GQXMTPrefsMgrTool::GetApplicationUpdateNames(GTable<GString>& out) const { Names(kApplicationUpdates, out); }

int GQXMTPrefsMgrTool::GetApplicationUpdateIndex() const {
  const int position = PositionOf(kApplicationUpdates, mEdited.GetApplicationUpdateNotification());
  return position < 0 ? 0 : position;
}

void GQXMTPrefsMgrTool::SetApplicationUpdateIndex(int index) {
  int value = 0;
  if (index == GetApplicationUpdateIndex() || !ValueAt(kApplicationUpdates, index, value)) return;
  mEdited.SetApplicationUpdateNotification(value);
  SyncUpdateCheckSettings();
  Notify(eApplicationUpdate);
}

void GQXMTPrefsMgrTool::GetSendEmailUpdateNames(GTable<GString>& out) const { Names(kEmailUpdates, out); }

int GQXMTPrefsMgrTool::GetSendEmailUpdateIndex() const {
  const int position = PositionOf(kEmailUpdates, mEdited.GetSendEmailUpdateNotification());
  return position < 0 ? 0 : position;
}

void GQXMTPrefsMgrTool::SetSendEmailUpdateIndex(int index) {
  int value = 0;
  if (index == GetSendEmailUpdateIndex() || !ValueAt(kEmailUpdates, index, value)) return;
  mEdited.SetSendEmailUpdateNotification(value);
  Notify(eSendEmailUpdate);
}

void GQXMTPrefsMgrTool::SetSendEmailChecked(bool send) {
  if (send == mEdited.GetSendEmailChecked()) return;
  mEdited.SetSendEmailChecked(send);
  Notify(eSendEmailChecked);
}

GString GQXMTPrefsMgrTool::GetUserInfo(int field) const {
  if (field < 0 || field >= static_cast<int>(sizeof kUserInfo / sizeof kUserInfo[0])) return GString();
  return kUserInfo[field].get(mEdited);
}

void GQXMTPrefsMgrTool::SetUserInfo(int field, const GString& text) {
  if (field < 0 || field >= static_cast<int>(sizeof kUserInfo / sizeof kUserInfo[0])) return;
  if (text == kUserInfo[field].get(mEdited)) return;
  kUserInfo[field].set(mEdited, text);
  Notify(eUserInfoName + field);
}

void GQXMTPrefsMgrTool::SetConcurrentFiles(int count) {
  const int limited = std::min(99, std::max(1, count));
  if (limited == mConcurrentFiles) return;
  mConcurrentFiles = limited;
  Notify(eConcurrentFiles);
}

// --- Local values -------------------------------------------------------------------------------

void GQXMTPrefsMgrTool::SetViewingUnit(int value) {
  if (value == mLocal.mMeasurements) return;
  mLocal.mMeasurements = value;
  Notify(eViewingUnit);
}

int GQXMTPrefsMgrTool::GetViewingUnitCode() const {
  return mLocal.mMeasurements != 0 ? mLocal.mMeasurements - 1 : mEdited.GetMeasurementUnit();
}

void GQXMTPrefsMgrTool::SetUserLanguage(const GString& code) {
  if (code == mLocal.mLanguage) return;
  mLocal.mLanguage = code;
  Notify(eUserLanguage);
}

int GQXMTPrefsMgrTool::GetUserLanguageIndex() const {
  if (mLocal.mLanguage.IsEmpty()) return 0;
  const int position = LanguagePosition(mLocal.mLanguage);
  return position < 0 ? 0 : position + 1;
}

void GQXMTPrefsMgrTool::SetUserLanguageIndex(int index) {
  if (index == GetUserLanguageIndex()) return;
  if (index == 0) {
    SetUserLanguage(GString());
    return;
  }
  const GTable<GString>& languages = InstalledLanguages();
  if (index > 0 && index <= languages.Count()) SetUserLanguage(languages[index - 1]);
}

void GQXMTPrefsMgrTool::SetShowLocalProfileDB(bool show) {
  if (show == mLocal.mShowLocalProfileDB) return;
  mLocal.mShowLocalProfileDB = show;
  Notify(eShowLocalProfileDB);
}

void GQXMTPrefsMgrTool::ToggleSwitch(DatabaseChanges& changes, bool on) {
  if (on)
    changes.mSwitchedOn = !changes.mSwitchedOff;
  else
    changes.mSwitchedOff = !changes.mSwitchedOn;
}

void GQXMTPrefsMgrTool::SetShowAdditionalProfileDBs(bool show) {
  ToggleSwitch(mProfileChanges, show);
  if (show == mLocal.mShowAdditionalProfileDBs) return;
  mLocal.mShowAdditionalProfileDBs = show;
  Notify(eShowAdditionalProfileDBs);
}

void GQXMTPrefsMgrTool::SetShowLocalActionListDB(bool show) {
  if (show == mLocal.mShowLocalActionListDB) return;
  mLocal.mShowLocalActionListDB = show;
  Notify(eShowLocalActionListDB);
}

void GQXMTPrefsMgrTool::SetShowAdditionalActionListDBs(bool show) {
  ToggleSwitch(mActionListChanges, show);
  if (show == mLocal.mShowAdditionalActionListDBs) return;
  mLocal.mShowAdditionalActionListDBs = show;
  Notify(eShowAdditionalActionListDBs);
}

void GQXMTPrefsMgrTool::RecordAddition(DatabaseChanges& changes, bool, const GPathName& folder) {
  if (Erase(changes.mRemoved, folder)) return;
  if (!Contains(changes.mAdded, folder)) changes.mAdded.push_back(folder);
}

// A removal matters only when the profile library holds the folder now or will be given the
// list at the next save.
void GQXMTPrefsMgrTool::RecordRemoval(DatabaseChanges& changes, bool shown, const GPathName& folder) {
  const bool matters = shown ? !changes.mSwitchedOn : changes.mSwitchedOff;
  if (!matters) return;
  if (Erase(changes.mAdded, folder)) return;
  if (!Contains(changes.mRemoved, folder)) changes.mRemoved.push_back(folder);
}

void GQXMTPrefsMgrTool::AddDatabases(std::vector<GPathName>& list, DatabaseChanges& changes, bool shown,
                                     const GTable<GPathName>& folders, int event) {
  if (folders.IsEmpty()) return;
  for (const GPathName& folder : folders) {
    RecordAddition(changes, shown, folder);
    if (!Contains(list, folder)) list.push_back(folder);
  }
  Notify(event);
}

void GQXMTPrefsMgrTool::RemoveDatabases(std::vector<GPathName>& list, DatabaseChanges& changes, bool shown,
                                        const GTable<int>& selection, int event) {
  if (selection.IsEmpty()) return;
  const size_t before = list.size();
  std::vector<GPathName> kept;
  for (size_t i = 0; i < list.size(); ++i) {
    if (selection.Contains(static_cast<int>(i)))
      RecordRemoval(changes, shown, list[i]);
    else
      kept.push_back(list[i]);
  }
  list.swap(kept);
  if (list.size() != before) Notify(event);
}

void GQXMTPrefsMgrTool::GetAdditionalProfileDBs(GTable<GPathName>& out) const {
  out.RemoveAll();
  for (const GPathName& folder : mLocal.mAdditionalProfileDBs) out.Append(folder);
}

void GQXMTPrefsMgrTool::AddAdditionalProfileDBs(const GTable<GPathName>& folders) {
  AddDatabases(mLocal.mAdditionalProfileDBs, mProfileChanges, mLocal.mShowAdditionalProfileDBs, folders,
               eAdditionalProfileDBs);
}

void GQXMTPrefsMgrTool::RemoveAdditionalProfileDBs(const GTable<int>& selection) {
  RemoveDatabases(mLocal.mAdditionalProfileDBs, mProfileChanges, mLocal.mShowAdditionalProfileDBs, selection,
                  eAdditionalProfileDBs);
}

void GQXMTPrefsMgrTool::GetAdditionalActionListDBs(GTable<GPathName>& out) const {
  out.RemoveAll();
  for (const GPathName& folder : mLocal.mAdditionalActionListDBs) out.Append(folder);
}

void GQXMTPrefsMgrTool::AddAdditionalActionListDBs(const GTable<GPathName>& folders) {
  AddDatabases(mLocal.mAdditionalActionListDBs, mActionListChanges, mLocal.mShowAdditionalActionListDBs, folders,
               eAdditionalActionListDBs);
}

void GQXMTPrefsMgrTool::RemoveAdditionalActionListDBs(const GTable<int>& selection) {
  RemoveDatabases(mLocal.mAdditionalActionListDBs, mActionListChanges, mLocal.mShowAdditionalActionListDBs, selection,
                  eAdditionalActionListDBs);
}

void GQXMTPrefsMgrTool::SetShowAllWarnings(bool show) {
  if (show == mLocal.mShowAllWarnings) return;
  mLocal.mShowAllWarnings = show;
  Notify(eWarnings);
}

bool GQXMTPrefsMgrTool::ShouldShowWarning(int bit) const {
  return mLocal.mShowAllWarnings && (mLocal.mShowWarning & bit) == 0;
}

void GQXMTPrefsMgrTool::HideWarning(int bit) {
  mLocal.mShowWarning |= bit;
  mSavedLocal.mShowWarning |= bit;
  Notify(eWarnings);
}

bool GQXMTPrefsMgrTool::HasHiddenWarnings() const {
  return mLocal.mShowWarning != 0 || mLocal.mRememberToMakeHFs != eTriNotSet || mLocal.mQuitWDAtUIQuit != eTriNotSet;
}

void GQXMTPrefsMgrTool::ResetWarnings() {
  mLocal.mShowWarning = 0;
  mLocal.mRememberToMakeHFs = eTriNotSet;
  mLocal.mQuitWDAtUIQuit = eTriNotSet;
  Notify(eWarnings);
}

void GQXMTPrefsMgrTool::SetRememberToMakeHotFolders(bool create) {
  const int value = create ? eTriTrue : eTriFalse;
  mLocal.mRememberToMakeHFs = value;
  mSavedLocal.mRememberToMakeHFs = value;
  Notify(eWarnings);
}

void GQXMTPrefsMgrTool::SetQuitWatchdogAtQuit(int value) {
  mLocal.mQuitWDAtUIQuit = value;
  mSavedLocal.mQuitWDAtUIQuit = value;
  Notify(eWarnings);
}

void GQXMTPrefsMgrTool::GetNotifyFrequencyNames(GTable<GString>& out) const { Names(kReminders, out); }

int GQXMTPrefsMgrTool::GetNotifyFrequencyIndex() const {
  const int position = PositionOf(kReminders, mLocal.mNotifyFrequency);
  return position < 0 ? 0 : position;
}

void GQXMTPrefsMgrTool::SetNotifyFrequencyIndex(int index) {
  int value = 0;
  if (ValueAt(kReminders, index, value)) SetNotifyFrequency(value);
}

void GQXMTPrefsMgrTool::SetNotifyFrequency(int value) {
  if (value == mLocal.mNotifyFrequency) return;
  mLocal.mNotifyFrequency = value;
  SyncUpdateCheckSettings();
  Notify(eNotifyFrequency);
}

void GQXMTPrefsMgrTool::SetNotifyChecked(bool checked) {
  if (checked == mLocal.mNotifyChecked) return;
  mLocal.mNotifyChecked = checked;
  SyncUpdateCheckSettings();
  Notify(eNotifyChecked);
}

// --- Names ----------------------------------------------------------------------------------------

void GQXMTPrefsMgrTool::GetInstalledLanguages(GTable<GString>& out) const { out.CopyFrom(InstalledLanguages()); }

void GQXMTPrefsMgrTool::GetLanguageNames(GTable<GString>& out) const {
  out.RemoveAll();
  for (const GString& code : InstalledLanguages()) out.Append(LanguageName(code));
}

void GQXMTPrefsMgrTool::GetUserLanguageNames(GTable<GString>& out) const {
  out.RemoveAll();
  out.Append(Text(kDefaultLanguageText));
  for (const GString& code : InstalledLanguages()) out.Append(LanguageName(code));
}

void GQXMTPrefsMgrTool::GetMeasurementUnitNames(GTable<GString>& out) const { Names(kUnits, out); }

void GQXMTPrefsMgrTool::GetViewingUnitNames(GTable<GString>& out) const {
  Names(kUnits, out);
  out.Insert(0, Text(kDefaultUnitsText));
}

// --- Colour settings --------------------------------------------------------------------------

void GQXMTPrefsMgrTool::ColorChanged() {
  mColorHolder->Refresh();
  Notify(eColorSettings);
}

void GQXMTPrefsMgrTool::SetAllObjectsSame(bool same) {
  if (same == IsAllObjectsSame()) return;
  Settings settings(mEdited.GetColorManagementSettings());
  const Object image(settings.GetImageData());
  const Object other(settings.GetOtherData());
  if (same) {
    CopyConversion(other, settings.GetImageData());
    settings.SetObjectType(Settings::kAllObjectsSame);
    // The type change made the other record a copy of the image record; each keeps its own
    // intent and same-as-source.
    settings.GetOtherData().mRenderingIntent = other.mRenderingIntent;
    settings.GetOtherData().mSameAsSource = other.mSameAsSource;
  } else {
    settings.SetObjectType(Settings::kImageOtherObjects);
    CopyConversion(image, settings.GetOtherData());
  }
  mEdited.SetColorManagementSettings(settings);
  ColorChanged();
}

bool GQXMTPrefsMgrTool::IsAllObjectsSame() const {
  return mEdited.GetColorManagementObjectType() == Settings::kAllObjectsSame;
}

int GQXMTPrefsMgrTool::GetColorManagementEnabled(int dataType) const {
  return mEdited.GetColorManagementEnabled(dataType) ? 1 : 2;
}

void GQXMTPrefsMgrTool::SetColorManagementEnabled(int dataType, int value) {
  const bool enabled = value == 1;
  if (enabled == mEdited.GetColorManagementEnabled(dataType)) return;
  mEdited.SetColorManagementEnabled(enabled, dataType);
  ColorChanged();
}

int GQXMTPrefsMgrTool::GetRenderingIntent(int dataType) const {
  return GQXMTIntentPosition(mEdited.GetColorManagementRenderingIntent(dataType));
}

void GQXMTPrefsMgrTool::SetRenderingIntent(int dataType, int position) {
  const int32_t intent = GQXMTIntentOfPosition(position);
  if (intent == mEdited.GetColorManagementRenderingIntent(dataType)) return;
  mEdited.SetColorManagementRenderingIntent(intent, dataType);
  ColorChanged();
}

void GQXMTPrefsMgrTool::GetProfileNames(int kind, GTable<GString>& names) {
  names.RemoveAll();
  std::vector<GPathName> paths;
  if (BCMProfileCatalog* catalog = BCMProfileCatalog::Get()) {
    GTable<BCMProfileInfo> profiles;
    try {
      catalog->GetProfiles(GQXMTProfileClassOfKind(kind), profiles);
    } catch (const GException&) {
      profiles.RemoveAll();
    }
    for (const BCMProfileInfo& info : profiles) {
      names.Append(info.GetDescription());
      paths.push_back(info.GetPath());
    }
  }
  mProfilePaths[kind] = paths;
}

void GQXMTPrefsMgrTool::GetProfilePaths(int kind, GTable<GPathName>& paths) {
  if (mProfilePaths.find(kind) == mProfilePaths.end()) {
    GTable<GString> names;
    GetProfileNames(kind, names);
  }
  paths.RemoveAll();
  for (const GPathName& path : mProfilePaths[kind]) paths.Append(path);
}

int GQXMTPrefsMgrTool::GetProfileIndex(int dataType, int kind) {
  if (kind < 0 || kind > 7) return 0;
  GTable<GPathName> paths;
  GetProfilePaths(kind, paths);
  return paths.Find(GQXMTProfileOfKind(mEdited.GetColorManagementSettings(), dataType, kind));
}

void GQXMTPrefsMgrTool::GetProfileName(GString& out, int dataType, int kind) const {
  const GPathName& path = GQXMTProfileOfKind(mEdited.GetColorManagementSettings(), dataType, kind);
  out = path.IsEmpty() ? GString() : path.GetLeafName();
  if (out.IsEmpty()) out = Text(kInvalidIccSpace);
}

void GQXMTPrefsMgrTool::SetProfileIndex(int dataType, int kind, int index) {
  if (index == GetProfileIndex(dataType, kind)) return;
  GTable<GPathName> paths;
  GetProfilePaths(kind, paths);
  if (index < 0 || index >= paths.Count()) return;
  GQXMTSetProfileOfKind(mEdited, dataType, kind, paths[index]);
  ColorChanged();
}

void GQXMTPrefsMgrTool::SetSameAsSource(int dataType, bool same) {
  if (same == mEdited.GetColorManagementSameAsSource(dataType)) return;
  mEdited.SetColorManagementSameAsSource(same, dataType);
  ColorChanged();
}

bool GQXMTPrefsMgrTool::GetSameAsSource(int dataType) const {
  if (dataType != Settings::kImageData && dataType != Settings::kOtherData) {
    // The data class reports the bad selector under its own getter's name.
    mEdited.GetColorManagementSameAsSource(dataType);
    return true;
  }
  return mEdited.GetColorManagementSameAsSource(dataType);
}

int GQXMTPrefsMgrTool::GetEngineType(int dataType) const { return mEdited.GetColorManagementEngineType(dataType); }

void GQXMTPrefsMgrTool::SetEngineType(int dataType, int value) {
  if (value == mEdited.GetColorManagementEngineType(dataType)) return;
  mEdited.SetColorManagementEngineType(value, dataType);
  ColorChanged();
}

void GQXMTPrefsMgrTool::SetOverrideSource(int dataType, bool on) {
  if (on == mEdited.GetColorManagementOverrideSource(dataType)) return;
  mEdited.SetColorManagementOverrideSource(on, dataType);
  ColorChanged();
}

bool GQXMTPrefsMgrTool::GetOverrideSource(int dataType) const {
  return mEdited.GetColorManagementOverrideSource(dataType);
}

void GQXMTPrefsMgrTool::SetOverrideTarget(int dataType, bool on) {
  if (on == mEdited.GetColorManagementOverrideTarget(dataType)) return;
  mEdited.SetColorManagementOverrideTarget(on, dataType);
  ColorChanged();
}

bool GQXMTPrefsMgrTool::GetOverrideTarget(int dataType) const {
  return mEdited.GetColorManagementOverrideTarget(dataType);
}

void GQXMTPrefsMgrTool::ApplyColorSettingsToProfileLibrary() {
  const Settings& settings = mEdited.GetColorManagementSettings();
  if (settings.GetObjectType() == Settings::kAllObjectsSame) {
    const Object& all = settings.GetOtherData();
    ProfileLibConfigureColorManagement(CQM_CM_ALL_OBJECTS, all, LibraryIntent(all.mRenderingIntent));
    return;
  }
  const Object& other = settings.GetOtherData();
  ProfileLibConfigureColorManagement(CQM_CM_OTHER_OBJECTS, other, LibraryIntent(other.mRenderingIntent));
  const Object& image = settings.GetImageData();
  ProfileLibConfigureColorManagement(CQM_CM_IMAGES, image, LibraryIntent(image.mRenderingIntent));
}

// --- The tools container's seam ----------------------------------------------------------------

GQXMTPrefsMgrTool* GetPrefsMgrTool() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr ? dynamic_cast<GQXMTPrefsMgrTool*>(tools->mPrefsMgrTool) : nullptr;
}

void InstallPrefsMgrToolFactory() {
  SetPrefsMgrToolFactory([]() -> GQXMTPrefsMgrToolBase* { return new GQXMTPrefsMgrTool; });
}
