#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/settings/GQXCPreferences.h"
#include "common/update/GLUpdateCheckPrefs.h"
#include "monitor/tools/ColorSettingsOwner.h"
#include "monitor/tools/GQXMTPrefsMgrToolBase.h"

class ColorSettingsHolder;

// The monitor's model of every preference the preferences window edits: the server preferences,
// which the engine owns and pushes, as an edited and a saved copy; the monitor's own local values
// of this user with their saved copy; the number of files the server processes at once with its
// saved value; the settings-lock password; the record of profile-database changes since the last
// save; and the colour settings model of the colour pages. Every real change notifies its event
// number. Server preferences never reach a file here: Save sends them to the engine and the
// watchdog, and they come back by push.
class GQXMTPrefsMgrTool : public GQXMTPrefsMgrToolBase, public GLUpdateCheckPrefs, public ColorSettingsOwner {
 public:
  enum Event : int {
    eAll = 10,
    eTempProcessingFolder = 11,
    eQuarantineBaseFolder = 12,
    eLogFolder = 13,
    eViewingUnit = 14,
    eMeasurementUnit = 15,
    eUserLanguage = 16,
    eServerLanguage = 17,
    eFoldersTimeCheck = 18,
    eProcessingDelay = 19,
    eDeleteDaysCheck = 20,
    eDeleteDaysValue = 21,
    eDeleteMBCheck = 22,
    eDeleteMBValue = 23,
    eDeleteNumberCheck = 24,
    eDeleteNumberValue = 25,
    eDeleteReports = 26,
    eDeleteNonPdf = 27,
    eDeleteProcessed = 28,
    eDeleteOriginal = 29,
    eDeleteEmptySubfolders = 30,
    eConcurrentFiles = 31,
    eHistoryLogging = 32,
    eHistoryDeleteDays = 33,
    eEventsDeleteDays = 34,
    eFontFolders = 35,
    eShowLocalProfileDB = 36,
    eShowAdditionalProfileDBs = 37,
    eAdditionalProfileDBs = 38,
    eShowLocalActionListDB = 39,
    eShowAdditionalActionListDBs = 40,
    eAdditionalActionListDBs = 41,
    eColorSettings = 42,
    eSmtpServerName = 43,
    eSmtpServerPort = 44,
    eSmtpUserName = 45,
    eSmtpPassword = 46,
    eAdminEmailAddress = 47,
    eApplicationUpdate = 48,
    eNotifyFrequency = 49,
    eNotifyChecked = 50,
    eSendEmailUpdate = 51,
    eSendEmailChecked = 52,
    eUserInfoName = 53,  // to 63, the eleven personal texts in their order
    eWarnings = 64,
    ePassword = 65,
    eServerLanguagePushed = 66,
  };
  // The three-state values of the local preferences.
  enum TriState : int { eTriFalse = 0, eTriNotSet = 1, eTriTrue = 2 };

  // The local values of this user ("Quarrix Server Monitor Local Prefs"), kept twice.
  struct LocalValues {
    int mMeasurements = 0;
    GString mLanguage;
    GString mCachedServerLanguage;
    bool mShowLocalProfileDB = true;
    bool mShowAdditionalProfileDBs = false;
    std::vector<GPathName> mAdditionalProfileDBs;
    bool mShowLocalActionListDB = true;
    bool mShowAdditionalActionListDBs = false;
    std::vector<GPathName> mAdditionalActionListDBs;
    bool mShowAllWarnings = true;
    int mShowWarning = 0;
    int mRememberToMakeHFs = eTriNotSet;
    int mQuitWDAtUIQuit = eTriNotSet;
    bool mFirstRun = true;
    int mNotifyFrequency = 0;
    bool mNotifyChecked = true;
    int mLastServersCount = 5;
    std::vector<GString> mLastServers;
    int mLastUserNamesCount = 5;
    std::vector<GString> mLastUserNames;
    GString mLastException;
    bool mAutoConnect = true;
  };

