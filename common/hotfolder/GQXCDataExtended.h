/*
 * Describes one hot folder in full: to the inherited processing settings it adds a base path, an
 * input folder, a relative flag for each folder path, and the state reported while the folder is
 * in use. A consumer looks up a path and its relative flag by the same folder type, and puts the
 * base path in front when the flag is on. Most setters store one member and touch nothing else,
 * but the success and error setters can also change the folders that follow them. Choose behaviour
 * 1 before giving those folders paths of their own, or a later success or error setter replaces
 * them.
 */
#pragma once

#include <cstdint>

#include "common/hotfolder/GQXCDataBasic.h"
#include "common/message/GQXCDataString.h"

// The complete definition of one hot folder: the processing settings plus its identity, place,
// relative-path flags, folder behaviours, priority and the state the engine reports back. While a
// behaviour is 0 the warning, fix and non-critical-failure folders follow the success folders and
// the failure folders follow the error folders (paths and relative flags), through the per-folder
// setters only. Relative paths are stored as given; users join them with the base folder.
class GQXCDataExtended : public GQXCDataBasic {
 public:
  // Zero makes the success folders the template for three groups at once: warning, fix and
  // non-critical failure. The non-PDF folders belong to neither behaviour and have to be set on
  // their own.
  enum WarningFixFoldersBehavior : int32_t { kWarningFixUseSuccess = 0, kWarningFixUseCustom = 1 };
  enum ErrorFoldersBehavior : int32_t { kErrorIsTemplate = 0, kErrorUseCustom = 1 };
  // The three names mark points on a scale with gaps between them. The member is a plain int32_t,
  // so a value such as 75 can be stored and sorts between normal and high; a switch over the names
  // alone would miss it.
  enum Priority : int32_t { kPriorityLow = 0, kPriorityNormal = 50, kPriorityHigh = 100 };
  // The numbers are no scale of severity: a warning (3) stands above an error (2). Test for
  // equality rather than comparing with less or greater.
  enum Status : int32_t { kStateUnknown = 0, kStateOK = 1, kStateError = 2, kStateWarning = 3, kStatePending = 4 };
  // Held apart from Status, and no setter in this header derives one from the other, so a folder
  // can be idle and still carry an error status.
  enum ProcessingState : int32_t {
    kProcessingStateIdle = 0,
    kProcessingStateProcessing = 1,
    kProcessingStateEditing = 2
  };

  GQXCDataExtended();
  // Declaring the copy operations keeps the compiler from generating move operations, so passing
  // or returning a temporary ends in a full copy, tables included, unless the copy is elided.
  GQXCDataExtended(const GQXCDataExtended& other);
  GQXCDataExtended& operator=(const GQXCDataExtended& other);
  ~GQXCDataExtended() override;

  // Also accept folder type 21, the input folder.
  const GPathName& GetFolderPath(int32_t folderType) const override;
  // Changes the one folder named. With the warning and fix behaviour at 0, SetFolderPath(1, p)
  // sets the success log alone, while SetSuccessLogFolderPath(p) also reaches the fix log (10),
  // warning log (13) and non-critical-failure log (19).
  void SetFolderPath(int32_t folderType, const GPathName& path) override;
  // Just the six success and error setters are overridden, since these are the folders others can
  // follow. The inherited setters of the following folders store their own path whatever the
  // behaviour is.
  void SetSuccessLogFolderPath(const GPathName& path) override;
  void SetSuccessOutputFolderPath(const GPathName& path) override;
  void SetSuccessOriginalFolderPath(const GPathName& path) override;
  void SetErrorLogFolderPath(const GPathName& path) override;
  void SetErrorOutputFolderPath(const GPathName& path) override;
  void SetErrorOriginalFolderPath(const GPathName& path) override;

