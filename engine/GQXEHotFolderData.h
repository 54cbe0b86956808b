#pragma once

#include <cstdint>
#include <memory>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCColorManagementSettings.h"

class FileUpdateData;
class GPrefsFile;
class GQXCDumpStream;
class GQXCHotFolderStatus;
class GQXCJobInfo;
class JobFolderData;

// The engine's live object of one hot folder: its definition, kept in step with its definition
// file, and what the engine tracks while it runs: the input files reported and waiting, the files
// reported deleted, the files handed out as jobs, the size records of the stability check and the
// results of the definition check and of the library validation. Every setter that changes a
// value records in a change mask what must be saved, checked again, recomputed or announced.
// Everything runs on the engine's main thread.
class GQXEHotFolderData : public GQXCDataExtended {
 public:
  // Bits of the change mask.
  enum Change : uint32_t {
    kChangeUnsaved = 0x1,  // the definition file must be written
    kChangeCheck = 0x2,    // the definition check must run again
    kChangeColor = 0x4,    // the effective colour settings must be rebuilt
    kChangeFonts = 0x8,    // the effective font folders must be rebuilt
    kChangePdfProfile = 0x10,
    kChangeActionLists = 0x20,
    kChangeReport = 0x40,
    kChangeInputFolder = 0x80,  // the job folder changed
    kChangeSubFolders = 0x100,  // the job folder changed
    kChangeActive = 0x200,      // the job folder changed
  };
  static constexpr uint32_t kChangeAfterLoad = kChangeCheck | kChangeColor | kChangeFonts;

  // The stability record of one pending file. Times are seconds on the engine's monotonic clock
  // (GQXEClock::Seconds), so that a wait is measured to the millisecond and a change of the
  // wall clock neither shortens nor stretches it.
  struct FileSizeRecord {
    // When the file was last seen to change (its first sighting, or the look that found another
    // size or modification time).
    double mChangedAt = 0;
    // When the file was last read.
    double mLookedAt = 0;
    int64_t mSize = -1;
    int64_t mModifiedSeconds = 0;
    int64_t mModifiedNanoseconds = 0;
    // The file stood unchanged for its whole wait: later looks answer ready without reading it.
    bool mConfirmed = false;
  };
  // How long a waiting file is left unread between two looks before its wait ends: a file that
  // changes meanwhile starts its wait again at most this much after the change.
  static constexpr double kLookInterval = 1.0;

  // What tells one file from another standing under the same name: a file replaced, rewritten or
  // touched is another one.
  struct FileIdentity {
    uint64_t mDevice = 0;
    uint64_t mInode = 0;
    int64_t mSize = -1;
    int64_t mModifiedSeconds = 0;
    int64_t mModifiedNanoseconds = 0;
    bool operator==(const FileIdentity& other) const {
      return mDevice == other.mDevice && mInode == other.mInode && mSize == other.mSize &&
             mModifiedSeconds == other.mModifiedSeconds && mModifiedNanoseconds == other.mModifiedNanoseconds;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
  };
  // The identity of the entry at the path itself (a link is not followed); false when there is none.
  static bool IdentityOf(const GPathName& file, FileIdentity& out);
  // Whether a reported file lies below the input folder on the texts alone: both absolute, the
  // file under the folder and no "." or ".." in the file's path (which a link on the way could
  // turn elsewhere). Only such files are ever taken; the folders on the way are opened without
  // following links when the file is processed.
  static bool LiesBelowInputFolder(const GPathName& file, const GPathName& input);

  // The reference dates of one action list file at the last validation.
  struct ActionListDates {
    bool mSeen = false;
    GDateTime mModified;
    GDateTime mCreated;
  };

  // Creates the store on the definition file; with load the definition is read from it.
  GQXEHotFolderData(const GPathName& definitionFile, bool load);
  GQXEHotFolderData(const GQXEHotFolderData&) = delete;
  GQXEHotFolderData& operator=(const GQXEHotFolderData&) = delete;
  // Writes unsaved changes first; a failure is logged (40700011), never raised.
  ~GQXEHotFolderData() override;

