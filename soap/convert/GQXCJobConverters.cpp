#include "soap/convert/GQXCJobConverters.h"

#include "GQXCSoapH.h"
#include "common/job/GQXCJobData.h"
#include "common/job/GQXCJobStatus.h"
#include "common/job/GQXCJobStatusInfo.h"
#include "common/job/GQXCLogHistory.h"
#include "soap/convert/GQXCDataStringConverters.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCEnumMappers.h"

namespace {
// The six document-information texts, named alike in the log history and the job status.
template <class Wire, class Record>
void SoapToDocumentInfo(const Wire& source, Record& target) {
  target.mTitle = SoapStringToGString(source.mTitle);
  target.mAuthor = SoapStringToGString(source.mAuthor);
  target.mSubject = SoapStringToGString(source.mSubject);
  target.mKeywords = SoapStringToGString(source.mKeywords);
  target.mCreator = SoapStringToGString(source.mCreator);
  target.mProducer = SoapStringToGString(source.mProducer);
}
}  // namespace

void SoapToLogHistory(const GQXCSoap::GQXCgSoapLogHistory& source, GQXCLogHistory& target) {
  target.mDatetime = SoapToDateTime(source.mDatetime);
  target.mInputFileName = SoapStringToGString(source.mInputFileName);
  target.mOutputFileName = SoapStringToGString(source.mOutputFileName);
  target.mHotFolderName = SoapStringToGString(source.mHotFolderName);
  target.mInputSubFolder = SoapStringToGString(source.mInputSubFolder);
  target.mStartProcessing = SoapToDateTime(source.mStartProcessing);
  target.mEndProcessing = SoapToDateTime(source.mEndProcessing);
  target.mSecondsProcessing = source.mSecondsProcessing;
  SoapToDataString(source.mPreflightStatus, target.mPreflightStatus);
  SoapToDataStringPairList(source.mSpecialEvents, target.mSpecialEvents);
  target.mErrorAndWarningsID.RemoveAll();
  for (int id : source.mErrorAndWarningsID) target.mErrorAndWarningsID.Append(id);
  SoapToDataStringPairList(source.mErrorsAndWarnings, target.mErrorsAndWarnings);
  target.mNrCriticalFailures = source.mNrCriticalFailures;
  target.mNrFailures = source.mNrFailures;
  target.mNrErrors = source.mNrErrors;
  target.mNrWarnings = source.mNrWarnings;
  target.mNrFixes = source.mNrFixes;
  target.mNrPages = source.mNrPages;
  SoapToDocumentInfo(source, target);
  target.mMajorPDFVersion = source.mMajorPDFVersion;
  target.mMinorPDFVersion = source.mMinorPDFVersion;
  target.mUniqueID = source.mUniqueID;
}

void SoapToJobData(const GQXCSoap::GQXCgSoapJobData& source, GQXCJobData& target) {
  target.mJobName = SoapStringToGString(source.mJobName);
  target.mHotFolderName = SoapStringToGString(source.mHotFolderName);
  target.mStep = static_cast<int32_t>(source.mStep);
  target.mTotalSteps = static_cast<int32_t>(source.mTotalSteps);
  target.mProgress = source.mProgress;
  target.mInfoID = source.mInfoID;
  target.mCurrentPage = source.mCurrentPage;
  target.mTotalPages = source.mTotalPages;
}

void SoapToJobStatus(const GQXCSoap::GQXCgSoapJobStatus& source, GQXCJobStatus& target) {
  target.mJobID = static_cast<int32_t>(source.mJobID);
  target.mJobName = SoapStringToGString(source.mJobName);
  target.mStatus = SoapToEnumJobStatus(static_cast<int>(source.mStatus));
  target.mPage = source.mPage;
  target.mTotalPages = source.mTotalPages;
  target.mProgress = source.mProgress;
  target.mStep = static_cast<int32_t>(source.mStep);
  target.mTotalSteps = static_cast<int32_t>(source.mTotalSteps);
  SoapToJobStatusInfo(source.mStatusInfo, target.mStatusInfo);
}

void SoapToJobStatusInfo(const GQXCSoap::GQXCgSoapJobStatusInfo& source, GQXCJobStatusInfo& target) {
  target.mProcessIsSuccess = SoapToEnumTriState(static_cast<int>(source.mProcessIsSuccess));
  target.mProgressStep = SoapToEnumProgressStep(static_cast<int>(source.mProgressStep));
  target.mOriginal = SoapStringToPathName(source.mOriginal);
  target.mOriginalParent = SoapStringToPathName(source.mOriginalParent);
  target.mResult = SoapStringToPathName(source.mResult);
  target.mResultParent = SoapStringToPathName(source.mResultParent);
  target.mResultTemp = SoapStringToPathName(source.mResultTemp);
  target.mReportPDF = SoapStringToPathName(source.mReportPDF);
  target.mReportPDFTemp = SoapStringToPathName(source.mReportPDFTemp);
  target.mReportXML = SoapStringToPathName(source.mReportXML);
  target.mReportParent = SoapStringToPathName(source.mReportParent);
  target.mNonPDF = source.mNonPDF;
  target.mNbErrors = source.mNbErrors;
  target.mNbWarnings = source.mNbWarnings;
  target.mNbFixes = source.mNbFixes;
  target.mNbFailures = source.mNbFailures;
  target.mNbNonCritFailures = source.mNbNonCritFailures;
  target.mNbPages = source.mNbPages;
  SoapToDocumentInfo(source, target);
  target.mMajorPDFVersion = source.mMajorPDFVersion;
  target.mMinorPDFVersion = source.mMinorPDFVersion;
  target.mPreflightStatus = SoapToEnumDocumentState(static_cast<int>(source.mPreflightStatus));
  target.mLibraryError = source.mLibraryError;
  target.mLastErrorDescription = SoapStringToGString(source.mLastErrorDescription);
  target.mProcessorID = SoapStringToGBuffer(source.mProcessorID);
  target.mOriginalFileRemoved = source.mOriginalFileRemoved;
}