  virtual void SetOverrideGeneralColorSettings(bool value) { mOverrideGeneralColorSettings = value; }
  // Leaves the stored folder paths alone, so a new base moves each folder whose relative flag is
  // on. A path ok/log under /jobs is meant as /jobs/ok/log, and after a change of base to /new as
  // /new/ok/log.
  virtual void SetBaseFolderPath(const GPathName& path) { mBaseFolderPath = path; }
  virtual void SetInputFolderPath(const GPathName& path) { mInputFolderPath = path; }
  // Changes how the stored path is read, not the path: nothing is converted, so a caller turning
  // the flag on or off has to supply a path of the matching form as well.
  virtual void SetIsRelativeInputFolderPath(bool value) { mIsRelativeInputFolderPath = value; }
  // These six flag setters mirror the path setters above: with the behaviour at 0, the success log
  // flag also goes to the fix, warning and non-critical-failure log flags, and the error log flag
  // to the failure log flag.
  virtual void SetIsRelativeSuccessLogFolderPath(bool value);
  virtual void SetIsRelativeSuccessOutputFolderPath(bool value);
  virtual void SetIsRelativeSuccessOriginalFolderPath(bool value);
  virtual void SetIsRelativeErrorLogFolderPath(bool value);
  virtual void SetIsRelativeErrorOutputFolderPath(bool value);
  virtual void SetIsRelativeErrorOriginalFolderPath(bool value);
  // From here on each flag setter stores its own flag without looking at the behaviour. While the
  // behaviour is 0, such a value lasts until the leading folder's flag setter is called again.
  virtual void SetIsRelativeFailureLogFolderPath(bool value) { mIsRelativeFailureLogFolderPath = value; }
  virtual void SetIsRelativeFailureOutputFolderPath(bool value) { mIsRelativeFailureOutputFolderPath = value; }
  virtual void SetIsRelativeFailureOriginalFolderPath(bool value) { mIsRelativeFailureOriginalFolderPath = value; }
  virtual void SetIsRelativeNonCritFailureLogFolderPath(bool value) { mIsRelativeNonCritFailureLogFolderPath = value; }
  virtual void SetIsRelativeNonCritFailureOutputFolderPath(bool value) { mIsRelativeNonCritFailureOutputFolderPath = value; }
  virtual void SetIsRelativeNonCritFailureOriginalFolderPath(bool value) { mIsRelativeNonCritFailureOriginalFolderPath = value; }
  virtual void SetIsRelativeFixLogFolderPath(bool value) { mIsRelativeFixLogFolderPath = value; }
  virtual void SetIsRelativeFixOutputFolderPath(bool value) { mIsRelativeFixOutputFolderPath = value; }
  virtual void SetIsRelativeFixOriginalFolderPath(bool value) { mIsRelativeFixOriginalFolderPath = value; }
  virtual void SetIsRelativeWarningLogFolderPath(bool value) { mIsRelativeWarningLogFolderPath = value; }
  virtual void SetIsRelativeWarningOutputFolderPath(bool value) { mIsRelativeWarningOutputFolderPath = value; }
  virtual void SetIsRelativeWarningOriginalFolderPath(bool value) { mIsRelativeWarningOriginalFolderPath = value; }
  virtual void SetIsRelativeNonPDFLogFolderPath(bool value) { mIsRelativeNonPDFLogFolderPath = value; }
  virtual void SetIsRelativeNonPDFOriginalFolderPath(bool value) { mIsRelativeNonPDFOriginalFolderPath = value; }
  // Set to 0, the leading folders' paths are copied at once (the relative flags are not).
  virtual void SetWarningFixFoldersBehavior(int32_t behavior);
  // Because paths are copied here but flags are not, a switch to 0 has to be followed by setting
  // the error flags again, or the failure flags themselves; otherwise a copied path is read with
  // the flag of the path it replaced.
  virtual void SetErrorFoldersBehavior(int32_t behavior);
  virtual void SetRemoveEmptyFolders(bool value) { mRemoveEmptyFolders = value; }
  virtual void SetName(const GString& name) { mName = name; }
  virtual void SetDescription(const GString& description) { mDescription = description; }
  virtual void SetActive(bool active) { mActive = active; }
  // Stores the value as given, with no clamping to the range 0 to 100.
  virtual void SetPriority(int32_t priority) { mPriority = priority; }
  virtual int32_t GetStatus() const { return mStatus; }
  virtual void SetStatus(int32_t status) { mStatus = status; }
  virtual void SetProcessingState(int32_t state) { mProcessingState = state; }