  // What changed about the additional databases of one kind since the last save or revert.
  struct DatabaseChanges {
    bool mSwitchedOn = false;
    bool mSwitchedOff = false;
    std::vector<GPathName> mRemoved;
    std::vector<GPathName> mAdded;
  };

  // Reads the local values (both copies) from the user preference file and the update-check
  // settings; needs the preference levels of MonitorToolsInit.
  GQXMTPrefsMgrTool();
  // Writes the local values one last time, with "FirstRun" false.
  ~GQXMTPrefsMgrTool() override;

  // --- Pushes and start-up ------------------------------------------------------------------
  // The start-up step of the tools: the one-time import of an older version's settings.
  void ReadLocalSettings() override { ImportConvertedPreferences(); }
  // Both copies of the server preferences become the pushed ones; local values, the concurrent
  // files count and the change log stay. Event 10, then 66 when the server language is new here.
  void ReceivePreferences(const GQXCPreferences& preferences) override;
  void ReceivePassword(const GString& password) override;
  // The count and its saved value, so that Cancel keeps it and Save does not send it back.
  void ReceiveConcurrentFiles(int count) override;

  // --- Persistence --------------------------------------------------------------------------
  // Cancel: the edited copies become the saved ones; event 10.
  void RevertToBackup();
  // OK and Apply: hands the database changes and the units to the profile library, writes the
  // changed local values, and sends the server side only when it changed. False when the engine
  // or the watchdog did not take it.
  bool Save();
  void SaveLocalPreferences();
  void ImportConvertedPreferences();
  static GPathName GetConvertedPreferencesPath();
  void SyncUpdateCheckSettings();
  void ApplyProfileDatabaseChanges();
  void ApplyColorSettingsToProfileLibrary();

  // --- Server preferences (the edited copy) --------------------------------------------------
  const GQXCPreferences& GetEditedPreferences() const { return mEdited; }
  const GQXCPreferences& GetSavedPreferences() const { return mSaved; }

