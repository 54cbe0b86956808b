/*
 * Builds, copies and assigns history entries; the three tables go through CopyFrom, the other
 * members through plain copies. The copy constructor starts from a default entry and then assigns,
 * so operator= alone decides what a copy contains. A new member therefore has to reach operator=
 * and the long constructor, and the default constructor too if it is a built-in number.
 */
#include "common/job/GQXCLogHistory.h"

// The numbers have no initialisers in the class and would otherwise hold indeterminate values.
// Counts and versions start at 0 here, not at the -1 with which GQXCJobStatusInfo marks a value as
// not reported.
GQXCLogHistory::GQXCLogHistory()
    : mSecondsProcessing(0),
      mNrCriticalFailures(0),
      mNrFailures(0),
      mNrErrors(0),
      mNrWarnings(0),
      mNrFixes(0),
      mNrPages(0),
      mMajorPDFVersion(0),
      mMinorPDFVersion(0),
      mUniqueID(0) {}

// The arguments run in the order of the members. Many neighbours share a type, six counts and six
// texts among them, so the compiler does not notice two that are swapped.
GQXCLogHistory::GQXCLogHistory(const GDateTime& datetime, const GString& inputFileName,
                               const GString& outputFileName, const GString& hotFolderName,
                               const GString& inputSubFolder, const GDateTime& startProcessing,
                               const GDateTime& endProcessing, int32_t secondsProcessing,
                               const GQXCDataString& preflightStatus, const GTable<MessagePair>& specialEvents,
                               const GTable<int32_t>& errorAndWarningsID,
                               const GTable<MessagePair>& errorsAndWarnings, int32_t nrCriticalFailures,
                               int32_t nrFailures, int32_t nrErrors, int32_t nrWarnings, int32_t nrFixes,
                               int32_t nrPages, const GString& title, const GString& author, const GString& subject,
                               const GString& keywords, const GString& creator, const GString& producer,
                               int32_t majorPDFVersion, int32_t minorPDFVersion, int64_t uniqueID)
    : mDatetime(datetime),
      mInputFileName(inputFileName),
      mOutputFileName(outputFileName),
      mHotFolderName(hotFolderName),
      mInputSubFolder(inputSubFolder),
      mStartProcessing(startProcessing),
      mEndProcessing(endProcessing),
      mSecondsProcessing(secondsProcessing),
      mPreflightStatus(preflightStatus),
      mNrCriticalFailures(nrCriticalFailures),
      mNrFailures(nrFailures),
      mNrErrors(nrErrors),
      mNrWarnings(nrWarnings),
      mNrFixes(nrFixes),
      mNrPages(nrPages),
      mTitle(title),
      mAuthor(author),
      mSubject(subject),
      mKeywords(keywords),
      mCreator(creator),
      mProducer(producer),
      mMajorPDFVersion(majorPDFVersion),
      mMinorPDFVersion(minorPDFVersion),
      mUniqueID(uniqueID) {
  // The tables are left out of the initialiser list, so they start empty and are filled here.
  mSpecialEvents.CopyFrom(specialEvents);
  mErrorAndWarningsID.CopyFrom(errorAndWarningsID);
  mErrorsAndWarnings.CopyFrom(errorsAndWarnings);
}

// Delegating first gives operator= a fully constructed entry to overwrite.
GQXCLogHistory::GQXCLogHistory(const GQXCLogHistory& other) : GQXCLogHistory() { *this = other; }

GQXCLogHistory& GQXCLogHistory::operator=(const GQXCLogHistory& other) {
  // Keeps CopyFrom from being asked to copy a table onto itself.
  if (this == &other) return *this;
  mDatetime = other.mDatetime;
  mInputFileName = other.mInputFileName;
  mOutputFileName = other.mOutputFileName;
  mHotFolderName = other.mHotFolderName;
  mInputSubFolder = other.mInputSubFolder;
  mStartProcessing = other.mStartProcessing;
  mEndProcessing = other.mEndProcessing;
  mSecondsProcessing = other.mSecondsProcessing;
  mPreflightStatus = other.mPreflightStatus;
  mSpecialEvents.CopyFrom(other.mSpecialEvents);
  mErrorAndWarningsID.CopyFrom(other.mErrorAndWarningsID);
  mErrorsAndWarnings.CopyFrom(other.mErrorsAndWarnings);
  mNrCriticalFailures = other.mNrCriticalFailures;
  mNrFailures = other.mNrFailures;
  mNrErrors = other.mNrErrors;
  mNrWarnings = other.mNrWarnings;
  mNrFixes = other.mNrFixes;
  mNrPages = other.mNrPages;
  mTitle = other.mTitle;
  mAuthor = other.mAuthor;
  mSubject = other.mSubject;
  mKeywords = other.mKeywords;
  mCreator = other.mCreator;
  mProducer = other.mProducer;
  mMajorPDFVersion = other.mMajorPDFVersion;
  mMinorPDFVersion = other.mMinorPDFVersion;
  mUniqueID = other.mUniqueID;
  return *this;
}

GQXCLogHistory::~GQXCLogHistory() = default;

// Overwrites the caller's date. Day and month are both 1, so this call does not show which comes
// first; 12, 0, 0 is the time of day.
void GQXCLogHistory::SetDateToJanuary1980(GDateTime& date) { date.SetFields(1, 1, 1980, 12, 0, 0, false); }