  bool GetOverrideGeneralColorSettings() const { return mOverrideGeneralColorSettings; }
  // This and the other getters returning a reference hand out the member itself: the reference
  // shows later changes and must not outlive the object.
  const GPathName& GetBaseFolderPath() const { return mBaseFolderPath; }
  const GPathName& GetInputFolderPath() const { return mInputFolderPath; }
  bool GetIsRelativeInputFolderPath() const { return mIsRelativeInputFolderPath; }
  bool GetIsRelativeSuccessLogFolderPath() const { return mIsRelativeSuccessLogFolderPath; }
  bool GetIsRelativeSuccessOutputFolderPath() const { return mIsRelativeSuccessOutputFolderPath; }
  bool GetIsRelativeSuccessOriginalFolderPath() const { return mIsRelativeSuccessOriginalFolderPath; }
  bool GetIsRelativeErrorLogFolderPath() const { return mIsRelativeErrorLogFolderPath; }
  bool GetIsRelativeErrorOutputFolderPath() const { return mIsRelativeErrorOutputFolderPath; }
  bool GetIsRelativeErrorOriginalFolderPath() const { return mIsRelativeErrorOriginalFolderPath; }
  bool GetIsRelativeFailureLogFolderPath() const { return mIsRelativeFailureLogFolderPath; }
  bool GetIsRelativeFailureOutputFolderPath() const { return mIsRelativeFailureOutputFolderPath; }
  bool GetIsRelativeFailureOriginalFolderPath() const { return mIsRelativeFailureOriginalFolderPath; }
  bool GetIsRelativeNonCritFailureLogFolderPath() const { return mIsRelativeNonCritFailureLogFolderPath; }
  bool GetIsRelativeNonCritFailureOutputFolderPath() const { return mIsRelativeNonCritFailureOutputFolderPath; }
  bool GetIsRelativeNonCritFailureOriginalFolderPath() const { return mIsRelativeNonCritFailureOriginalFolderPath; }
  bool GetIsRelativeFixLogFolderPath() const { return mIsRelativeFixLogFolderPath; }
  bool GetIsRelativeFixOutputFolderPath() const { return mIsRelativeFixOutputFolderPath; }
  bool GetIsRelativeFixOriginalFolderPath() const { return mIsRelativeFixOriginalFolderPath; }
  bool GetIsRelativeWarningLogFolderPath() const { return mIsRelativeWarningLogFolderPath; }
  bool GetIsRelativeWarningOutputFolderPath() const { return mIsRelativeWarningOutputFolderPath; }
  bool GetIsRelativeWarningOriginalFolderPath() const { return mIsRelativeWarningOriginalFolderPath; }
  bool GetIsRelativeNonPDFLogFolderPath() const { return mIsRelativeNonPDFLogFolderPath; }
  bool GetIsRelativeNonPDFOriginalFolderPath() const { return mIsRelativeNonPDFOriginalFolderPath; }
  int32_t GetWarningFixFoldersBehavior() const { return mWarningFixFoldersBehavior; }
  int32_t GetErrorFoldersBehavior() const { return mErrorFoldersBehavior; }
  const GString& GetName() const { return mName; }
  const GString& GetDescription() const { return mDescription; }
  bool GetActive() const { return mActive; }
  int32_t GetPriority() const { return mPriority; }
  bool GetRemoveEmptyFolders() const { return mRemoveEmptyFolders; }
  int32_t GetNrOfPendingFiles() const { return mNrOfPendingFiles; }
  // Not virtual, unlike most setters here, so a subclass cannot intercept a change of the count;
  // the same holds for the two message setters below.
  void SetNrOfPendingFiles(int32_t count) { mNrOfPendingFiles = count; }
  int32_t GetProcessingState() const { return mProcessingState; }
  const GTable<GQXCDataString>& GetErrorStringIDs() const { return mErrorStringIDs; }
  const GTable<GQXCDataString>& GetWarningStringIDs() const { return mWarningStringIDs; }
  // Replacing the messages does not touch mStatus. Whoever reports an error has to set the status
  // and the message table separately, and has to clear both when the error is gone.
  void SetErrorStringIDs(const GTable<GQXCDataString>& messages) { mErrorStringIDs.CopyFrom(messages); }
  void SetWarningStringIDs(const GTable<GQXCDataString>& messages) { mWarningStringIDs.CopyFrom(messages); }

