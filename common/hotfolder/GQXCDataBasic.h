/*
 * Holds the processing settings of one hot folder and the outcome flags of a document, written
 * through virtual setters and read through getters that mostly just return a field. An output
 * folder can be reached by its own named setter, which a derived class may widen to write further
 * folders, or by number through SetFolderPath. StorageOf links the two views by turning a folder
 * type into a pointer to member. Colour settings sit in mCMSettings, where a data type argument
 * picks the record.
 */
#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "common/settings/GQXCEmailConfig.h"
#include "common/settings/GQXCNamingConventions.h"

// The processing settings of a hot folder, which travel with every job so that a processor has the
// complete settings. Members and virtual setters stand in wire order: the wire converters and
// Assign go through the setters, so that a definition (GQXCDataExtended) can make folders follow
// others. A bad folder type or colour data type never throws: it is reported (40700018) and a
// fallback is returned.
class GQXCDataBasic {
 public:
  // SetVouchedPDFSettings takes a plain int32_t and stores it unchecked, so a value outside these
  // three can be held and a reader has to cope with it.
  enum VouchedPDFSettings : int32_t {
    kKeepDocumentStatusUnchanged = 0,
    kMakeDocumentVouched = 1,
    kMakeDocumentUnvouched = 2
  };
  // The values are bits: PDF and XML together are 1 | 2 = 3, which has no enumerator of its own.
  // Test for a format with a mask, not with equality; kReportNone is the state with no bit set.
  enum ReportOutputFormat : int32_t { kReportNone = 0, kReportPDF = 1, kReportXML = 2 };
  // Unlike the report formats these are alternatives, replaced as a whole by SetOptimisation. Zero
  // is kOptimiseForWeb, so a zero value is not the same as no optimisation, which is 2.
  enum Optimisation : int32_t { kOptimiseForWeb = 0, kOptimiseSize = 1, kDontOptimise = 2 };
  // Outside code names a folder by this number; the storage order differs (Log before Output).
  enum FolderType : int32_t {
    // The numbers run in groups of three per outcome, in the order output, log, original:
    // kWarningLog is 4 * 3 + 1 = 13. The non-PDF group would begin at 15, which is why its log is
    // 16 and its original 17. Since outside code uses the numbers, an enumerator must keep its
    // value when others are added.
    kSuccessOutput = 0,
    kSuccessLog = 1,
    kSuccessOriginal = 2,
    kErrorOutput = 3,
    kErrorLog = 4,
    kErrorOriginal = 5,
    kFailureOutput = 6,
    kFailureLog = 7,
    kFailureOriginal = 8,
    kFixOutput = 9,
    kFixLog = 10,
    kFixOriginal = 11,
    kWarningOutput = 12,
    kWarningLog = 13,
    kWarningOriginal = 14,
    kNonPDFLog = 16,
    kNonPDFOriginal = 17,
    kNonCritFailureOutput = 18,
    kNonCritFailureLog = 19,
    kNonCritFailureOriginal = 20,
    // The input folder has a number but no field in this class, so StorageOf gives null for it.
    // GQXCDataExtended stores that path itself and handles 21 before it hands other types to this
    // class.
    kInputFolder = 21
  };
  // Counts the stored folders and is no upper bound for folder types. The types run from 0 to 20
  // with 15 left out, which makes 21 - 1 = 20 folders; a loop over types that stopped below this
  // count would miss kNonCritFailureOriginal (20).
  static constexpr int kOutputFolderCount = 20;
  // The one number below kOutputFolderCount that names no folder: non-PDF files have no output.
  static constexpr int32_t kNoFolderType = 15;

  GQXCDataBasic();
  // While this runs as part of copying a derived object, virtual calls reach only the versions of
  // this class, so no override can make folders follow others during the copy.
  GQXCDataBasic(const GQXCDataBasic& other);
  // Not virtual: a call through a base reference does not reach the operator of the derived class.
  // A derived class has to call this one from its own operator= and then copy its own fields, as
  // GQXCDataExtended does.
  GQXCDataBasic& operator=(const GQXCDataBasic& other);
  // Virtual, so that a derived object can be deleted through a pointer to this class.
  virtual ~GQXCDataBasic();