  GPathName GetTempProcessingFolder() const { return mEdited.GetTempProcessingFolder(); }
  void SetTempProcessingFolder(const GPathName& folder);
  GPathName GetQuarantineBaseFolder() const { return mEdited.GetQuarantineBaseFolder(); }
  void SetQuarantineBaseFolder(const GPathName& folder);
  GPathName GetLogFolder() const { return mEdited.GetLogFolder(); }
  void SetLogFolder(const GPathName& folder);
  int GetMeasurementUnitIndex() const;
  void SetMeasurementUnitIndex(int index);
  GString GetServerLanguage() const { return mEdited.GetLanguage(); }
  // Also remembers the code as the cached server language, changed or not.
  void SetServerLanguage(const GString& code);
  void SetServerLanguageByIndex(int index);
  int GetServerLanguageIndex() const;
  int GetFoldersTimeCheck() const { return mEdited.GetFoldersTimeCheck(); }
  void SetFoldersTimeCheck(int value);
  int GetProcessingDelay() const { return mEdited.GetProcessingDelay(); }
  void SetProcessingDelay(int value);
  bool GetDeleteDaysCheck() const { return mEdited.GetDeleteDaysCheck(); }
  void SetDeleteDaysCheck(bool check);
  int GetDeleteDaysValue() const { return mEdited.GetDeleteDaysValue(); }
  // A value of 0 or less notifies (so that the page shows the old value again) but is not kept;
  // the same for the history and event days.
  void SetDeleteDaysValue(int days);
  bool GetDeleteMBCheck() const { return mEdited.GetDeleteMBCheck(); }
  void SetDeleteMBCheck(bool check);
  int GetDeleteMBValue() const { return mEdited.GetDeleteMBValue(); }
  void SetDeleteMBValue(int megabytes);
  bool GetDeleteNumberCheck() const { return mEdited.GetDeleteNumberCheck(); }
  void SetDeleteNumberCheck(bool check);
  int GetDeleteNumberValue() const { return mEdited.GetDeleteNumberValue(); }
  void SetDeleteNumberValue(int count);
  bool GetDeleteReports() const { return (mEdited.GetDeleteFileTypes() & 1) != 0; }
  void SetDeleteReports(bool on) { SetDeleteFileType(1, on, eDeleteReports); }
  bool GetDeleteNonPdf() const { return (mEdited.GetDeleteFileTypes() & 2) != 0; }
  void SetDeleteNonPdf(bool on) { SetDeleteFileType(2, on, eDeleteNonPdf); }
  bool GetDeleteProcessed() const { return (mEdited.GetDeleteFileTypes() & 4) != 0; }
  void SetDeleteProcessed(bool on) { SetDeleteFileType(4, on, eDeleteProcessed); }
  bool GetDeleteOriginal() const { return (mEdited.GetDeleteFileTypes() & 8) != 0; }
  void SetDeleteOriginal(bool on) { SetDeleteFileType(8, on, eDeleteOriginal); }
  bool GetDeleteEmptySubfolders() const { return mEdited.GetDeleteEmptySubfoldersCheck(); }
  void SetDeleteEmptySubfolders(bool check);
  bool GetHistoryLogging() const { return mEdited.GetHistoryLogging(); }
  void SetHistoryLogging(bool on);
  int GetHistoryDeleteDays() const { return mEdited.GetHistoryDeleteDaysValue(); }
  void SetHistoryDeleteDays(int days);
  int GetEventsDeleteDays() const { return mEdited.GetEventsDeleteDaysValue(); }
  void SetEventsDeleteDays(int days);
  void GetFontFolderNames(GTable<GString>& out) const;
  void AddFontFolder(const GPathName& folder);
  // The rows are positions in the list; the unselected folders stay in their order.
  void RemoveFontFolders(const GTable<int>& selection);
  GString GetSmtpServerName() const { return mEdited.GetSmtpServerName(); }
  void SetSmtpServerName(const GString& name);
  int GetSmtpServerPort() const { return mEdited.GetSmtpServerPort(); }
  void SetSmtpServerPort(int port);
  GString GetSmtpUserName() const { return mEdited.GetSmtpUserName(); }
  void SetSmtpUserName(const GString& name);
  GString GetSmtpPassword() const { return mEdited.GetSmtpPassword(); }
  void SetSmtpPassword(const GString& password);
  GString GetAdminEmailAddress() const { return mEdited.GetAdminEmailAddress(); }
  void SetAdminEmailAddress(const GString& address);
  void GetApplicationUpdateNames(GTable<GString>& out) const;
  int GetApplicationUpdateIndex() const;
  void SetApplicationUpdateIndex(int index);
  void GetSendEmailUpdateNames(GTable<GString>& out) const;
  int GetSendEmailUpdateIndex() const;
  void SetSendEmailUpdateIndex(int index);
  bool GetSendEmailChecked() const { return mEdited.GetSendEmailChecked(); }
  void SetSendEmailChecked(bool send);
  // The eleven personal texts: 0 name, company, street, city, state, country, postal code,
  // phone, fax, e-mail, 10 message (events 53 to 63).
  GString GetUserInfo(int field) const;
  void SetUserInfo(int field, const GString& text);
  GString GetUserInfoName() const { return GetUserInfo(0); }
  void SetUserInfoName(const GString& text) { SetUserInfo(0, text); }
  GString GetUserInfoCompany() const { return GetUserInfo(1); }
  void SetUserInfoCompany(const GString& text) { SetUserInfo(1, text); }
  GString GetUserInfoStreet() const { return GetUserInfo(2); }
  void SetUserInfoStreet(const GString& text) { SetUserInfo(2, text); }
  GString GetUserInfoCity() const { return GetUserInfo(3); }
  void SetUserInfoCity(const GString& text) { SetUserInfo(3, text); }
  GString GetUserInfoState() const { return GetUserInfo(4); }
  void SetUserInfoState(const GString& text) { SetUserInfo(4, text); }
  GString GetUserInfoCountry() const { return GetUserInfo(5); }
  void SetUserInfoCountry(const GString& text) { SetUserInfo(5, text); }
  GString GetUserInfoPostalCode() const { return GetUserInfo(6); }
  void SetUserInfoPostalCode(const GString& text) { SetUserInfo(6, text); }
  GString GetUserInfoPhone() const { return GetUserInfo(7); }
  void SetUserInfoPhone(const GString& text) { SetUserInfo(7, text); }
  GString GetUserInfoFax() const { return GetUserInfo(8); }
  void SetUserInfoFax(const GString& text) { SetUserInfo(8, text); }
  GString GetUserInfoEmail() const { return GetUserInfo(9); }
  void SetUserInfoEmail(const GString& text) { SetUserInfo(9, text); }
  GString GetUserInfoMessage() const { return GetUserInfo(10); }
  void SetUserInfoMessage(const GString& text) { SetUserInfo(10, text); }