  // The relative flag of a folder type (0 to 21 without 15); any other value is reported and
  // gives false.
  bool IsFolderPathRelative(int32_t folderType) const;
  // The colour settings a job of this hot folder uses: the global ones, or with the override on
  // the hot folder's own with empty profiles taken from the global ones (targets only while
  // same-as-source is off).
  void GetEffectiveColorManagementSettings(const GQXCColorManagementSettings& global,
                                           GQXCColorManagementSettings& out) const;

  // The relative flag of a folder type, null for a value that is not a folder.
  static bool GQXCDataExtended::*RelativeFlagOf(int32_t folderType);
  // Holds pointers to the flag members, not flag values; apply one to an object with the .*
  // operator after checking it for null. A write through such a pointer runs no setter, so
  // following folders keep their old flag.
  static bool GQXCDataExtended::*const kRelativeStorage[kOutputFolderCount];

 private:
  // None of the plain members below has an initialiser here, so the constructor has to give each
  // bool and integer a value. A new member also has to be covered by the copy constructor and the
  // assignment.
  bool mOverrideGeneralColorSettings;
  GPathName mBaseFolderPath;
  GPathName mInputFolderPath;
  bool mIsRelativeInputFolderPath;
  bool mIsRelativeSuccessLogFolderPath;
  bool mIsRelativeSuccessOutputFolderPath;
  bool mIsRelativeSuccessOriginalFolderPath;
  bool mIsRelativeErrorLogFolderPath;
  bool mIsRelativeErrorOutputFolderPath;
  bool mIsRelativeErrorOriginalFolderPath;
  bool mIsRelativeFailureLogFolderPath;
  bool mIsRelativeFailureOutputFolderPath;
  bool mIsRelativeFailureOriginalFolderPath;
  bool mIsRelativeNonCritFailureLogFolderPath;
  bool mIsRelativeNonCritFailureOutputFolderPath;
  bool mIsRelativeNonCritFailureOriginalFolderPath;
  bool mIsRelativeFixLogFolderPath;
  bool mIsRelativeFixOutputFolderPath;
  bool mIsRelativeFixOriginalFolderPath;
  bool mIsRelativeWarningLogFolderPath;
  bool mIsRelativeWarningOutputFolderPath;
  bool mIsRelativeWarningOriginalFolderPath;
  bool mIsRelativeNonPDFLogFolderPath;
  bool mIsRelativeNonPDFOriginalFolderPath;
  int32_t mWarningFixFoldersBehavior;
  int32_t mErrorFoldersBehavior;
  GString mName;
  GString mDescription;
  bool mActive;
  int32_t mPriority;
  bool mRemoveEmptyFolders;
  int32_t mNrOfPendingFiles;
  int32_t mStatus;
  int32_t mProcessingState;
  GTable<GQXCDataString> mErrorStringIDs;
  GTable<GQXCDataString> mWarningStringIDs;
};