  // The setters with an inline body store the value without checking or reporting it; only the
  // argument type limits what can be held.
  virtual void SetVouchedPDFSettings(int32_t value) { mVouchedPDFSettings = value; }
  virtual void SetChangePdfProfileToHotFolderPdfProfile(bool value) { mChangePdfProfileToHotFolderPdfProfile = value; }
  virtual void SetAllowRollbackToPreviousSession(bool value) { mAllowRollbackToPreviousSession = value; }
  virtual void SetSessionComment(const GString& value) { mSessionComment = value; }
  // Copies through slots 6 to 20: the object type, then per setter the image record's value
  // before the other record's, so that same-as-source is set before the profiles.
  virtual void SetColorManagementSettings(const GQXCColorManagementSettings& settings);
  // Takes no data type, as the object type belongs to the settings as a whole.
  // GQXCDataExtended::GetEffectiveColorManagementSettings reads it to decide whether the record
  // for other objects gets its empty profiles filled.
  virtual void SetColorManagementObjectType(int32_t objectType);
  // From here to the engine type, dataType picks the record that is written, so a change meant for
  // both kinds of object takes two calls, one with 920151 and one with 920152.
  virtual void SetColorManagementEnabled(bool enabled, int32_t dataType);
  // When GQXCDataExtended merges in the global settings, a record with this flag on keeps its
  // empty target profiles empty, whereas its empty source profiles are still filled.
  virtual void SetColorManagementSameAsSource(bool sameAsSource, int32_t dataType);
  virtual void SetColorManagementSourceGray(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementTargetGray(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementSourceRGB(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementTargetRGB(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementSourceCMYK(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementTargetCMYK(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementSourceLab(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementTargetLab(const GPathName& path, int32_t dataType);
  virtual void SetColorManagementRenderingIntent(int32_t intent, int32_t dataType);
  virtual void SetColorManagementOverrideSource(bool value, int32_t dataType);
  virtual void SetColorManagementOverrideTarget(bool value, int32_t dataType);
  virtual void SetColorManagementEngineType(int32_t engineType, int32_t dataType);
  // Leaves the copying to the Assign of GQXCEmailConfig instead of its assignment operator, so
  // that class decides what is taken over.
  virtual void SetEmailConfig(const GQXCEmailConfig& config) { mEmailConfig.Assign(config); }
  // The seven outcome flags are independent in this class: setting one neither sets nor clears
  // another, so a caller that reuses the object has to reset each flag itself.
  virtual void SetDocumentIsSuccessfullyProcessed(bool value) { mDocumentIsSuccessfullyProcessed = value; }
  virtual void SetDocumentGeneratedWarning(bool value) { mDocumentGeneratedWarning = value; }
  virtual void SetDocumentGeneratedError(bool value) { mDocumentGeneratedError = value; }
  virtual void SetDocumentGeneratedCritFail(bool value) { mDocumentGeneratedCritFail = value; }
  virtual void SetDocumentGeneratedNonCritFail(bool value) { mDocumentGeneratedNonCritFail = value; }
  virtual void SetDocumentGeneratedFixes(bool value) { mDocumentGeneratedFixes = value; }
  virtual void SetDocumentWasNonPDF(bool value) { mDocumentWasNonPDF = value; }
  virtual void SetNotificationEmailName(const GString& value) { mNotificationEmailName = value; }
  virtual void SetNotificationEmailAddress(const GString& value) { mNotificationEmailAddress = value; }
  // Direct access by folder type, without the per-folder setters (so nothing follows).
  virtual const GPathName& GetFolderPath(int32_t folderType) const;
  // Use this to restore saved paths. With the named setters of GQXCDataExtended, a success path
  // written after a warning path may overwrite the warning path; here the order of calls does not
  // matter.
  virtual void SetFolderPath(int32_t folderType, const GPathName& path);
  // In this class each named folder setter writes one field. GQXCDataExtended overrides the
  // success and error ones to write others as well, so set those first and then any folder that is
  // to differ from them.
  virtual void SetSuccessLogFolderPath(const GPathName& path) { mSuccessLogFolderPath = path; }
  virtual void SetSuccessOutputFolderPath(const GPathName& path) { mSuccessOutputFolderPath = path; }
  virtual void SetSuccessOriginalFolderPath(const GPathName& path) { mSuccessOriginalFolderPath = path; }
  virtual void SetErrorLogFolderPath(const GPathName& path) { mErrorLogFolderPath = path; }
  virtual void SetErrorOutputFolderPath(const GPathName& path) { mErrorOutputFolderPath = path; }
  virtual void SetErrorOriginalFolderPath(const GPathName& path) { mErrorOriginalFolderPath = path; }
  virtual void SetFailureLogFolderPath(const GPathName& path) { mFailureLogFolderPath = path; }
  virtual void SetFailureOutputFolderPath(const GPathName& path) { mFailureOutputFolderPath = path; }
  virtual void SetFailureOriginalFolderPath(const GPathName& path) { mFailureOriginalFolderPath = path; }
  virtual void SetNonCritFailureLogFolderPath(const GPathName& path) { mNonCritFailureLogFolderPath = path; }
  virtual void SetNonCritFailureOutputFolderPath(const GPathName& path) { mNonCritFailureOutputFolderPath = path; }
  virtual void SetNonCritFailureOriginalFolderPath(const GPathName& path) { mNonCritFailureOriginalFolderPath = path; }
  virtual void SetFixLogFolderPath(const GPathName& path) { mFixLogFolderPath = path; }
  virtual void SetFixOutputFolderPath(const GPathName& path) { mFixOutputFolderPath = path; }
  virtual void SetFixOriginalFolderPath(const GPathName& path) { mFixOriginalFolderPath = path; }
  virtual void SetWarningLogFolderPath(const GPathName& path) { mWarningLogFolderPath = path; }
  virtual void SetWarningOutputFolderPath(const GPathName& path) { mWarningOutputFolderPath = path; }
  virtual void SetWarningOriginalFolderPath(const GPathName& path) { mWarningOriginalFolderPath = path; }
  // Non-PDF files have just a log and an original folder, so there is no output setter, and the
  // folders come to 6 * 3 + 2 = 20.
  virtual void SetNonPDFLogFolderPath(const GPathName& path) { mNonPDFLogFolderPath = path; }
  virtual void SetNonPDFOriginalFolderPath(const GPathName& path) { mNonPDFOriginalFolderPath = path; }
  // Path lists are taken over with CopyFrom rather than by assignment, as the string ID tables of
  // GQXCDataExtended are; a new table field should follow the same form.
  virtual void SetFontFolderPaths(const GTable<GPathName>& paths) { mFontFolderPaths.CopyFrom(paths); }
  virtual void SetPdfProfile(const GPathName& path) { mPdfProfile = path; }
  virtual void SetActionLists(const GTable<GPathName>& paths) { mActionLists.CopyFrom(paths); }
  // Replaces the whole mask. To switch one format and keep the other, use AddReportOutputFormat or
  // RemoveReportOutputFormat.
  virtual void SetReportOutputFormat(int32_t format) { mReportOutputFormat = format; }
  virtual void SetPdfReportLayoutPath(const GPathName& path) { mPdfReportLayoutPath = path; }
  virtual void SetLanguage(const GString& language) { mLanguage = language; }
  virtual void SetMeasurementUnit(int32_t unit) { mMeasurementUnit = unit; }
  virtual void SetNamingConvention(int kind, const GString& convention);
  virtual void SetSubFolderHandling(int32_t handling);
  virtual void SetHistoryLogging(int32_t value) { mHistoryLogging = value; }
  virtual void SetHistoryLoggingDetailed(int32_t value) { mHistoryLoggingDetailed = value; }
  virtual void SetOptimisation(int32_t value) { mOptimisation = value; }
  // Copies the processing settings through this object's own setters (the twenty folder paths
  // through SetFolderPath, so they do not follow each other).
  virtual void Assign(const GQXCDataBasic& other);

  // The plain getters are not virtual, so a derived class can change what a setter does but not
  // what these return. GetFolderPath is the one getter that can be overridden.
  int32_t GetVouchedPDFSettings() const { return mVouchedPDFSettings; }
  bool GetChangePdfProfileToHotFolderPdfProfile() const { return mChangePdfProfileToHotFolderPdfProfile; }
  bool GetAllowRollbackToPreviousSession() const { return mAllowRollbackToPreviousSession; }
  const GString& GetSessionComment() const { return mSessionComment; }
  const GQXCColorManagementSettings& GetColorManagementSettings() const { return mCMSettings; }
  bool GetDocumentIsSuccessfullyProcessed() const { return mDocumentIsSuccessfullyProcessed; }
  bool GetDocumentGeneratedWarning() const { return mDocumentGeneratedWarning; }
  bool GetDocumentGeneratedError() const { return mDocumentGeneratedError; }
  bool GetDocumentGeneratedCritFail() const { return mDocumentGeneratedCritFail; }
  bool GetDocumentGeneratedNonCritFail() const { return mDocumentGeneratedNonCritFail; }
  bool GetDocumentGeneratedFixes() const { return mDocumentGeneratedFixes; }
  bool GetDocumentWasNonPDF() const { return mDocumentWasNonPDF; }
  const GQXCEmailConfig& GetEmailConfig() const { return mEmailConfig; }
  const GString& GetNotificationEmailName() const { return mNotificationEmailName; }
  const GString& GetNotificationEmailAddress() const { return mNotificationEmailAddress; }
  // The references returned here refer to the live fields and show whatever a later setter writes.
  // Copy the path first if setters will run while the old value is still needed, as
  // GQXCDataExtended::SetWarningFixFoldersBehavior does.
  const GPathName& GetSuccessLogFolderPath() const { return mSuccessLogFolderPath; }
  const GPathName& GetSuccessOutputFolderPath() const { return mSuccessOutputFolderPath; }
  const GPathName& GetSuccessOriginalFolderPath() const { return mSuccessOriginalFolderPath; }
  const GPathName& GetErrorLogFolderPath() const { return mErrorLogFolderPath; }
  const GPathName& GetErrorOutputFolderPath() const { return mErrorOutputFolderPath; }
  const GPathName& GetErrorOriginalFolderPath() const { return mErrorOriginalFolderPath; }
  const GPathName& GetFailureLogFolderPath() const { return mFailureLogFolderPath; }
  const GPathName& GetFailureOutputFolderPath() const { return mFailureOutputFolderPath; }
  const GPathName& GetFailureOriginalFolderPath() const { return mFailureOriginalFolderPath; }
  const GPathName& GetNonCritFailureLogFolderPath() const { return mNonCritFailureLogFolderPath; }
  const GPathName& GetNonCritFailureOutputFolderPath() const { return mNonCritFailureOutputFolderPath; }
  const GPathName& GetNonCritFailureOriginalFolderPath() const { return mNonCritFailureOriginalFolderPath; }
  const GPathName& GetFixLogFolderPath() const { return mFixLogFolderPath; }
  const GPathName& GetFixOutputFolderPath() const { return mFixOutputFolderPath; }
  const GPathName& GetFixOriginalFolderPath() const { return mFixOriginalFolderPath; }
  const GPathName& GetWarningLogFolderPath() const { return mWarningLogFolderPath; }
  const GPathName& GetWarningOutputFolderPath() const { return mWarningOutputFolderPath; }
  const GPathName& GetWarningOriginalFolderPath() const { return mWarningOriginalFolderPath; }
  const GPathName& GetNonPDFLogFolderPath() const { return mNonPDFLogFolderPath; }
  const GPathName& GetNonPDFOriginalFolderPath() const { return mNonPDFOriginalFolderPath; }
  const GTable<GPathName>& GetFontFolderPaths() const { return mFontFolderPaths; }
  const GPathName& GetPdfProfile() const { return mPdfProfile; }
  const GTable<GPathName>& GetActionLists() const { return mActionLists; }
  int32_t GetReportOutputFormat() const { return mReportOutputFormat; }
  const GPathName& GetPdfReportLayoutPath() const { return mPdfReportLayoutPath; }
  const GString& GetLanguage() const { return mLanguage; }
  int32_t GetMeasurementUnit() const { return mMeasurementUnit; }
  const GQXCNamingConventions& GetNamingConventions() const { return mNamingConventions; }
  // The value lives inside mNamingConventions and has no field of its own here, so
  // GetNamingConventions hands it out too.
  int32_t GetSubFolderHandling() const { return mNamingConventions.GetSubFolderHandling(); }
  int32_t GetHistoryLogging() const { return mHistoryLogging; }
  int32_t GetHistoryLoggingDetailed() const { return mHistoryLoggingDetailed; }
  int32_t GetOptimisation() const { return mOptimisation; }

  // Colour settings by data type (920151 image objects, 920152 other objects). A bad data type is
  // reported and gives true, the empty path or 90000; the override flags and the engine read the
  // other record for any value but 920151.
  int32_t GetColorManagementObjectType() const { return mCMSettings.GetObjectType(); }
  bool GetColorManagementEnabled(int32_t dataType) const;
  bool GetColorManagementSameAsSource(int32_t dataType) const;
  const GPathName& GetColorManagementSourceGray(int32_t dataType) const;
  const GPathName& GetColorManagementTargetGray(int32_t dataType) const;
  const GPathName& GetColorManagementSourceRGB(int32_t dataType) const;
  const GPathName& GetColorManagementTargetRGB(int32_t dataType) const;
  const GPathName& GetColorManagementSourceCMYK(int32_t dataType) const;
  const GPathName& GetColorManagementTargetCMYK(int32_t dataType) const;
  const GPathName& GetColorManagementSourceLab(int32_t dataType) const;
  const GPathName& GetColorManagementTargetLab(int32_t dataType) const;
  int32_t GetColorManagementRenderingIntent(int32_t dataType) const;
  bool GetColorManagementOverrideSource(int32_t dataType) const;
  bool GetColorManagementOverrideTarget(int32_t dataType) const;
  int32_t GetColorManagementEngineType(int32_t dataType) const;

  void AddFontFolderPath(const GPathName& path);
  void RemoveFontFolderPath(int index);
  void AddActionList(const GPathName& path);
  void RemoveActionList(int index);
  // Takes the path out at from and inserts it at to; indexes outside the list change nothing.
  void MoveActionList(int from, int to);
  // Clears the field directly, so an override of SetPdfProfile is not called.
  void ClearPdfProfile() { mPdfProfile.Clear(); }
  // Keeps the bits already set: adding kReportXML (2) to kReportPDF (1) gives 3, and adding the
  // same bit twice changes nothing. Like RemoveReportOutputFormat, it does not pass through the
  // virtual setter.
  void AddReportOutputFormat(int32_t bits) { mReportOutputFormat |= bits; }
  // Masking clears just the given bits: removing kReportPDF (1) from 3 leaves 2. Removing a bit
  // that is not set changes nothing, where a subtraction would spoil the mask.
  void RemoveReportOutputFormat(int32_t bits) { mReportOutputFormat &= ~bits; }

  // The shared empty path returned on a bad selector.
  static const GPathName& EmptyPath();
  // The stored folder of a folder type (0 to 20 without 15), null for any other value.
  static GPathName GQXCDataBasic::*StorageOf(int32_t folderType);
  // The storage order of the twenty output folders.
  static GPathName GQXCDataBasic::*const kStorage[kOutputFolderCount];

 protected:
  // A data type other than 920151 and 920152 is reported for the getter named by location.
  static bool CheckDataType(const char* location, int32_t dataType);

 private:
  // The number and bool fields have no initialisers here, so the default constructor has to set
  // them. A new field needs care there, in the copy constructor, in operator= and, if jobs depend
  // on it, in Assign.
  int32_t mVouchedPDFSettings;
  bool mChangePdfProfileToHotFolderPdfProfile;
  bool mAllowRollbackToPreviousSession;
  GString mSessionComment;
  // Handed out as a const reference only, so that changes have to come through the colour setters
  // and their overrides.
  GQXCColorManagementSettings mCMSettings;
  bool mDocumentIsSuccessfullyProcessed;
  bool mDocumentGeneratedWarning;
  bool mDocumentGeneratedError;
  bool mDocumentGeneratedCritFail;
  bool mDocumentGeneratedNonCritFail;
  bool mDocumentGeneratedFixes;
  bool mDocumentWasNonPDF;
  GQXCEmailConfig mEmailConfig;
  GString mNotificationEmailName;
  GString mNotificationEmailAddress;
  // The folder fields stand as log, output, original per outcome, whereas FolderType puts output
  // first, so a folder type cannot serve as an index. GQXCDataExtended::kRelativeStorage lists its
  // flags in this same order; a new folder means extending kStorage, that table and
  // kOutputFolderCount together.
  GPathName mSuccessLogFolderPath;
  GPathName mSuccessOutputFolderPath;
  GPathName mSuccessOriginalFolderPath;
  GPathName mErrorLogFolderPath;
  GPathName mErrorOutputFolderPath;
  GPathName mErrorOriginalFolderPath;
  GPathName mFailureLogFolderPath;
  GPathName mFailureOutputFolderPath;
  GPathName mFailureOriginalFolderPath;
  GPathName mNonCritFailureLogFolderPath;
  GPathName mNonCritFailureOutputFolderPath;
  GPathName mNonCritFailureOriginalFolderPath;
  GPathName mFixLogFolderPath;
  GPathName mFixOutputFolderPath;
  GPathName mFixOriginalFolderPath;
  GPathName mWarningLogFolderPath;
  GPathName mWarningOutputFolderPath;
  GPathName mWarningOriginalFolderPath;
  GPathName mNonPDFLogFolderPath;
  GPathName mNonPDFOriginalFolderPath;
  GTable<GPathName> mFontFolderPaths;
  GPathName mPdfProfile;
  GTable<GPathName> mActionLists;
  int32_t mReportOutputFormat;
  GPathName mPdfReportLayoutPath;
  GString mLanguage;
  int32_t mMeasurementUnit;
  GQXCNamingConventions mNamingConventions;
  int32_t mHistoryLogging;
  int32_t mHistoryLoggingDetailed;
  int32_t mOptimisation;
};
