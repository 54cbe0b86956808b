// The wire records: every record's members in wire order, a write-read-write round trip of each,
// and the reading rules (free order, defaults, repeats, unknown elements, derived records).
#include "SoapFragment.h"

#include "GQXCSoapH.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace GQXCSoap;

namespace {

// One row of the record table with its C++ type hidden behind two functions, so that a single loop
// can run over records of unrelated types. The members are the names expected as direct children
// of the written element, in order.
struct RecordCase {
  const char* name;
  std::vector<std::string> members;
  std::function<std::string(SoapFragment&)> writeSample;
  // Reads the XML into a fresh record and writes that record again.
  std::function<std::string(SoapFragment&, const std::string&)> rewrite;
};

// Builds a row from a record's generated writer and reader. The type T is known only here and
// lives on inside the two lambdas. The optional fill gives the sample values; without it the
// sample is a default-constructed record.
template <typename T>
RecordCase Record(const char* name, int (*out)(soap*, const char*, int, const T*, const char*),
                  T* (*in)(soap*, const char*, T*, const char*), std::vector<std::string> members,
                  std::function<void(T&)> fill = nullptr) {
  RecordCase c;
  c.name = name;
  c.members = std::move(members);
  // The function pointer and fill are captured by value because the lambda is called long after
  // this function has returned.
  c.writeSample = [out, fill](SoapFragment& fragment) {
    T sample;
    // An empty std::function throws when called, so records without a fill skip this step.
    if (fill) fill(sample);
    return fragment.Write([&](soap* s) { return out(s, "x", -1, &sample, ""); });
  };
  c.rewrite = [out, in, name](SoapFragment& fragment, const std::string& xml) {
    // The record starts from its defaults, so a member the reader loses is written back with its
    // default and shows up as a difference in the text. That works only for members whose sample
    // value differs from the default, which is what the fill functions are for.
    T back;
    // The record's own name is passed as the expected type. The pointer stays valid because the
    // macro makes it from a string literal.
    EXPECT_EQ(SOAP_OK, fragment.Read(xml, [&](soap* s) { return in(s, "x", &back, name) != nullptr; })) << name;
    return fragment.Write([&](soap* s) { return out(s, "x", -1, &back, ""); });
  };
  return c;
}

// Derives the display name and both serializer names from one type name, so they cannot drift
// apart. The variadic part is needed because the preprocessor splits a braced list at its commas:
// {"mKey", "mValue"} arrives as two arguments and __VA_ARGS__ joins them again.
#define QX_RECORD(T, ...) Record<T>(#T, soap_out_##T, soap_in_##T, __VA_ARGS__)

// Builds a message from its id and arguments. The arguments default to none, in which case the
// written message has no mData element at all.
GQXCgSoapDataString Message(int id, std::vector<GQXCgSoapDataWrapper> arguments = {}) {
  GQXCgSoapDataString message;
  message.mStringID = id;
  message.mData = std::move(arguments);
  return message;
}

// Sets all three members whatever the type is, because the writer sends the number and the text
// for each argument, including the one its type does not use.
GQXCgSoapDataWrapper Argument(GQXCgSoapDataWrapper_DataType type, int number, const std::string& text) {
  GQXCgSoapDataWrapper argument;
  argument.mType = type;
  argument.mInt = number;
  argument.mString = text;
  return argument;
}

// The order is the point of this list: it is compared element by element with the written XML. It
// serves GQXCgSoapDataBasic alone and as the first part of GQXCgSoapDataExtended, so a change here
// affects the expectations for both.
const std::vector<std::string> kDataBasicMembers = {"mVouchedPDFSettings",
                                                    "mChangePdfProfileToHotFolderPdfProfile",
                                                    "mAllowRollbackToPreviousSession",
                                                    "mSessionComment",
                                                    "mCMSettings",
                                                    "mDocumentIsSuccessfullyProcessed",
                                                    "mDocumentGeneratedWarning",
                                                    "mDocumentGeneratedError",
                                                    "mDocumentGeneratedCritFail",
                                                    "mDocumentGeneratedNonCritFail",
                                                    "mDocumentGeneratedFixes",
                                                    "mDocumentWasNonPDF",
                                                    "mEmailConfig",
                                                    "mNotificationEmailName",
                                                    "mNotificationEmailAddress",
                                                    "mSuccessLogFolderPath",
                                                    "mSuccessOutputFolderPath",
                                                    "mSuccessOriginalFolderPath",
                                                    "mErrorLogFolderPath",
                                                    "mErrorOutputFolderPath",
                                                    "mErrorOriginalFolderPath",
                                                    "mFailureLogFolderPath",
                                                    "mFailureOutputFolderPath",
                                                    "mFailureOriginalFolderPath",
                                                    "mNonCritFailureLogFolderPath",
                                                    "mNonCritFailureOutputFolderPath",
                                                    "mNonCritFailureOriginalFolderPath",
                                                    "mFixLogFolderPath",
                                                    "mFixOutputFolderPath",
                                                    "mFixOriginalFolderPath",
                                                    "mWarningLogFolderPath",
                                                    "mWarningOutputFolderPath",
                                                    "mWarningOriginalFolderPath",
                                                    "mNonPDFLogFolderPath",
                                                    "mNonPDFOriginalFolderPath",
                                                    "mFontFolderPaths",
                                                    "mPdfProfile",
                                                    "mActionLists",
                                                    "mReportOutputFormat",
                                                    "mPdfReportLayoutPath",
                                                    "mLanguage",
                                                    "mMeasurementUnit",
                                                    "mNamingConventions",
                                                    "mHistoryLogging",
                                                    "mHistoryLoggingDetailed",
                                                    "mOptimisation"};

// Only the members that the derived record adds. On the wire they follow the inherited ones, so
// Join puts them after kDataBasicMembers.
const std::vector<std::string> kDataExtendedOwnMembers = {"mOverrideGeneralColorSettings",
                                                          "mBaseFolderPath",
                                                          "mInputFolderPath",
                                                          "mIsRelativeInputFolderPath",
                                                          "mIsRelativeSuccessLogFolderPath",
                                                          "mIsRelativeSuccessOutputFolderPath",
                                                          "mIsRelativeSuccessOriginalFolderPath",
                                                          "mIsRelativeErrorLogFolderPath",
                                                          "mIsRelativeErrorOutputFolderPath",
                                                          "mIsRelativeErrorOriginalFolderPath",
                                                          "mIsRelativeFailureLogFolderPath",
                                                          "mIsRelativeFailureOutputFolderPath",
                                                          "mIsRelativeFailureOriginalFolderPath",
                                                          "mIsRelativeNonCritFailureLogFolderPath",
                                                          "mIsRelativeNonCritFailureOutputFolderPath",
                                                          "mIsRelativeNonCritFailureOriginalFolderPath",
                                                          "mIsRelativeFixLogFolderPath",
                                                          "mIsRelativeFixOutputFolderPath",
                                                          "mIsRelativeFixOriginalFolderPath",
                                                          "mIsRelativeWarningLogFolderPath",
                                                          "mIsRelativeWarningOutputFolderPath",
                                                          "mIsRelativeWarningOriginalFolderPath",
                                                          "mIsRelativeNonPDFLogFolderPath",
                                                          "mIsRelativeNonPDFOriginalFolderPath",
                                                          "mWarningFixFoldersBehavior",
                                                          "mErrorFoldersBehavior",
                                                          "mName",
                                                          "mDescription",
                                                          "mActive",
                                                          "mPriority",
                                                          "mRemoveEmptyFolders",
                                                          "mNrOfPendingFiles",
                                                          "mStatus",
                                                          "mProcessingState",
                                                          "mErrorStringIDs",
                                                          "mWarningStringIDs"};

// Used for GQXCgSoapUserInformation itself and as the inherited head of GQXCgSoapPreferences.
const std::vector<std::string> kUserInformationMembers = {"mUserInfoName",       "mUserInfoCompany", "mUserInfoStreet",
                                                          "mUserInfoCity",       "mUserInfoState",   "mUserInfoCountry",
                                                          "mUserInfoPostalCode", "mUserInfoPhone",   "mUserInfoFax",
                                                          "mUserInfoEmail",      "mUserInfoMessage"};

// The members GQXCgSoapPreferences adds after the inherited user information. mFontFolders is a
// list and appears in the XML only if the sample holds at least one folder, which FillPreferences
// sees to.
const std::vector<std::string> kPreferencesOwnMembers = {"mTempProcessingFolder",
                                                         "mQuarantineBaseFolder",
                                                         "mLogFolder",
                                                         "mMeasurementUnit",
                                                         "mLanguage",
                                                         "mFoldersTimeCheck",
                                                         "mProcessingDelay",
                                                         "mDisableOptimizedSave",
                                                         "mCleanUpData",
                                                         "mEventsDeleteDaysValue",
                                                         "mHistoryLogging",
                                                         "mHistoryLoggingDetailed",
                                                         "mHistoryDeleteDaysValue",
                                                         "mFontFolders",
                                                         "mCMSettings",
                                                         "mSmtpSettings",
                                                         "mAdminEmailAddress",
                                                         "mAppUpdateSettings",
                                                         "mFileDoneWritingCheck"};

// The first list is taken by value and extended, so the shared constants stay unchanged. The base
// record's names must be the first argument, since inherited members are written first.
std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Gives the base record values that differ from an empty one, among them an item in each of its
// two lists, since an empty list writes no element and its name would then be missing from the
// order check. It takes a reference to the base, so it also fills the base part of an extended
// record and the record nested in a job.
void FillDataBasic(GQXCgSoapDataBasic& data) {
  data.mSessionComment = "comment";
  data.mFontFolderPaths = {"/fonts"};
  data.mActionLists = {"/lists/a.kfa"};
  // A test that reads a job's mProcessData expects this 3 again, so both places have to change
  // together.
  data.mReportOutputFormat = static_cast<GQXCEnums_ReportOutputFormat>(3);
  data.mCMSettings.mOtherData.mEngineType = eGCColorManipulationEnums_EngineType_LittleCMSEngine;
  data.mEmailConfig.mMaxAttachSizeKB = 512;
  data.mNamingConventions.mProcessed = "%name%_done";
  data.mHistoryLogging = eGQXCTriState_On;
}

// Fills the inherited part first and then the added members. Both message lists get an item so
// that their elements appear. Other tests look for "Hot folder", "comment" and 40700018 after a
// read, so these values are shared expectations and not free samples.
void FillDataExtended(GQXCgSoapDataExtended& data) {
  FillDataBasic(data);
  data.mName = "Hot folder";
  data.mActive = true;
  data.mNrOfPendingFiles = 3;
  data.mErrorStringIDs = {Message(40700018)};
  data.mWarningStringIDs = {Message(40700019)};
}

void FillPreferences(GQXCgSoapPreferences& prefs) {
  prefs.mUserInfoName = "Name";
  // Three folders let the tests check that a list is written as one unbroken run in order and
  // comes back with size 3.
  prefs.mFontFolders = {"/a", "/b", "/c"};
  prefs.mCleanUpData.mDeleteFileTypes = static_cast<GQXCCleanUpData_DeleteFileTypes>(5);
  // Expected again after preferences are read through the reader of their base record.
  prefs.mSmtpSettings.mSmtpServerPort = 25;
}

void FillJobInfo(GQXCgSoapJobInfo& job) {
  // The largest 32-bit unsigned value: a signed conversion on the way would turn it into -1 and
  // change the text.
  job.mJobID = 4294967295U;
  FillDataBasic(job.mProcessData);
  job.mUserInformation.mUserInfoEmail = "admin@example.com";
}

// The table that the order test and the round-trip test both walk. A record with a list member
// needs a fill that puts something in the list, because an empty list leaves no trace in the XML.
// Records without lists can do with their defaults for the order check. A new member has to be
// added to its row at the position where it is written.
std::vector<RecordCase> Records() {
  return {
      QX_RECORD(GQXCgSoapDataWrapper, {"mType", "mInt", "mString"}),
      QX_RECORD(GQXCgSoapDataString, {"mData", "mStringID"},
                [](GQXCgSoapDataString& m) { m = Message(1, {Argument(eGQXCgSoapDataWrapper_Int32, 5, "")}); }),
      QX_RECORD(GQXCgSoapDataStringPair, {"mFirst", "mSecond"}),
      QX_RECORD(GQXCgSoapString, {"mStringID", "mString"}),
      QX_RECORD(GQXgSoapVersionInfo, {"mMajor", "mMinor"},
                [](GQXgSoapVersionInfo& v) {
                  v.mMajor = 8;
                  v.mMinor = 6;
                }),
      QX_RECORD(GQXCgSoapColorManagementObject,
                {"mEnabled", "mSourceGray", "mSourceRGB", "mSourceCMYK", "mSourceLab", "mOverrideSource",
                 "mSameAsSource", "mTargetGray", "mTargetRGB", "mTargetCMYK", "mTargetLab", "mOverrideTarget",
                 "mRenderingIntent", "mEngineType"}),
      QX_RECORD(GQXCgSoapColorManagementSettings, {"mObjectType", "mImageData", "mOtherData"}),
      QX_RECORD(GQXCgSoapEmailConfig, {"mSubject", "mMessage", "mAttachPdfFile", "mAttachPreflightReport",
                                       "mDoNotAttachIfSize", "mMaxAttachSizeKB"}),
      QX_RECORD(GQXCgSoapNamingConventions,
                {"mOriginal", "mProcessed", "mNonPDF", "mReportPDF", "mReportXML", "mSubFolderHandling"}),
      QX_RECORD(GQXCgSoapDataBasic, kDataBasicMembers, FillDataBasic),
      QX_RECORD(GQXCgSoapDataExtended, Join(kDataBasicMembers, kDataExtendedOwnMembers), FillDataExtended),
      QX_RECORD(GQXCgSoapDataExtendedDictEntry, {"mKey", "mValue"},
                [](GQXCgSoapDataExtendedDictEntry& e) {
                  e.mKey = "id";
                  // Filling the nested value sends a whole derived record through the round trip
                  // as a member, including its type attribute. The order check sees only mKey and
                  // mValue, as it looks one level deep.
                  FillDataExtended(e.mValue);
                }),
      QX_RECORD(GQXCgSoapUserInformation, kUserInformationMembers),
      QX_RECORD(GQXCgSoapPreferences, Join(kUserInformationMembers, kPreferencesOwnMembers), FillPreferences),
      QX_RECORD(GQXCgSoapSmtpSettings, {"mSmtpServerName", "mSmtpServerPort", "mSmtpUserName", "mSmtpPassword"}),
      QX_RECORD(GQXCgSoapCleanUpData,
                {"mDeleteDaysCheck", "mDeleteDaysValue", "mDeleteMBCheck", "mDeleteMBValue", "mDeleteNumberCheck",
                 "mDeleteNumberValue", "mDeleteFileTypes", "mDeleteEmptySubfoldersCheck"}),
      QX_RECORD(GQXCgSoapAppUpdateSettings,
                {"mApplicationUpdateNotification", "mSendEmailChecked", "mSendEmailUpdateNotification"}),
      QX_RECORD(GQXCgSoapWatchDogPreferences,
                {"mSender", "mUserLanguage", "mEngineLanguage", "mNumberOfConcurrentFilesToProcess"}),
      QX_RECORD(GQXCgSoapJobInfo,
                {"mHotFolderID", "mHotFolderName", "mLinkLocation", "mFileToProcess", "mProcessData",
                 "mUserInformation", "mBaseInputLocation", "mOptimizedSave", "mJobID"},
                FillJobInfo),
      QX_RECORD(GQXCgSoapJobStatusInfo, {"mProcessIsSuccess",
                                         "mProgressStep",
                                         "mOriginal",
                                         "mOriginalParent",
                                         "mResult",
                                         "mResultParent",
                                         "mResultTemp",
                                         "mReportPDF",
                                         "mReportPDFTemp",
                                         "mReportXML",
                                         "mReportParent",
                                         "mNonPDF",
                                         "mNbErrors",
                                         "mNbWarnings",
                                         "mNbFixes",
                                         "mNbFailures",
                                         "mNbNonCritFailures",
                                         "mNbPages",
                                         "mTitle",
                                         "mAuthor",
                                         "mSubject",
                                         "mKeywords",
                                         "mCreator",
                                         "mProducer",
                                         "mMajorPDFVersion",
                                         "mMinorPDFVersion",
                                         "mPreflightStatus",
                                         "mLibraryError",
                                         "mLastErrorDescription",
                                         "mProcessorID",
                                         "mOriginalFileRemoved"}),
      QX_RECORD(
          GQXCgSoapJobStatus,
          {"mJobID", "mJobName", "mStatus", "mPage", "mTotalPages", "mProgress", "mStep", "mTotalSteps", "mStatusInfo"},
          [](GQXCgSoapJobStatus& s) {
            // Job id and step counts use the top of the unsigned 32-bit range, and the progress is
            // a fraction, so a signed conversion or a cut to whole numbers would alter the
            // rewritten text.
            s.mJobID = 4294967295U;
            s.mProgress = 0.37;
            s.mStep = 4294967295U;
            s.mTotalSteps = 4294967295U;
          }),
      QX_RECORD(
          GQXCgSoapJobData,
          {"mJobName", "mHotFolderName", "mStep", "mTotalSteps", "mProgress", "mInfoID", "mCurrentPage", "mTotalPages"},
          [](GQXCgSoapJobData& j) {
            // Negative values here must survive the round trip; a reader that refused them or
            // replaced them with a default would change the text.
            j.mProgress = -1;
            j.mInfoID = -1;
          }),
      QX_RECORD(GQXCgSoapJobDataDictEntry, {"mKey", "mValue"},
                [](GQXCgSoapJobDataDictEntry& e) { e.mKey = 4294967295U; }),
      QX_RECORD(GQXCgSoapJobFolderData, {"mUID", "mPath", "mActive", "mSubFolderHandling", "mCanProcess",
                                         "mPreferOSCalls", "mRemoveEmptySubFolders"}),
      QX_RECORD(GQXCgSoapFileUpdates, {"mUID", "mNewFiles", "mDeletedFiles"},
                [](GQXCgSoapFileUpdates& u) {
                  // Each of the two lists gets its own item, with different text, so that swapped
                  // lists would show in the round trip.
                  u.mNewFiles = {"a.pdf"};
                  u.mDeletedFiles = {"b.pdf"};
                }),
      QX_RECORD(GQXCgSoapHotFolderStatus, {"mHotFolders", "mID", "mIsEnabled"},
                [](GQXCgSoapHotFolderStatus& h) { h.mHotFolders = {"/out"}; }),
      QX_RECORD(GQXCgSoapCleanHotFolderData,
                {"mReportFolderParent", "mPdfReportFileRelative", "mXmlReportFileRelative", "mNonPdfFolderParent",
                 "mNonPdfFileRelative", "mOriginalPdfFolderParent", "mOriginalPdfFileRelative",
                 "mProcessedPdfFolderParent", "mProcessedPdfFileRelative"}),
      QX_RECORD(GQXCgSoapProgressUpdateInfo, {"mProgressFraction", "mTimeInterval", "mInstanceID"},
                [](GQXCgSoapProgressUpdateInfo& p) {
                  // Written with all its digits, this fraction reads back as the same double and
                  // gives the same text the second time.
                  p.mProgressFraction = 0.1;
                  p.mInstanceID = "p1";
                }),
      QX_RECORD(GQXCgSoapSetting, {"mSetting", "mPathName"}),
      QX_RECORD(GQXCgSoapValidateConfig, {"mJobID", "mJobInfo", "mErrors", "mWarnings"},
                [](GQXCgSoapValidateConfig& v) {
                  // Reuses the job sample, so records are nested three deep here: the
                  // configuration, its job information and the job's process data.
                  FillJobInfo(v.mJobInfo);
                  // The two lists hold the same type of message; the different ids 1 and 2 tell
                  // them apart.
                  v.mErrors = {Message(1)};
                  v.mWarnings = {Message(2)};
                }),
      QX_RECORD(GQXCgSoapLogHistory,
                {"mDatetime",
                 "mInputFileName",
                 "mOutputFileName",
                 "mHotFolderName",
                 "mInputSubFolder",
                 "mStartProcessing",
                 "mEndProcessing",
                 "mSecondsProcessing",
                 "mPreflightStatus",
                 "mSpecialEvents",
                 "mErrorAndWarningsID",
                 "mErrorsAndWarnings",
                 "mNrCriticalFailures",
                 "mNrFailures",
                 "mNrErrors",
                 "mNrWarnings",
                 "mNrFixes",
                 "mNrPages",
                 "mTitle",
                 "mAuthor",
                 "mSubject",
                 "mKeywords",
                 "mCreator",
                 "mProducer",
                 "mMajorPDFVersion",
                 "mMinorPDFVersion",
                 "mUniqueID"},
                [](GQXCgSoapLogHistory& h) {
                  // Year 108 is 2008, counted from 1900 as in the calendar-time record.
                  h.mDatetime.tm_year = 108;
                  // One default-constructed item is enough: its content does not matter for the
                  // order check, only that the list is not empty.
                  h.mSpecialEvents.resize(1);
                  h.mErrorAndWarningsID = {7};
                  h.mErrorsAndWarnings.resize(1);
                  // This is 2^32, the first value that does not fit 32 unsigned bits, so the id
                  // must be carried in 64 bits throughout.
                  h.mUniqueID = 4294967296LL;
                }),
      QX_RECORD(GQXCgSoapLogMessage, {"mDateTime", "mMessage"}),
      QX_RECORD(GQXCgSoapRunningService, {"mProcessID", "mCurrentPort", "mIPAddress"}),
      QX_RECORD(GQXCgSoapRunningServicesDictEntry, {"mFirst", "mSecond", "mRunningService"}),
      QX_RECORD(GQXWgSoapGetPossibleListenLocations, {"mIPAddress", "mPortNumber", "mPortNumberRange"}),
      QX_RECORD(GQXWgSoapGetConnectLocation, {"mIPAddress", "mPortNumber"}),
      QX_RECORD(GQXWgSoapIsRunningAsLoginItem, {"mRunningAsLoginItem", "mLogInUser"}),
      QX_RECORD(GQXLoggSoapSubscribe, {"mSuccess", "mTotalNumberOfLogs"}),
  };
}

// The exact attribute text the writer produces, without the space before it. Tests search for it,
// remove it and splice it into other XML, so spacing and quotes matter.
const char* const kExtendedType = "xsi:type=\"GQXCgSoapDataExtended\"";

// Reads a top-level element into a record that the reader allocates, as the generic dispatch
// does; returns null when the reading fails.
template <typename Base>
Base* ReadAllocated(SoapFragment& fragment, const std::string& xml, Base* (*in)(soap*, const char*, Base*, const char*),
                    const char* type) {
  // The null argument makes the reader allocate the record itself, which lets it choose a derived
  // type. The record belongs to the fragment's context, so the pointer is good only while the
  // fragment lives and must not be deleted by the caller.
  Base* allocated = nullptr;
  // The lambda stores the pointer and reports success in one expression. The pointer alone is not
  // returned, because the error code decides whether the reading counts.
  const int error = fragment.Read(xml, [&](soap* s) { return (allocated = in(s, "x", nullptr, type)) != nullptr; });
  return error == SOAP_OK ? allocated : nullptr;
}

}  // namespace

