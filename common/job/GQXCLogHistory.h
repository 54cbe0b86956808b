/*
 * Carries a history entry as public members, set one at a time after the default constructor or
 * all at once through the long one. Nothing here checks the values or derives one from another.
 * Copying is written out by hand, so a new member must be added there too, at its place in the
 * wire order.
 */
#pragma once

#include <cstdint>
#include <utility>

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/message/GQXCDataString.h"

// One entry of the job history that the logger keeps and the monitor lists. Members stand in the
// order of the wire record.
class GQXCLogHistory {
 public:
  using MessagePair = std::pair<GQXCDataString, GQXCDataString>;

  GQXCLogHistory();
  GQXCLogHistory(const GDateTime& datetime, const GString& inputFileName, const GString& outputFileName,
                 const GString& hotFolderName, const GString& inputSubFolder, const GDateTime& startProcessing,
                 const GDateTime& endProcessing, int32_t secondsProcessing, const GQXCDataString& preflightStatus,
                 const GTable<MessagePair>& specialEvents, const GTable<int32_t>& errorAndWarningsID,
                 const GTable<MessagePair>& errorsAndWarnings, int32_t nrCriticalFailures, int32_t nrFailures,
                 int32_t nrErrors, int32_t nrWarnings, int32_t nrFixes, int32_t nrPages, const GString& title,
                 const GString& author, const GString& subject, const GString& keywords, const GString& creator,
                 const GString& producer, int32_t majorPDFVersion, int32_t minorPDFVersion, int64_t uniqueID);
  GQXCLogHistory(const GQXCLogHistory& other);
  GQXCLogHistory& operator=(const GQXCLogHistory& other);
  ~GQXCLogHistory();

  // 1 January 1980 at 12:00: the monitor asks for the whole history of special events from there.
  static void SetDateToJanuary1980(GDateTime& date);

  GDateTime mDatetime;
  GString mInputFileName;
  GString mOutputFileName;
  GString mHotFolderName;
  GString mInputSubFolder;
  GDateTime mStartProcessing;
  GDateTime mEndProcessing;
  // Stored as given; it is not worked out from mStartProcessing and mEndProcessing, so whoever
  // fills the entry must keep the three in agreement.
  int32_t mSecondsProcessing;
  GQXCDataString mPreflightStatus;
  GTable<MessagePair> mSpecialEvents;
  // Filled and copied separately from mErrorsAndWarnings; nothing in this class ties the two
  // counts together.
  GTable<int32_t> mErrorAndWarningsID;
  GTable<MessagePair> mErrorsAndWarnings;
  int32_t mNrCriticalFailures;
  int32_t mNrFailures;
  int32_t mNrErrors;
  int32_t mNrWarnings;
  int32_t mNrFixes;
  int32_t mNrPages;
  GString mTitle;
  GString mAuthor;
  GString mSubject;
  GString mKeywords;
  GString mCreator;
  GString mProducer;
  int32_t mMajorPDFVersion;
  int32_t mMinorPDFVersion;
  // Needs its 64 bits: values such as 2^40 must survive a copy.
  int64_t mUniqueID;
};
