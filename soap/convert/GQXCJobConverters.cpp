/*
 * Copies job records field by field between the wire structures and the data classes, with one
 * function for each direction. The caller supplies both objects; a function reads the source and
 * overwrites the fields it names in the target, so a field left out here silently keeps its old
 * value. Texts, paths, dates and message lists go through shared converters, numbers are assigned
 * or cast, and enumerations are cast or mapped. A job status carries its status info nested, so
 * the two status functions call the status info pair, and log history and status info share the
 * two document-information templates.
 */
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

// The source type comes first here too, so the template parameters are swapped against the
// function above. Both are deduced from the call, and no common base is needed: two types fit when
// both have these six members in types the string converters take.
template <class Record, class Wire>
void DocumentInfoToSoap(const Record& source, Wire& target) {
  GStringToSoapString(source.mTitle, target.mTitle);
  GStringToSoapString(source.mAuthor, target.mAuthor);
  GStringToSoapString(source.mSubject, target.mSubject);
  GStringToSoapString(source.mKeywords, target.mKeywords);
  GStringToSoapString(source.mCreator, target.mCreator);
  GStringToSoapString(source.mProducer, target.mProducer);
}
}  // namespace

// Reads one history entry into a record that may already hold data. Single values are simply
// overwritten, but the list of IDs is filled by appending and so needs clearing first.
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
  // Append adds to what is there, so without this step a reused target would keep old IDs: one
  // holding 7 that reads 3 and 4 would end up with 7, 3 and 4 instead of 3 and 4. An empty wire
  // list leaves the target's list empty.
  target.mErrorAndWarningsID.RemoveAll();
  for (int id : source.mErrorAndWarningsID) target.mErrorAndWarningsID.Append(id);
  SoapToDataStringPairList(source.mErrorsAndWarnings, target.mErrorsAndWarnings);
  target.mNrCriticalFailures = source.mNrCriticalFailures;
  target.mNrFailures = source.mNrFailures;
  target.mNrErrors = source.mNrErrors;
  target.mNrWarnings = source.mNrWarnings;
  target.mNrFixes = source.mNrFixes;
  target.mNrPages = source.mNrPages;
  // SoapToJobStatusInfo makes the same call, so a change to the six texts in the template reaches
  // both records.
  SoapToDocumentInfo(source, target);
  target.mMajorPDFVersion = source.mMajorPDFVersion;
  target.mMinorPDFVersion = source.mMinorPDFVersion;
  target.mUniqueID = source.mUniqueID;
}

// Mirrors SoapToLogHistory field for field and in the same order, which makes a gap easy to spot.
// A new field needs its line in both functions: a missing line still compiles and just drops the
// value in that direction.
void LogHistoryToSoap(const GQXCLogHistory& source, GQXCSoap::GQXCgSoapLogHistory& target) {
  DateTimeToSoap(source.mDatetime, target.mDatetime);
  GStringToSoapString(source.mInputFileName, target.mInputFileName);
  GStringToSoapString(source.mOutputFileName, target.mOutputFileName);
  GStringToSoapString(source.mHotFolderName, target.mHotFolderName);
  GStringToSoapString(source.mInputSubFolder, target.mInputSubFolder);
  DateTimeToSoap(source.mStartProcessing, target.mStartProcessing);
  DateTimeToSoap(source.mEndProcessing, target.mEndProcessing);
  target.mSecondsProcessing = source.mSecondsProcessing;
  DataStringToSoap(source.mPreflightStatus, target.mPreflightStatus);
  DataStringPairListToSoap(source.mSpecialEvents, target.mSpecialEvents);
  // Replaces the whole wire list in one step, so no separate clearing is needed as on the reading
  // side; order and duplicates are kept.
  target.mErrorAndWarningsID.assign(source.mErrorAndWarningsID.begin(), source.mErrorAndWarningsID.end());
  DataStringPairListToSoap(source.mErrorsAndWarnings, target.mErrorsAndWarnings);
  target.mNrCriticalFailures = source.mNrCriticalFailures;
  target.mNrFailures = source.mNrFailures;
  target.mNrErrors = source.mNrErrors;
  target.mNrWarnings = source.mNrWarnings;
  target.mNrFixes = source.mNrFixes;
  target.mNrPages = source.mNrPages;
  DocumentInfoToSoap(source, target);
  target.mMajorPDFVersion = source.mMajorPDFVersion;
  target.mMinorPDFVersion = source.mMinorPDFVersion;
  target.mUniqueID = source.mUniqueID;
}

void SoapToJobData(const GQXCSoap::GQXCgSoapJobData& source, GQXCJobData& target) {
  target.mJobName = SoapStringToGString(source.mJobName);
  target.mHotFolderName = SoapStringToGString(source.mHotFolderName);
  // The wire holds both step counters unsigned. The cast back to int32_t restores a negative
  // value: -1 is sent as 4294967295 and is -1 again here.
  target.mStep = static_cast<int32_t>(source.mStep);
  target.mTotalSteps = static_cast<int32_t>(source.mTotalSteps);
  target.mProgress = source.mProgress;
  target.mInfoID = source.mInfoID;
  target.mCurrentPage = source.mCurrentPage;
  target.mTotalPages = source.mTotalPages;
}