// Writes each sample and compares the names of its direct children with the row. Nested members
// are not looked at here; the nested records have rows of their own.
TEST(SoapRecordsTest, MembersTravelInWireOrder) {
  for (const RecordCase& record : Records()) {
    SoapFragment fragment;
    std::vector<std::string> names = ChildNames(record.writeSample(fragment));
    // Only neighbouring repeats collapse: three mFontFolders in a row become one name, but a
    // member written again further on would remain and fail the comparison.
    names.erase(std::unique(names.begin(), names.end()), names.end());  // a list is one run
    EXPECT_EQ(record.members, names) << record.name;
  }
}

// Compares text with text instead of field with field, so the records need no equality operator.
// The same fragment writes, reads and writes again, which also exercises reuse of one context.
TEST(SoapRecordsTest, WrittenRecordsReadBackUnchanged) {
  for (const RecordCase& record : Records()) {
    SoapFragment fragment;
    const std::string xml = record.writeSample(fragment);
    EXPECT_EQ(xml, record.rewrite(fragment, xml)) << record.name;
  }
}

TEST(SoapRecordsTest, LocalisableMessageWritesArgumentsBeforeItsId) {
  SoapFragment fragment;
  // Two arguments of different types show that each becomes a complete mData element of its own,
  // with no wrapper around the list.
  const GQXCgSoapDataString message =
      Message(40700018, {Argument(eGQXCgSoapDataWrapper_Int32, 5, ""), Argument(eGQXCgSoapDataWrapper_String, 0, "x")});
  // The enumeration value is written with a hyphen where the C++ name has an underscore. Members
  // holding defaults are written too: the first argument has an empty mString and the second an
  // mInt of 0.
  EXPECT_EQ(
      "<x><mData><mType>eGQXCgSoapDataWrapper-Int32</mType><mInt>5</mInt><mString/></mData>"
      "<mData><mType>eGQXCgSoapDataWrapper-String</mType><mInt>0</mInt><mString>x</mString></mData>"
      "<mStringID>40700018</mStringID></x>",
      fragment.Write([&](soap* s) { return soap_out_GQXCgSoapDataString(s, "x", -1, &message, ""); }));
  const GQXCgSoapDataString bare = Message(7);
  EXPECT_EQ("<x><mStringID>7</mStringID></x>",
            fragment.Write([&](soap* s) { return soap_out_GQXCgSoapDataString(s, "x", -1, &bare, ""); }));

  // Member order is free on reading; a list split by another member is joined in document order.
  GQXCgSoapDataString back;
  // The first mData comes before the id and the second after it, and inside the second the text
  // precedes the number. Both must end up in the same list with their own values.
  ASSERT_EQ(SOAP_OK, fragment.Read("<x><mData><mInt>1</mInt></mData><mStringID>9</mStringID>"
                                   "<mData><mString>b</mString><mInt>2</mInt></mData></x>",
                                   [&](soap* s) { return soap_in_GQXCgSoapDataString(s, "x", &back, "") != nullptr; }));
  EXPECT_EQ(9, back.mStringID);
  // This has to stop the test if it fails, since the lines after it index both items.
  ASSERT_EQ(2u, back.mData.size());
  EXPECT_EQ(1, back.mData[0].mInt);
  EXPECT_EQ("b", back.mData[1].mString);
  EXPECT_EQ(2, back.mData[1].mInt);
}

