/*
 * Declares the one object that gathers the server's settings, part of them held directly and part
 * in small records for clean-up, colour, mail server and updates. Callers work with flat setters
 * and getters that reach into those records, so they seldom need the records themselves. The
 * setters are virtual and form the path on which Assign copies. Two non-const getters give out the
 * clean-up and colour records for direct filling, and writes made that way bypass the virtual
 * setters.
 */
#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/settings/GQXCAppUpdateSettings.h"
#include "common/settings/GQXCCleanUpData.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "common/settings/GQXCUserInformation.h"

// The server-wide settings: the user's personal information, the working folders, unit and
// language, the timing of the input checks, the cleaning rules, how long events and history are
// kept, extra font folders, the global colour management, the mail server, the administrator's
// address, update notifications and the file-done-writing check. Every member has a virtual
// setter, in wire order, so that copies and the wire converters reach a subclass's overrides.
class GQXCPreferences : public GQXCUserInformation {
 public:
  // The unit is stored and passed as a plain int32_t, so these numbers are the stored form;
  // renumbering them would change the meaning of values already stored or sent.
  enum MeasurementUnit : int32_t { kPoints = 0, kPicas = 1, kInches = 2, kCentimeters = 3, kMillimeters = 4 };
  // The unit that new preferences and new hot folders start with.
  static constexpr int32_t kDefaultMeasurementUnit = kMillimeters;

  // Reads the default folders from the server folders registered at start-up and looks for the
  // colour engine's generic profiles in the ICC folder.
  GQXCPreferences();
  // Preferences cannot be copied by construction or assignment. Create an object and call Assign
  // on it: by then the object is complete and its virtual setters reach the subclass.
  GQXCPreferences(const GQXCPreferences& other) = delete;
  GQXCPreferences& operator=(const GQXCPreferences& other) = delete;
  ~GQXCPreferences() override;

  // The folder setters only store the path; they neither create the folder nor test whether it
  // exists.
  virtual void SetTempProcessingFolder(const GPathName& folder) { mTempProcessingFolder = folder; }
  virtual void SetQuarantineBaseFolder(const GPathName& folder) { mQuarantineBaseFolder = folder; }
  virtual void SetLogFolder(const GPathName& folder) { mLogFolder = folder; }
  // Stored unchecked, so a value outside 0 to 4 is kept and comes back from GetMeasurementUnit.
  virtual void SetMeasurementUnit(int32_t unit) { mMeasurementUnit = unit; }
  virtual void SetLanguage(const GString& language) { mLanguage = language; }
  // This value and the processing delay both start at 10 and are stored as given, zero and
  // negative numbers included.
  virtual void SetFoldersTimeCheck(int32_t value) { mFoldersTimeCheck = value; }
  virtual void SetProcessingDelay(int32_t value) { mProcessingDelay = value; }

  // The clean-up setters forward to mCleanUpData. Overriding one catches calls made here and by
  // Assign, but not changes made through the non-const GetCleanUpData.
  virtual void SetDeleteDaysCheck(bool check) { mCleanUpData.SetDeleteDaysCheck(check); }
  virtual void SetDeleteDaysValue(int32_t days) { mCleanUpData.SetDeleteDaysValue(days); }
  virtual void SetDeleteMBCheck(bool check) { mCleanUpData.SetDeleteMBCheck(check); }
  virtual void SetDeleteMBValue(int32_t megabytes) { mCleanUpData.SetDeleteMBValue(megabytes); }
  virtual void SetDeleteNumberCheck(bool check) { mCleanUpData.SetDeleteNumberCheck(check); }
  virtual void SetDeleteNumberValue(int32_t count) { mCleanUpData.SetDeleteNumberValue(count); }
  // Hands over the complete value, while the next two methods pass only the types to add or
  // remove. Assign uses this one, so a subclass that follows the file types must override it as
  // well as those two.
  virtual void SetDeleteFileTypes(int32_t types) { mCleanUpData.SetDeleteFileTypes(types); }
  virtual void AddDeleteFileTypes(int32_t types) { mCleanUpData.AddDeleteFileTypes(types); }
  virtual void RemoveDeleteFileTypes(int32_t types) { mCleanUpData.RemoveDeleteFileTypes(types); }
  virtual void SetDeleteEmptySubfoldersCheck(bool check) { mCleanUpData.SetDeleteEmptySubfoldersCheck(check); }

