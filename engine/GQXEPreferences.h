#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "common/settings/GQXCPreferences.h"
#include "engine/GQXESecretBox.h"

class GBuffer;
class GDateTime;

// The engine's server-wide preferences. Every setter that changes a value writes it at once into
// the engine's system preference file (level -4, "QuarrixServerEngine8.sprefs") and records in
// the change mask which area changed; SendNotifications turns the mask into the queued requests
// that carry the change to the other processes. Loading goes through the base setters, so it
// neither writes back nor marks anything. Runs under the process lock; no lock of its own.
class GQXEPreferences : public GQXCPreferences {
 public:
  // Areas of the change mask.
  enum ChangeBit : uint32_t {
    kTempFolderChanged = 0x1,
    kQuarantineFolderChanged = 0x2,
    kLogFolderChanged = 0x4,
    kMeasurementUnitChanged = 0x8,
    kLanguageChanged = 0x10,
    kFoldersTimeCheckChanged = 0x20,
    kFileCleaningChanged = 0x80,
    kFontFoldersChanged = 0x100,
    kColorManagementChanged = 0x200,
    kSmtpChanged = 0x400,
    kAdminEmailChanged = 0x800,
    kUpdateNotificationChanged = 0x2000,
    kLogCleaningChanged = 0x4000,
    kUserInformationChanged = 0x8000,
    kProcessingDelayChanged = 0x10000,
    kEmailUpdateNotificationChanged = 0x20000,
  };

  // Registers the defaults at level -5 and loads the stored values; keys the colour settings
  // need and the file lacks are written and flushed at once.
  GQXEPreferences();
  // Flushes every level while something is modified.
  ~GQXEPreferences() override;

  void SetUserInfoName(const GString& text) override;
  void SetUserInfoCompany(const GString& text) override;
  void SetUserInfoStreet(const GString& text) override;
  void SetUserInfoCity(const GString& text) override;
  void SetUserInfoState(const GString& text) override;
  void SetUserInfoCountry(const GString& text) override;
  void SetUserInfoPostalCode(const GString& text) override;
  void SetUserInfoPhone(const GString& text) override;
  void SetUserInfoFax(const GString& text) override;
  void SetUserInfoEmail(const GString& text) override;
  void SetUserInfoMessage(const GString& text) override;

  void SetTempProcessingFolder(const GPathName& folder) override;
  void SetQuarantineBaseFolder(const GPathName& folder) override;
  void SetLogFolder(const GPathName& folder) override;
  void SetMeasurementUnit(int32_t unit) override;
  void SetLanguage(const GString& language) override;
  void SetFoldersTimeCheck(int32_t value) override;
  void SetProcessingDelay(int32_t value) override;
  void SetDeleteDaysCheck(bool check) override;
  void SetDeleteDaysValue(int32_t days) override;
  void SetDeleteMBCheck(bool check) override;
  void SetDeleteMBValue(int32_t megabytes) override;
  void SetDeleteNumberCheck(bool check) override;
  void SetDeleteNumberValue(int32_t count) override;
  void SetDeleteFileTypes(int32_t types) override;
  void SetDeleteEmptySubfoldersCheck(bool check) override;
  void SetEventsDeleteDaysValue(int32_t days) override;
  void SetHistoryDeleteDaysValue(int32_t days) override;
  void SetHistoryLogging(bool on) override;
  void SetHistoryLoggingDetailed(bool on) override;
  void SetFontFolders(const GTable<GPathName>& folders) override;
  void SetColorManagementSettings(const GQXCColorManagementSettings& settings) override;
  void SetColorManagementObjectType(int32_t objectType) override;
  void SetColorManagementEnabled(bool enabled, int32_t dataType) override;
  void SetColorManagementSameAsSource(bool sameAsSource, int32_t dataType) override;
  void SetColorManagementSourceGray(const GPathName& path, int32_t dataType) override;
  void SetColorManagementTargetGray(const GPathName& path, int32_t dataType) override;
  void SetColorManagementSourceRGB(const GPathName& path, int32_t dataType) override;
  void SetColorManagementTargetRGB(const GPathName& path, int32_t dataType) override;
  void SetColorManagementSourceCMYK(const GPathName& path, int32_t dataType) override;
  void SetColorManagementTargetCMYK(const GPathName& path, int32_t dataType) override;
  void SetColorManagementSourceLab(const GPathName& path, int32_t dataType) override;
  void SetColorManagementTargetLab(const GPathName& path, int32_t dataType) override;
  void SetColorManagementRenderingIntent(int32_t intent, int32_t dataType) override;
  void SetSmtpServerName(const GString& name) override;
  void SetSmtpServerPort(int32_t port) override;
  void SetSmtpUserName(const GString& name) override;
  void SetSmtpPassword(const GString& password) override;
  void SetAdminEmailAddress(const GString& address) override;
  void SetApplicationUpdateNotification(int32_t frequency) override;
  void SetSendEmailUpdateNotification(int32_t frequency) override;
  void SetSendEmailChecked(bool send) override;
  void SetFileDoneWritingCheck(bool check) override;