// Shows which inputs a record reader tolerates, using a record with two strings and a number.
// Members that the XML lacks are expected as empty text or 0.
TEST(SoapRecordsTest, ReadersTakeAnyOrderDefaultsAndTheFirstOfRepeats) {
  struct Case {
    const char* xml;
    std::string ip;
    int port;
    std::string range;
  };
  // In the repeat row the first mPortNumber, 5, is kept and the later 6 is ignored. The row with
  // the unknown element shows that it is skipped with everything nested in it, and that reading
  // goes on with mIPAddress after it. Empty elements and xsi:nil give the defaults and are no
  // error.
  const std::vector<Case> cases = {
      {"<x><mPortNumberRange>1-2</mPortNumberRange><mPortNumber>5</mPortNumber><mIPAddress>a</mIPAddress></x>", "a", 5,
       "1-2"},
      {"<x><mPortNumber>5</mPortNumber></x>", "", 5, ""},
      {"<x><mPortNumber>5</mPortNumber><mPortNumber>6</mPortNumber></x>", "", 5, ""},
      {"<x><unknown><deep><deeper>1</deeper></deep></unknown><mIPAddress>a</mIPAddress></x>", "a", 0, ""},
      {"<x><mIPAddress></mIPAddress><mPortNumber/></x>", "", 0, ""},
      {"<x xsi:nil=\"true\"/>", "", 0, ""},
  };
  for (const Case& c : cases) {
    SoapFragment fragment;
    GQXWgSoapGetPossibleListenLocations back;
    ASSERT_EQ(SOAP_OK, fragment.Read(c.xml, [&](soap* s) {
      return soap_in_GQXWgSoapGetPossibleListenLocations(s, "x", &back, "") != nullptr;
    })) << c.xml;
    EXPECT_EQ(c.ip, back.mIPAddress) << c.xml;
    EXPECT_EQ(c.port, back.mPortNumber) << c.xml;
    EXPECT_EQ(c.range, back.mPortNumberRange) << c.xml;
  }

  // A child in the envelope's namespace and a malformed number end the reading.
  for (const char* bad : {"<x><SOAP-ENV:Body/></x>", "<x><mPortNumber>5x</mPortNumber></x>"}) {
    SoapFragment fragment;
    GQXWgSoapGetPossibleListenLocations back;
    // Only failure is required, not a certain code. An unknown element without a prefix is skipped
    // in the rows above, whereas the envelope's Body is not, and a bad number in one member fails
    // the whole record.
    EXPECT_NE(SOAP_OK, fragment.Read(bad, [&](soap* s) {
      return soap_in_GQXWgSoapGetPossibleListenLocations(s, "x", &back, "") != nullptr;
    })) << bad;
  }
}

