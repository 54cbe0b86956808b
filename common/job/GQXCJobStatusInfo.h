#pragma once

#include <cstdint>

#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

// One job's result as the engine reports it. Fields stand in the order of the wire record.
class GQXCJobStatusInfo {
 public:
  GQXCJobStatusInfo() = default;
  GQXCJobStatusInfo(const GQXCJobStatusInfo& other) = default;
  GQXCJobStatusInfo& operator=(const GQXCJobStatusInfo& other) = default;

  int32_t mProcessIsSuccess = 0;
  int32_t mProgressStep = 0;
  GPathName mOriginal;
  GPathName mOriginalParent;
  GPathName mResult;
  GPathName mResultParent;
  GPathName mResultTemp;
  GPathName mReportPDF;
  GPathName mReportPDFTemp;
  GPathName mReportXML;
  GPathName mReportParent;
  int32_t mNonPDF = 0;
  int32_t mNbErrors = 0;
  int32_t mNbWarnings = 0;
  int32_t mNbFixes = 0;
  int32_t mNbFailures = 0;
  int32_t mNbNonCritFailures = 0;
  int32_t mNbPages = 0;
  GString mTitle;
  GString mAuthor;
  GString mSubject;
  GString mKeywords;
  GString mCreator;
  GString mProducer;
  int32_t mMajorPDFVersion = 0;
  int32_t mMinorPDFVersion = 0;
  int32_t mPreflightStatus = 0;
  int32_t mLibraryError = 0;
  GString mLastErrorDescription;
  GBuffer mProcessorID;
  int32_t mOriginalFileRemoved = 0;
};