  // Write the field of the kind's record (920152 the other objects, any other kind the images)
  // without mirroring.
  virtual void SetSourceOverride(bool override, int32_t dataType);
  virtual void SetTargetOverride(bool override, int32_t dataType);
  virtual void SetEngineType(int32_t engine, int32_t dataType);
  // The settings-lock password; a change is on disk when this returns, since the monitors
  // enforce it from the moment they are told.
  // Every unlock ends with a change, and the monitors are told of a new lock state.
  virtual void SetLockPassword(const GString& password);
  const GString& GetLockPassword() const { return mLockPassword; }
  // What the monitors are told in place of the password: empty while none is set, else the
  // set-password marker followed by digits that change with every change of the password and
  // every start of the engine (which end every unlock), so a monitor locks again.
  GString GetLockState() const;
  // The settings lock is kept here, not only by the monitors: while a password is set, the
  // operations that change the settings or the hot folders are served only to a user who gave
  // the password. A right password unlocks the user until the password changes or the engine
  // stops; a wrong one (or an empty one) locks the user again. Answers whether the user is now
  // unlocked.
  bool CheckLockPassword(const GString& password, long user);
  bool IsUnlockedFor(long user) const;

  // Copies the other preferences through this object's setters (the lock password excepted),
  // then flushes every level when anything changed. The change mask is kept for
  // SendNotifications.
  void Assign(const GQXCPreferences& other);
  // Queues the notifications of the areas that changed since the last call, and re-applies font
  // and colour changes to the hot folders.
  void SendNotifications();

  // The update check's dates, stored and flushed at once; no change bit.
  void StoreLastUpdateCheck(const GDateTime& date);
  void StoreLastUpdateNotification(const GDateTime& date);
  void StoreFirstAttempt(const GDateTime& date);

  uint32_t GetChangeMask() const { return mChangeMask; }
  bool IsModified() const { return mModified; }

  // The texts of the colour enumerations; an unknown value is logged (40700018) and gives the
  // fallback.
  static GString ConvertFromObjectTypeEnumToBuffer(int32_t objectType);
  static int32_t ConvertFromObjectTypeBufferToEnum(const GString& text);
  static GString ConvertFromRenderingIntentEnumToBuffer(int32_t intent);
  static int32_t ConvertFromRenderingIntentBufferToEnum(const GString& text);
  static GString ConvertEngineTypeFromBufferToEnum(int32_t engine);
  static int32_t ConvertEngineTypeFromEnumToBuffer(const GString& text);

  // The text of a value in the scrambled form of earlier versions; a malformed value raises
  // GSimpleException 2452.
  static GString Unscramble(const GString& stored);

 private:
  void RegisterDefaults();
  void Load();
  void LoadColorManagement();
  // A secret setting as text: sealed with the installation's key, or in the scrambled form of an
  // earlier version (then outOldForm is set, so that Load seals it in its place). A value that
  // does not open is logged and reads as empty.
  GString ReadSecret(const char* group, const char* key, bool& outOldForm);
  // Stores the secret sealed; when it cannot be sealed the stored value stays as it was and the
  // reason is logged (a secret is never written in clear).
  void StoreSecret(const char* group, const char* key, const GString& value);
  void Mark(uint32_t bit);
  void StoreColorValue(const char* name, int32_t dataType, const GString& value);

  bool mModified;
  uint32_t mChangeMask;
  GString mLockPassword;
  std::string mLockGeneration;
  std::set<long> mUnlockedUsers;
  GQXESecretBox mSecrets;
};

// Starts the engine's preference store (the system file and the defaults) and installs the
// engine's preferences as the process's owned singleton.
void SetPreferencesFolderName();
// The installed preferences as the engine's own, or null.
GQXEPreferences* GetEnginePreferences();
// Deletes the singleton and shuts the preference store down (every level flushed).
void DestroyPreferences();