// A derived record writes its xsi:type even when the caller passes an empty type, as a member, as
// a list item or as the root. Readers that know only the base need it to pick the right class.
TEST(SoapRecordsTest, DerivedRecordsAnnounceTheirTypeWhereverTheyStand) {
  SoapFragment fragment;
  GQXCgSoapDataExtendedDictEntry entry;
  entry.mKey = "id";
  FillDataExtended(entry.mValue);
  const std::string dictXml =
      fragment.Write([&](soap* s) { return soap_out_GQXCgSoapDataExtendedDictEntry(s, "x", -1, &entry, ""); });
  // The closing bracket in the search text makes sure that the type is the only attribute on the
  // element.
  EXPECT_NE(std::string::npos, dictXml.find(std::string("<mValue ") + kExtendedType + ">")) << dictXml;

  // Two default records are enough, since only the tags around the items are examined.
  const std::vector<GQXCgSoapDataExtended> list(2);
  const std::string listXml = fragment.Write(
      [&](soap* s) { return soap_out_std__vectorTemplateOfGQXCgSoapDataExtended(s, "inHotfolders", -1, &list, ""); });
  // Position 0 means the output starts with the first item, so the list has no enclosing element.
  EXPECT_EQ(0u, listXml.find(std::string("<inHotfolders ") + kExtendedType + ">")) << listXml;
  // The end tag directly followed by the next start tag proves that the second item carries the
  // type too, and not just the first.
  EXPECT_NE(std::string::npos, listXml.find(std::string("</inHotfolders><inHotfolders ") + kExtendedType + ">"));

  GQXCgSoapPreferences prefs;
  FillPreferences(prefs);
  const std::string prefsXml =
      fragment.Write([&](soap* s) { return soap_out_GQXCgSoapPreferences(s, "inPrefs", -1, &prefs, ""); });
  // The caller passed no type here either, and the first child is an inherited member,
  // mUserInfoName, ahead of the record's own.
  EXPECT_EQ(0u, prefsXml.find("<inPrefs xsi:type=\"GQXCgSoapPreferences\"><mUserInfoName>Name</mUserInfoName>"))
      << prefsXml;
  // Including the neighbours in the search text fixes the place of the list as well as the order
  // of its three items.
  EXPECT_NE(std::string::npos,
            prefsXml.find("</mHistoryDeleteDaysValue><mFontFolders>/a</mFontFolders><mFontFolders>/b</mFontFolders>"
                          "<mFontFolders>/c</mFontFolders><mCMSettings>"));

  // The base classes carry a type only when the caller passes one.
  const GQXCgSoapDataBasic basic;
  // An empty type leaves the start tag bare, so the first child follows "<x>" at once.
  EXPECT_EQ(0u, fragment.Write([&](soap* s) { return soap_out_GQXCgSoapDataBasic(s, "x", -1, &basic, ""); })
                    .find("<x><mVouchedPDFSettings>"));

  GQXCgSoapDataExtendedDictEntry back;
  // Reads the XML with the type attribute back into a member the entry already holds.
  ASSERT_EQ(SOAP_OK, fragment.Read(dictXml, [&](soap* s) {
    return soap_in_GQXCgSoapDataExtendedDictEntry(s, "x", &back, "") != nullptr;
  }));
  // mName belongs to the derived record and mSessionComment to its base, so both halves of the
  // value must have been read.
  EXPECT_EQ("Hot folder", back.mValue.mName);
  EXPECT_EQ("comment", back.mValue.mSessionComment);
  // Stops the test before the first item is accessed if the list came back empty.
  ASSERT_EQ(1u, back.mValue.mErrorStringIDs.size());
  EXPECT_EQ(40700018, back.mValue.mErrorStringIDs[0].mStringID);
}