  // Setters: each sets its change bits only when the value changes.
  void SetVouchedPDFSettings(int32_t value) override;
  void SetChangePdfProfileToHotFolderPdfProfile(bool value) override;
  void SetAllowRollbackToPreviousSession(bool value) override;
  void SetSessionComment(const GString& value) override;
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
  void SetColorManagementOverrideSource(bool value, int32_t dataType) override;
  void SetColorManagementOverrideTarget(bool value, int32_t dataType) override;
  void SetColorManagementEngineType(int32_t engineType, int32_t dataType) override;
  void SetEmailConfig(const GQXCEmailConfig& config) override;
  void SetDocumentIsSuccessfullyProcessed(bool value) override;
  void SetDocumentGeneratedWarning(bool value) override;
  void SetDocumentGeneratedError(bool value) override;
  void SetDocumentGeneratedCritFail(bool value) override;
  void SetDocumentGeneratedNonCritFail(bool value) override;
  void SetDocumentGeneratedFixes(bool value) override;
  void SetDocumentWasNonPDF(bool value) override;
  void SetNotificationEmailName(const GString& value) override;
  void SetNotificationEmailAddress(const GString& value) override;
  void SetSuccessLogFolderPath(const GPathName& path) override;
  void SetSuccessOutputFolderPath(const GPathName& path) override;
  void SetSuccessOriginalFolderPath(const GPathName& path) override;
  void SetErrorLogFolderPath(const GPathName& path) override;
  void SetErrorOutputFolderPath(const GPathName& path) override;
  void SetErrorOriginalFolderPath(const GPathName& path) override;
  void SetFailureLogFolderPath(const GPathName& path) override;
  void SetFailureOutputFolderPath(const GPathName& path) override;
  void SetFailureOriginalFolderPath(const GPathName& path) override;
  void SetNonCritFailureLogFolderPath(const GPathName& path) override;
  void SetNonCritFailureOutputFolderPath(const GPathName& path) override;
  void SetNonCritFailureOriginalFolderPath(const GPathName& path) override;
  void SetFixLogFolderPath(const GPathName& path) override;
  void SetFixOutputFolderPath(const GPathName& path) override;
  void SetFixOriginalFolderPath(const GPathName& path) override;
  void SetWarningLogFolderPath(const GPathName& path) override;
  void SetWarningOutputFolderPath(const GPathName& path) override;
  void SetWarningOriginalFolderPath(const GPathName& path) override;
  void SetNonPDFLogFolderPath(const GPathName& path) override;
  void SetNonPDFOriginalFolderPath(const GPathName& path) override;
  void SetFontFolderPaths(const GTable<GPathName>& paths) override;
  void SetPdfProfile(const GPathName& path) override;
  void SetActionLists(const GTable<GPathName>& paths) override;
  void SetReportOutputFormat(int32_t format) override;
  void SetPdfReportLayoutPath(const GPathName& path) override;
  void SetLanguage(const GString& language) override;
  void SetNamingConvention(int kind, const GString& convention) override;
  void SetSubFolderHandling(int32_t handling) override;
  void SetHistoryLogging(int32_t value) override;
  void SetHistoryLoggingDetailed(int32_t value) override;
  void SetOptimisation(int32_t value) override;
  // The processing settings through this object's setters; the measurement unit is not taken
  // (jobs get the global unit).
  void Assign(const GQXCDataBasic& other) override;
  void SetOverrideGeneralColorSettings(bool value) override;
  void SetBaseFolderPath(const GPathName& path) override;
  void SetInputFolderPath(const GPathName& path) override;
  void SetIsRelativeInputFolderPath(bool value) override;
  void SetIsRelativeSuccessLogFolderPath(bool value) override;
  void SetIsRelativeSuccessOutputFolderPath(bool value) override;
  void SetIsRelativeSuccessOriginalFolderPath(bool value) override;
  void SetIsRelativeErrorLogFolderPath(bool value) override;
  void SetIsRelativeErrorOutputFolderPath(bool value) override;
  void SetIsRelativeErrorOriginalFolderPath(bool value) override;
  void SetIsRelativeFailureLogFolderPath(bool value) override;
  void SetIsRelativeFailureOutputFolderPath(bool value) override;
  void SetIsRelativeFailureOriginalFolderPath(bool value) override;
  void SetIsRelativeNonCritFailureLogFolderPath(bool value) override;
  void SetIsRelativeNonCritFailureOutputFolderPath(bool value) override;
  void SetIsRelativeNonCritFailureOriginalFolderPath(bool value) override;
  void SetIsRelativeFixLogFolderPath(bool value) override;
  void SetIsRelativeFixOutputFolderPath(bool value) override;
  void SetIsRelativeFixOriginalFolderPath(bool value) override;
  void SetIsRelativeWarningLogFolderPath(bool value) override;
  void SetIsRelativeWarningOutputFolderPath(bool value) override;
  void SetIsRelativeWarningOriginalFolderPath(bool value) override;
  void SetIsRelativeNonPDFLogFolderPath(bool value) override;
  void SetIsRelativeNonPDFOriginalFolderPath(bool value) override;
  void SetRemoveEmptyFolders(bool value) override;
  void SetName(const GString& name) override;
  void SetDescription(const GString& description) override;
  void SetActive(bool active) override;
  void SetPriority(int32_t priority) override;
  // Runs the definition check first while the state is unknown or a check is due.
  int32_t GetStatus() const override;
  // The engine changes the state only through its own operations.
  void SetStatus(int32_t) override {}
  void SetProcessingState(int32_t) override {}
  // The whole definition (not its state) through the setters, then UpdateAfterChange.
  virtual void AssignDefinition(const GQXCDataExtended& definition);
  // The configuration check whatever the state: the periodic checks must notice a watched file
  // that changed or a resource that went missing while nothing marked the hot folder.
  void RunConfigurationCheck() { CheckDefinition(); }