  // Event and history retention are separate values, new objects starting with 60 days for events
  // and 30 for history.
  virtual void SetEventsDeleteDaysValue(int32_t days) { mEventsDeleteDaysValue = days; }
  virtual void SetHistoryDeleteDaysValue(int32_t days) { mHistoryDeleteDaysValue = days; }
  virtual void SetHistoryLogging(bool on) { mHistoryLogging = on; }
  // Independent of SetHistoryLogging: switching one flag leaves the other as it was, so both can
  // hold any combination.
  virtual void SetHistoryLoggingDetailed(bool on) { mHistoryLoggingDetailed = on; }
  // The table is handed over as a whole. To add or drop one folder, build a full table from
  // GetFontFolders and pass that.
  virtual void SetFontFolders(const GTable<GPathName>& folders) { mFontFolders.CopyFrom(folders); }

  // Assign uses this setter alone for colour, so it is the place where a subclass notices a copied
  // colour configuration.
  virtual void SetColorManagementSettings(const GQXCColorManagementSettings& settings) { mCMSettings = settings; }
  // Takes no data type, unlike the colour setters below: the object type belongs to the settings
  // as a whole.
  virtual void SetColorManagementObjectType(int32_t objectType) { mCMSettings.SetObjectType(objectType); }
  // The value comes first and the data type second. Swapped arguments still compile, because a
  // number converts to bool and a bool to a number: (920151, true) would mean enabled for data
  // type 1.
  virtual void SetColorManagementEnabled(bool enabled, int32_t dataType);
  virtual void SetColorManagementSameAsSource(bool sameAsSource, int32_t dataType);
  virtual void SetColorManagementSourceGray(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementTargetGray(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementSourceRGB(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementTargetRGB(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementSourceCMYK(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementTargetCMYK(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementSourceLab(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementTargetLab(const GPathName& path, int32_t dataType);
  // Both parameters are int32_t, so the compiler cannot notice an intent and a data type given in
  // the wrong order. The same holds for the engine type below.
  virtual void SetColorManagementRenderingIntent(int32_t intent, int32_t dataType);
  virtual void SetColorManagementOverrideSource(bool override, int32_t dataType);
  virtual void SetColorManagementOverrideTarget(bool override, int32_t dataType);
  virtual void SetColorManagementEngineType(int32_t engineType, int32_t dataType);

  virtual void SetSmtpServerName(const GString& name) { mSmtpSettings.SetSmtpServerName(name); }
  virtual void SetSmtpServerPort(int32_t port) { mSmtpSettings.SetSmtpServerPort(port); }
  virtual void SetSmtpUserName(const GString& name) { mSmtpSettings.SetSmtpUserName(name); }
  // Hands the text on as it comes. The marker made by GQXCPasswordSetMarker gets no special
  // treatment here, so a caller that may hold the marker has to test for it before the call.
  virtual void SetSmtpPassword(const GString& password) { mSmtpSettings.SetSmtpPassword(password); }
  virtual void SetAdminEmailAddress(const GString& address) { mAdminEmailAddress = address; }
  // Written straight into the public field of the update record, without a range check; the e-mail
  // frequency below is handled the same way.
  virtual void SetApplicationUpdateNotification(int32_t frequency) {
    mAppUpdateSettings.mApplicationUpdateNotification = frequency;
  }
  virtual void SetSendEmailUpdateNotification(int32_t frequency) {
    mAppUpdateSettings.mSendEmailUpdateNotification = frequency;
  }
  virtual void SetSendEmailChecked(bool send) { mAppUpdateSettings.mSendEmailChecked = send; }
  virtual void SetFileDoneWritingCheck(bool check) { mFileDoneWritingCheck = check; }

  // Getters for paths, texts and records return references to the members. A later setter call or
  // Assign changes what such a reference shows, so take a copy if the old value is still needed.
  const GPathName& GetTempProcessingFolder() const { return mTempProcessingFolder; }
  const GPathName& GetQuarantineBaseFolder() const { return mQuarantineBaseFolder; }
  const GPathName& GetLogFolder() const { return mLogFolder; }
  int32_t GetMeasurementUnit() const { return mMeasurementUnit; }
  const GString& GetLanguage() const { return mLanguage; }
  int32_t GetFoldersTimeCheck() const { return mFoldersTimeCheck; }
  int32_t GetProcessingDelay() const { return mProcessingDelay; }
  // On a const object this overload is chosen; a non-const object gets the writable one below,
  // even if the caller only means to read.
  const GQXCCleanUpData& GetCleanUpData() const { return mCleanUpData; }
  // The record itself, so that the clean-up converters fill it in place.
  GQXCCleanUpData& GetCleanUpData() { return mCleanUpData; }
  // The clean-up getters read through to mCleanUpData, so they also show changes made directly in
  // the record.
  bool GetDeleteDaysCheck() const { return mCleanUpData.GetDeleteDaysCheck(); }
  int32_t GetDeleteDaysValue() const { return mCleanUpData.GetDeleteDaysValue(); }
  bool GetDeleteMBCheck() const { return mCleanUpData.GetDeleteMBCheck(); }
  int32_t GetDeleteMBValue() const { return mCleanUpData.GetDeleteMBValue(); }
  bool GetDeleteNumberCheck() const { return mCleanUpData.GetDeleteNumberCheck(); }
  int32_t GetDeleteNumberValue() const { return mCleanUpData.GetDeleteNumberValue(); }
  int32_t GetDeleteFileTypes() const { return mCleanUpData.GetDeleteFileTypes(); }
  bool GetDeleteEmptySubfoldersCheck() const { return mCleanUpData.GetDeleteEmptySubfoldersCheck(); }
  int32_t GetEventsDeleteDaysValue() const { return mEventsDeleteDaysValue; }
  bool GetHistoryLogging() const { return mHistoryLogging; }
  bool GetHistoryLoggingDetailed() const { return mHistoryLoggingDetailed; }
  int32_t GetHistoryDeleteDaysValue() const { return mHistoryDeleteDaysValue; }
  const GTable<GPathName>& GetFontFolders() const { return mFontFolders; }

  // For reading both colour records at once, without the data type check of the single getters.
  const GQXCColorManagementSettings& GetColorManagementSettings() const { return mCMSettings; }
  // For the wire converters, which fill the colour records directly.
  GQXCColorManagementSettings& GetColorManagementSettings() { return mCMSettings; }
  int32_t GetColorManagementObjectType() const { return mCMSettings.GetObjectType(); }
  // A data type other than 920151 or 920152 is reported (40700018) and gives the fallback.
  bool GetColorManagementEnabled(int32_t dataType) const;
  // The fallback is true here and for GetColorManagementEnabled, so a result of true does not
  // prove that the data type was valid.
  bool GetColorManagementSameAsSource(int32_t dataType) const;
  // The fallback of the eight profile getters is an empty path. A valid record can hold an empty
  // path too, for instance when no default profile was found, so emptiness alone does not tell the
  // two cases apart.
  const GPathName& GetColorManagementSourceGray(int32_t dataType) const;
  const GPathName& GetColorManagementTargetGray(int32_t dataType) const;
  const GPathName& GetColorManagementSourceRGB(int32_t dataType) const;
  const GPathName& GetColorManagementTargetRGB(int32_t dataType) const;
  const GPathName& GetColorManagementSourceCMYK(int32_t dataType) const;
  const GPathName& GetColorManagementTargetCMYK(int32_t dataType) const;
  const GPathName& GetColorManagementSourceLab(int32_t dataType) const;
  const GPathName& GetColorManagementTargetLab(int32_t dataType) const;
  // Falls back to kObjectDefined for an illegal data type.
  int32_t GetColorManagementRenderingIntent(int32_t dataType) const;
  // The image record for 920151, the other record for any other value; never reported.
  bool GetColorManagementOverrideSource(int32_t dataType) const;
  bool GetColorManagementOverrideTarget(int32_t dataType) const;
  int32_t GetColorManagementEngineType(int32_t dataType) const;

  // Read-only access: there is no writable counterpart as for clean-up and colour, so changes to
  // the mail server go through the four virtual setters.
  const GQXCSmtpSettings& GetSmtpSettings() const { return mSmtpSettings; }
  const GString& GetSmtpServerName() const { return mSmtpSettings.GetSmtpServerName(); }
  int32_t GetSmtpServerPort() const { return mSmtpSettings.GetSmtpServerPort(); }
  const GString& GetSmtpUserName() const { return mSmtpSettings.GetSmtpUserName(); }
  const GString& GetSmtpPassword() const { return mSmtpSettings.GetSmtpPassword(); }
  const GString& GetAdminEmailAddress() const { return mAdminEmailAddress; }
  // Also read-only; the three values in the record are changed through their own setters above.
  const GQXCAppUpdateSettings& GetAppUpdateSettings() const { return mAppUpdateSettings; }
  int32_t GetApplicationUpdateNotification() const { return mAppUpdateSettings.mApplicationUpdateNotification; }
  int32_t GetSendEmailUpdateNotification() const { return mAppUpdateSettings.mSendEmailUpdateNotification; }
  bool GetSendEmailChecked() const { return mAppUpdateSettings.mSendEmailChecked; }
  bool GetFileDoneWritingCheck() const { return mFileDoneWritingCheck; }

  // Makes this object equal to the other through its own setters.
  void Assign(const GQXCPreferences& other);
  // Every member equal (the colour settings by member equality, same-as-source aside).
  bool Equals(const GQXCPreferences& other) const;

 private:
  // The location is the name of the calling getter and is used only in the log entry for an
  // illegal data type.
  const GQXCColorManagementObject* CheckedData(const char* location, int32_t dataType) const;
  // Called at the end of the constructor, when mCMSettings already exists and can be filled.
  void FindDefaultProfiles();

  GPathName mTempProcessingFolder;
  GPathName mQuarantineBaseFolder;
  GPathName mLogFolder;
  // Kept as a number and not as the enumeration, because SetMeasurementUnit accepts any int32_t.
  int32_t mMeasurementUnit;
  GString mLanguage;
  int32_t mFoldersTimeCheck;
  int32_t mProcessingDelay;
  GQXCCleanUpData mCleanUpData;
  // Members are initialised in the order they are declared, and the constructor's list follows it.
  // The setters use another order, with the history days ahead of the two logging flags, so do not
  // take one as a guide to the other.
  int32_t mEventsDeleteDaysValue;
  bool mHistoryLogging;
  bool mHistoryLoggingDetailed;
  int32_t mHistoryDeleteDaysValue;
  GTable<GPathName> mFontFolders;
  // The constructor and the wire converters write here directly; changes that a subclass should
  // notice must go through the virtual setters.
  GQXCColorManagementSettings mCMSettings;
  GQXCSmtpSettings mSmtpSettings;
  GString mAdminEmailAddress;
  GQXCAppUpdateSettings mAppUpdateSettings;
  bool mFileDoneWritingCheck;
};