// Covers the two ways of reading through a base record's reader. When the reader allocates,
// xsi:type selects the class; when the caller supplies the record, its class is already fixed and
// the added members have nowhere to go.
TEST(SoapRecordsTest, ReaderOfABaseRecordTakesTheDerivedOneWhenItAllocates) {
  SoapFragment fragment;
  GQXCgSoapDataExtended extended;
  FillDataExtended(extended);
  const std::string xml =
      fragment.Write([&](soap* s) { return soap_out_GQXCgSoapDataExtended(s, "x", -1, &extended, ""); });

  // The reader returns a base pointer, so the cast succeeds only if the object it created really
  // is the derived one. This relies on the records having a virtual function.
  const auto* derived = dynamic_cast<GQXCgSoapDataExtended*>(
      ReadAllocated(fragment, xml, soap_in_GQXCgSoapDataBasic, "GQXCgSoapDataBasic"));
  ASSERT_NE(nullptr, derived);
  EXPECT_EQ("Hot folder", derived->mName);
  EXPECT_EQ("comment", derived->mSessionComment);

  std::string untyped = xml;
  // Removes the attribute together with the space before it, hence one position earlier and one
  // character more; the start tag becomes a plain "<x>".
  untyped.erase(untyped.find(kExtendedType) - 1, std::string(kExtendedType).size() + 1);
  const GQXCgSoapDataBasic* basic = ReadAllocated(fragment, untyped, soap_in_GQXCgSoapDataBasic, "GQXCgSoapDataBasic");
  ASSERT_NE(nullptr, basic);
  // The derived members are still in the XML, but without the attribute the reader has nothing to
  // choose by and creates the base record, skipping the names it does not know.
  EXPECT_EQ(nullptr, dynamic_cast<const GQXCgSoapDataExtended*>(basic));

  // Read into a record the caller holds (a job's "mProcessData"), only the base members count.
  GQXCgSoapJobInfo job;
  const std::string jobXml =
      "<x><mProcessData " + std::string(kExtendedType) + xml.substr(xml.find('>')) + "<mJobID>3</mJobID></x>";
  ASSERT_EQ(SOAP_OK,
            fragment.Read(jobXml, [&](soap* s) { return soap_in_GQXCgSoapJobInfo(s, "x", &job, "") != nullptr; }));
  // A base member written by FillDataBasic arrives although the element is marked with the derived
  // type.
  EXPECT_EQ("comment", job.mProcessData.mSessionComment);
  EXPECT_EQ(3, static_cast<int>(job.mProcessData.mReportOutputFormat));
  // mJobID stands after the nested record, so its value shows that the members the base does not
  // have were passed over and reading went on behind them.
  EXPECT_EQ(3u, job.mJobID);

  GQXCgSoapPreferences prefs;
  FillPreferences(prefs);
  const std::string prefsXml =
      fragment.Write([&](soap* s) { return soap_out_GQXCgSoapPreferences(s, "x", -1, &prefs, ""); });
  // The same selection for the other base and derived pair: the reader for user information is
  // asked, and the type attribute makes it create preferences.
  const auto* allocatedPrefs = dynamic_cast<GQXCgSoapPreferences*>(
      ReadAllocated(fragment, prefsXml, soap_in_GQXCgSoapUserInformation, "GQXCgSoapUserInformation"));
  ASSERT_NE(nullptr, allocatedPrefs);
  // Both checks use members that only the derived record has; they come from FillPreferences.
  EXPECT_EQ(3u, allocatedPrefs->mFontFolders.size());
  EXPECT_EQ(25, allocatedPrefs->mSmtpSettings.mSmtpServerPort);
}