  // AssignDefinition; with save, writes the definition file when something changed.
  void Edit(const GQXCDataExtended& definition, bool save);

  // The files of one report of the folder input monitor.
  void SetPendingFiles(const FileUpdateData& updates);
  // The first pending file that is not ignored, not in process, free for exclusive use and of
  // stable size; it moves to the files in process. Stays empty when there is none.
  void GetNextProcessingFile(GPathName& out);
  void RemoveFromFilesInProcess(const GPathName& file);
  // The job of the file ended but the file could not be taken out of the input folder (a folder
  // of another user that this account may not change): while the same file stands there it is
  // not taken again; a file replaced, rewritten or touched there is a new one.
  void KeepUnmovableFile(const GPathName& file);
  bool IsUnmovableFile(const GPathName& file) const { return mUnmovableFiles.Contains(file); }
  // The files kept back are kept in "<definition file>.kept" beside the definition, so that an
  // engine that starts again does not take them once more: one line per file, its identity's five
  // numbers and its path.
  GPathName GetUnmovableFilesPath() const;
  // Traces the pending count and the three file lists to the debug stream, with the place.
  void DumpProcessInfo(const char* where) const;
  // The job's file goes back to the head of the pending files.
  void CancelJob(GQXCJobInfo job);
  void ClearPendingFiles();
  void ResetPendingState();
  void MergeStates();
  void UpdateAfterChange();
  void SetValidatedConfiguration(const GTable<GQXCDataString>& errors, const GTable<GQXCDataString>& warnings);
  void SendHotFolderUpdate(bool force);
  void Deactivate();
  bool CanProcess();
  // Its configuration may be used (checked OK or with warnings), whether or not it is stopped.
  bool IsConfigurationUsable();

  // File-size stability.
  void RecordFileSize(const GPathName& file);
  bool IsFileChanging(const GPathName& file);
  void PreCheckPendingFiles();
  // When, on the engine's monotonic clock, the wait of the next pending file that still waits
  // ends; a negative value when none waits.
  double NextReadyTime() const;

  // The definition file (GQXEHotFolderDefinition): reading it leaves nothing to write and makes
  // the check and the effective settings due.
  void ReadDefinitionFile();
  void WriteDefinitionFile();

  const GString& GetLeaf() const { return mLeaf; }
  bool GetPreferOSCalls() const { return mPreferOSCalls; }
  void SetPreferOSCalls(bool value) { mPreferOSCalls = value; }
  const GPathName& GetDefinitionFilePath() const;
  const GTable<GPathName>& GetEffectiveFontFolders();
  const GQXCColorManagementSettings& GetEffectiveColorManagementSettings();
  void MarkFontsChanged() { mDataDidChange |= kChangeCheck | kChangeFonts; }
  void MarkColorSettingsChanged() { mDataDidChange |= kChangeCheck | kChangeColor; }

  // The job folder the folder input monitor watches for this hot folder. A stopped hot folder's
  // input folder is watched as well (Active in the record), so that the files waiting there are
  // counted among its pending files; none is handed out while it is stopped (CanProcess).
  void GetJobFolderData(JobFolderData& out);
  // What the cleaner knows of this hot folder.
  void GetHotFolderStatus(bool enabled, GQXCHotFolderStatus& out) const;
  // The definition as the monitors see it: its errors also say why the engine stopped the hot
  // folder (while it stays stopped) and which file of its input folder the server may not read
  // (while one lies there). Only the monitors hear these: they are not part of the definition.
  void GetMonitorView(GQXCDataExtended& out) const;
  // Why the engine stopped the hot folder, in the words of the central log's message; kept until
  // the hot folder is enabled again, also by an engine that starts again meanwhile: it is kept in
  // "<definition file>.stopped" beside the definition, in the central log's stored form.
  void SetStopReason(const GQXCDataString& reason);
  GPathName GetStopReasonPath() const;