  int GetConcurrentFiles() const { return mConcurrentFiles; }
  // Limited to 1 to 99.
  void SetConcurrentFiles(int count);

  // --- Local values --------------------------------------------------------------------------
  const LocalValues& GetSavedLocalValues() const { return mSavedLocal; }
  int GetViewingUnit() const { return mLocal.mMeasurements; }
  void SetViewingUnit(int value);
  // The unit the monitor shows: the local choice, else the server's.
  int GetViewingUnitCode() const;
  GString GetUserLanguage() const { return mLocal.mLanguage; }
  void SetUserLanguage(const GString& code);
  int GetUserLanguageIndex() const;
  void SetUserLanguageIndex(int index);
  GString GetCachedServerLanguage() const { return mLocal.mCachedServerLanguage; }
  bool GetShowLocalProfileDB() const { return mLocal.mShowLocalProfileDB; }
  void SetShowLocalProfileDB(bool show);
  bool GetShowAdditionalProfileDBs() const { return mLocal.mShowAdditionalProfileDBs; }
  void SetShowAdditionalProfileDBs(bool show);
  void GetAdditionalProfileDBs(GTable<GPathName>& out) const;
  void AddAdditionalProfileDBs(const GTable<GPathName>& folders);
  void RemoveAdditionalProfileDBs(const GTable<int>& selection);
  bool GetShowLocalActionListDB() const { return mLocal.mShowLocalActionListDB; }
  void SetShowLocalActionListDB(bool show);
  bool GetShowAdditionalActionListDBs() const { return mLocal.mShowAdditionalActionListDBs; }
  void SetShowAdditionalActionListDBs(bool show);
  void GetAdditionalActionListDBs(GTable<GPathName>& out) const;
  void AddAdditionalActionListDBs(const GTable<GPathName>& folders);
  void RemoveAdditionalActionListDBs(const GTable<int>& selection);
  bool GetShowAllWarnings() const { return mLocal.mShowAllWarnings; }
  void SetShowAllWarnings(bool show);
  bool ShouldShowWarning(int bit) const;
  // Written to both copies: a confirmation switched off survives Cancel.
  void HideWarning(int bit);
  bool HasHiddenWarnings() const;
  void ResetWarnings();
  int GetRememberToMakeHotFolders() const { return mLocal.mRememberToMakeHFs; }
  void SetRememberToMakeHotFolders(bool create);
  int GetQuitWatchdogAtQuit() const { return mLocal.mQuitWDAtUIQuit; }
  void SetQuitWatchdogAtQuit(int value);
  void GetNotifyFrequencyNames(GTable<GString>& out) const;
  int GetNotifyFrequencyIndex() const;
  void SetNotifyFrequencyIndex(int index);
  void SetNotifyFrequency(int value);
  bool GetNotifyChecked() const { return mLocal.mNotifyChecked; }
  void SetNotifyChecked(bool checked);
  const DatabaseChanges& GetProfileDatabaseChanges() const { return mProfileChanges; }