TEST(SoapRecordsTest, ListsWriteOneElementPerItemAndNothingWhenEmpty) {
  SoapFragment fragment;
  GQXCgSoapFileUpdates updates;
  updates.mUID = "hf";
  // Neither of the two empty lists leaves an element, so a reader cannot tell an empty list from a
  // missing one.
  EXPECT_EQ("<x><mUID>hf</mUID></x>",
            fragment.Write([&](soap* s) { return soap_out_GQXCgSoapFileUpdates(s, "x", -1, &updates, ""); }));

  // Folder type 15 names no folder: its empty entry keeps the later entries in place.
  GQXCgSoapHotFolderStatus status;
  // Fills 21 entries in which the position is the folder type, so a lost entry would move all
  // later ones down by one.
  for (int type = 0; type <= 20; ++type) status.mHotFolders.push_back(type == 15 ? "" : "/f" + std::to_string(type));
  const std::string xml =
      fragment.Write([&](soap* s) { return soap_out_GQXCgSoapHotFolderStatus(s, "x", -1, &status, ""); });
  // An empty item is written as an empty element and not left out. An empty list and a list
  // holding an empty string therefore look different on the wire.
  EXPECT_NE(std::string::npos,
            xml.find("<mHotFolders>/f14</mHotFolders><mHotFolders/><mHotFolders>/f16</mHotFolders>"));
  GQXCgSoapHotFolderStatus back;
  ASSERT_EQ(SOAP_OK, fragment.Read(
                         xml, [&](soap* s) { return soap_in_GQXCgSoapHotFolderStatus(s, "x", &back, "") != nullptr; }));
  // Compares the whole vector, so both the number of entries and the place of the empty one must
  // survive the reading.
  EXPECT_EQ(status.mHotFolders, back.mHotFolders);

  // A default record, so its three lists are empty.
  GQXCgSoapLogHistory history;
  const std::vector<std::string> names =
      ChildNames(fragment.Write([&](soap* s) { return soap_out_GQXCgSoapLogHistory(s, "x", -1, &history, ""); }));
  // With the lists absent, mNrCriticalFailures moves up to directly after mPreflightStatus:
  // indices 0 to 8 run from mDatetime to mPreflightStatus, and 9 is the next member written. Using
  // at makes a shorter result throw instead of reading past the end.
  EXPECT_EQ("mNrCriticalFailures", names.at(9));
  EXPECT_EQ("mPreflightStatus", names.at(8));
}
