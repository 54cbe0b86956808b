#pragma once

#include <cstdint>

#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

// One job's result as the library processor reports it. Fields stand in the order of the wire
// record. Counts and version numbers start at -1 so that "not reported" differs from zero; success
// starts Latent (no result yet).
class GQXCJobStatusInfo {
 public:
  // Values of the wire's tri-state.
  enum TriState : int32_t { kOff = 0, kLatent = 1, kOn = 2 };
  // The last phase the processor reached.
  enum ProgressStep : int32_t {
    kSettingConfig = 0,
    kCopyingFile = 1,
    kProcessing = 2,
    kSavingResult = 3,
    kSavingReportPDF = 4,
    kSavingReportXML = 5,
    kMovingOriginal = 6,
    kExtractLoggingInformation = 7
  };
  // Preflight state of the document.
  enum DocumentState : int32_t {
    kNotInitialized = -1,
    kNotEnsured = 0,
    kNotPreflighted = 1,
    kPreflightErrors = 2,
    kPreflightOK = 3,
    kEditedUnensured = 4,
    kTampered = 5
  };

  GQXCJobStatusInfo() = default;
  GQXCJobStatusInfo(const GQXCJobStatusInfo& other) = default;
  GQXCJobStatusInfo& operator=(const GQXCJobStatusInfo& other) = default;

  int32_t mProcessIsSuccess = kLatent;
  int32_t mProgressStep = kSettingConfig;
  GPathName mOriginal;
  GPathName mOriginalParent;
  GPathName mResult;
  GPathName mResultParent;
  GPathName mResultTemp;
  GPathName mReportPDF;
  GPathName mReportPDFTemp;
  GPathName mReportXML;
  GPathName mReportParent;
  bool mNonPDF = false;
  int32_t mNbErrors = -1;
  int32_t mNbWarnings = -1;
  int32_t mNbFixes = -1;
  int32_t mNbFailures = -1;
  int32_t mNbNonCritFailures = -1;
  int32_t mNbPages = -1;
  GString mTitle;
  GString mAuthor;
  GString mSubject;
  GString mKeywords;
  GString mCreator;
  GString mProducer;
  int32_t mMajorPDFVersion = -1;
  int32_t mMinorPDFVersion = -1;
  int32_t mPreflightStatus = kNotInitialized;
  int32_t mLibraryError = 0;
  GString mLastErrorDescription;
  GBuffer mProcessorID;
  bool mOriginalFileRemoved = false;
};