  // --- Lock password ---------------------------------------------------------------------------
  // The engine keeps the password and never sends it: this is the lock state it told, empty
  // while no password is set, else a marker (GQXCPasswordSetMarker and digits that change with
  // every change of the password).
  const GString& GetLockPassword() const { return mPassword; }
  bool IsLockPasswordSet() const { return !mPassword.IsEmpty(); }
  // Sends the new password to the engine; the answer is not used. The marker (what a window
  // shows for a set password) keeps the password and sends nothing.
  void SetLockPassword(const GString& password);
  // Asks the engine whether the password is the settings-lock password; a right one unlocks
  // this user at the engine, a wrong or empty one locks it again. False when it is wrong or the
  // engine could not be asked.
  bool UnlockWithPassword(const GString& password);

  // --- Names for display ----------------------------------------------------------------------
  void GetInstalledLanguages(GTable<GString>& out) const;
  void GetLanguageNames(GTable<GString>& out) const;
  void GetUserLanguageNames(GTable<GString>& out) const;
  void GetMeasurementUnitNames(GTable<GString>& out) const;
  void GetViewingUnitNames(GTable<GString>& out) const;

  // --- The colour settings model, in the order the colour pages use it ------------------------
  void SetAllObjectsSame(bool same) override;
  bool IsAllObjectsSame() const override;
  int GetColorManagementEnabled(int dataType) const override;
  void SetColorManagementEnabled(int dataType, int value) override;
  int GetRenderingIntent(int dataType) const override;
  void SetRenderingIntent(int dataType, int position) override;
  void GetProfileNames(int kind, GTable<GString>& names) override;
  virtual void GetProfilePaths(int kind, GTable<GPathName>& paths);
  int GetProfileIndex(int dataType, int kind) override;
  void GetProfileName(GString& out, int dataType, int kind) const override;
  void SetProfileIndex(int dataType, int kind, int index) override;
  void SetSameAsSource(int dataType, bool same) override;
  bool GetSameAsSource(int dataType) const override;
  int GetEngineType(int dataType) const override;
  void SetEngineType(int dataType, int value) override;
  void SetOverrideSource(int dataType, bool on) override;
  bool GetOverrideSource(int dataType) const override;
  void SetOverrideTarget(int dataType, bool on) override;
  bool GetOverrideTarget(int dataType) const override;
  ColorSettingsHolder* GetColorModel() const { return mColorHolder; }

 private:
  void SetDeleteFileType(int32_t bit, bool on, int event);
  void SetDays(int current, int days, void (GQXCPreferences::*setter)(int32_t), int event);
  void ColorChanged();
  void ReadLocalValues();
  void RecordAddition(DatabaseChanges& changes, bool shown, const GPathName& folder);
  void RecordRemoval(DatabaseChanges& changes, bool shown, const GPathName& folder);
  static void ToggleSwitch(DatabaseChanges& changes, bool on);
  void AddDatabases(std::vector<GPathName>& list, DatabaseChanges& changes, bool shown,
                    const GTable<GPathName>& folders, int event);
  void RemoveDatabases(std::vector<GPathName>& list, DatabaseChanges& changes, bool shown, const GTable<int>& selection,
                       int event);

  GQXCPreferences mEdited;
  GQXCPreferences mSaved;
  int mConcurrentFiles;
  int mSavedConcurrentFiles;
  LocalValues mLocal;
  LocalValues mSavedLocal;
  GString mPassword;
  DatabaseChanges mActionListChanges;
  DatabaseChanges mProfileChanges;
  ColorSettingsHolder* mColorHolder;
  std::map<int, std::vector<GPathName>> mProfilePaths;
};

// The monitor tools' preferences tool; null before MonitorToolsInit or when none was made.
GQXMTPrefsMgrTool* GetPrefsMgrTool();
// Installs the factory that makes this tool for the tools container.
void InstallPrefsMgrToolFactory();