void JobDataToSoap(const GQXCJobData& source, GQXCSoap::GQXCgSoapJobData& target) {
  GStringToSoapString(source.mJobName, target.mJobName);
  GStringToSoapString(source.mHotFolderName, target.mHotFolderName);
  // 32-bit values on both sides; the wire merely spells the steps unsigned.
  target.mStep = static_cast<unsigned int>(source.mStep);
  target.mTotalSteps = static_cast<unsigned int>(source.mTotalSteps);
  target.mProgress = source.mProgress;
  target.mInfoID = source.mInfoID;
  target.mCurrentPage = source.mCurrentPage;
  target.mTotalPages = source.mTotalPages;
}

// Fills the target together with its nested status info, so a caller needs no separate call to
// SoapToJobStatusInfo.
void SoapToJobStatus(const GQXCSoap::GQXCgSoapJobStatus& source, GQXCJobStatus& target) {
  target.mJobID = static_cast<int32_t>(source.mJobID);
  target.mJobName = SoapStringToGString(source.mJobName);
  // The sender casts its status without checking it, so a number unknown on this side can arrive;
  // the mapper deals with that, where a plain cast would let it through.
  target.mStatus = SoapToEnumJobStatus(static_cast<int>(source.mStatus));
  target.mPage = source.mPage;
  target.mTotalPages = source.mTotalPages;
  target.mProgress = source.mProgress;
  target.mStep = static_cast<int32_t>(source.mStep);
  target.mTotalSteps = static_cast<int32_t>(source.mTotalSteps);
  SoapToJobStatusInfo(source.mStatusInfo, target.mStatusInfo);
}

void JobStatusToSoap(const GQXCJobStatus& source, GQXCSoap::GQXCgSoapJobStatus& target) {
  // Sent with the same unsigned cast as the steps below, and turned back into a signed value by
  // SoapToJobStatus.
  target.mJobID = static_cast<unsigned int>(source.mJobID);
  GStringToSoapString(source.mJobName, target.mJobName);
  target.mStatus = static_cast<GQXCSoap::GQXCJobStatus_Status>(source.mStatus);
  target.mPage = source.mPage;
  target.mTotalPages = source.mTotalPages;
  target.mProgress = source.mProgress;
  target.mStep = static_cast<unsigned int>(source.mStep);
  target.mTotalSteps = static_cast<unsigned int>(source.mTotalSteps);
  JobStatusInfoToSoap(source.mStatusInfo, target.mStatusInfo);
}

// The converter follows the kind of member: path names, plain texts, and a buffer for the
// processor ID. JobStatusInfoToSoap uses the counterpart of each, and the two have to change
// together, so that a value is read back by the partner of the converter that wrote it.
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
  // The wire's numbers for this state run one above those of the data class, so a plain cast would
  // be off by one.
  target.mPreflightStatus = SoapToEnumDocumentState(static_cast<int>(source.mPreflightStatus));
  target.mLibraryError = source.mLibraryError;
  target.mLastErrorDescription = SoapStringToGString(source.mLastErrorDescription);
  target.mProcessorID = SoapStringToGBuffer(source.mProcessorID);
  target.mOriginalFileRemoved = source.mOriginalFileRemoved;
}

void JobStatusInfoToSoap(const GQXCJobStatusInfo& source, GQXCSoap::GQXCgSoapJobStatusInfo& target) {
  // The tri-state goes through the same mapper as on the reading side before it is cast, so what
  // is sent is a result of the mapper and not the raw field. The progress step below is cast
  // unmapped.
  target.mProcessIsSuccess = static_cast<GQXCSoap::GQXCTriState>(SoapToEnumTriState(source.mProcessIsSuccess));
  target.mProgressStep = static_cast<GQXCSoap::GQXCJobStatusInfo_ProgressStep>(source.mProgressStep);
  PathNameToSoapString(source.mOriginal, target.mOriginal);
  PathNameToSoapString(source.mOriginalParent, target.mOriginalParent);
  PathNameToSoapString(source.mResult, target.mResult);
  PathNameToSoapString(source.mResultParent, target.mResultParent);
  PathNameToSoapString(source.mResultTemp, target.mResultTemp);
  PathNameToSoapString(source.mReportPDF, target.mReportPDF);
  PathNameToSoapString(source.mReportPDFTemp, target.mReportPDFTemp);
  PathNameToSoapString(source.mReportXML, target.mReportXML);
  PathNameToSoapString(source.mReportParent, target.mReportParent);
  target.mNonPDF = source.mNonPDF;
  target.mNbErrors = source.mNbErrors;
  target.mNbWarnings = source.mNbWarnings;
  target.mNbFixes = source.mNbFixes;
  target.mNbFailures = source.mNbFailures;
  target.mNbNonCritFailures = source.mNbNonCritFailures;
  target.mNbPages = source.mNbPages;
  DocumentInfoToSoap(source, target);
  target.mMajorPDFVersion = source.mMajorPDFVersion;
  target.mMinorPDFVersion = source.mMinorPDFVersion;
  // The state is shifted before the cast: -1 is sent as 0 and 5 as 6. Casting it directly, as is
  // done for the progress step, would send 5 as 5, which the receiver takes for the state below,
  // and -1 as a number outside the wire's range.
  target.mPreflightStatus =
      static_cast<GQXCSoap::GQXCJobStatusInfo_DocumentState>(DocumentStateToSoapEnum(source.mPreflightStatus));
  target.mLibraryError = source.mLibraryError;
  GStringToSoapString(source.mLastErrorDescription, target.mLastErrorDescription);
  GBufferToSoapString(source.mProcessorID, target.mProcessorID);
  target.mOriginalFileRemoved = source.mOriginalFileRemoved;
}