  uint32_t GetChangeMask() const { return mDataDidChange; }
  void SetNewStatus(int32_t status) { mNewStatus = status; }
  const GTable<GPathName>& GetPendingFilesToProcess() const { return mPendingFilesToProcess; }
  bool IsFileToIgnore(const GPathName& file) const { return mFilesToIgnore.Contains(file); }
  bool IsFileInProcess(const GPathName& file) const { return mFilesInProcess.Contains(file); }
  // The hot folder's block in the engine's status dump.
  void WriteHotFolderState(GQXCDumpStream& out) const;
  const FileSizeRecord* FindFileSizeRecord(const GPathName& file) const { return mFileSizeRecords.Find(file); }

  // The settings of the stability check, read afresh at every use: the waiting time of an
  // empty file and the number of ready files after which a background pass stops.
  static int GetTimeFileSizeZero();
  static int GetNumberFileSizeChecked();
  // The waiting time of a file that is not empty: the global processing delay.
  static int GetProcessingDelay();

 protected:
  // The definition check: the hot folder's own data against the file system and the global
  // preferences, merged with the validation result when there is one.
  virtual void CheckDefinition();

 private:
  // Sets the bits when the new value differs from the current one, then stores it.
  template <class Value, class Current, class Store>
  void Change(const Value& value, const Current& current, uint32_t bits, Store store);
  // Runs the colour change and sets the bits when the colour settings differ afterwards.
  template <class Store>
  void ChangeColor(Store store);
  // Whether a file or folder the hot folder needs is missing.
  bool IsResourceMissing() const;
  // Whether the last validation still holds: the watched files and the language unchanged.
  bool IsValidationStillValid();
  void SetState(int32_t state) { GQXCDataExtended::SetStatus(state); }
  void QueueUpdatePendingFiles();
  void ReadUnmovableFiles();
  void WriteUnmovableFiles();
  void ForgetUnmovableFile(const GPathName& file);
  void ReadStopReason();
  void WriteStopReason();
  // A file this account may not read is never handed out; it is named in the central log once,
  // and again only when it changes.
  bool IsUnreadable(const GPathName& file);
  // The file is no longer one the server may not read; the monitors hear when that changes what
  // they show.
  void ForgetUnreadableFile(const GPathName& file);
  // Tells the monitors of this hot folder's definition and state again.
  void SendMonitorUpdate();
  // The pending files and their index, changed together.
  void AppendPending(const GPathName& file);
  void RemovePendingAt(int index);

  std::unique_ptr<GPrefsFile> mDefinitionFile;
  GString mLeaf;
  bool mPreferOSCalls;
  uint32_t mDataDidChange;
  GTable<GPathName> mPendingFilesToProcess;
  // The same files, for the look-up every reported file needs: a burst of reports made it
  // quadratic in the table.
  GHashTable<GPathName, uint8_t> mPendingIndex;
  GHashTable<GPathName, uint8_t> mFilesToIgnore;
  GHashTable<GPathName, FileSizeRecord> mFileSizeRecords;
  GHashTable<GPathName, uint8_t> mFilesInProcess;
  // The identity of each file in process when it was handed out.
  GHashTable<GPathName, FileIdentity> mHandedOut;
  // Files whose job ended while they could not be taken away, with the identity they were
  // processed with; they stay pending, skipped while that identity stands.
  GHashTable<GPathName, FileIdentity> mUnmovableFiles;
  // Files this account may not read, with the identity they were named in the central log with
  // and why they may not be read.
  struct UnreadableFile {
    FileIdentity mIdentity;
    GString mWhy;
  };
  GHashTable<GPathName, UnreadableFile> mUnreadableFiles;
  GQXCDataString mStopReason;
  // Files in process that the folder input monitor running now has not reported: it started
  // again while their jobs ran. Such a file that is gone when its job ends is never reported gone.
  GHashTable<GPathName, uint8_t> mFilesUnknownToMonitor;
  GTable<GPathName> mEffectiveFontFolders;
  GQXCColorManagementSettings mEffectiveColorSettings;
  bool mPdfProfileDatesValid;
  GDateTime mPdfProfileModified;
  GDateTime mPdfProfileCreated;
  bool mActionListDatesValid;
  GHashTable<GPathName, ActionListDates> mActionListDates;
  bool mReportLayoutDatesValid;
  GDateTime mReportLayoutModified;
  GDateTime mReportLayoutCreated;
  int32_t mConfigStatus;
  int32_t mNewStatus;
  GTable<GQXCDataString> mValidationErrors;
  GTable<GQXCDataString> mValidationWarnings;
  GString mCurrentLanguage;
  bool mInputFolderDisappeared;
  bool mEventNeedsToBeSent;
  bool mHasNeverBeenStatusUpdated;
};
