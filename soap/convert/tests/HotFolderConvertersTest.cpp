// Hot folder definitions between the wire and the data classes: every member survives the round
// trip, enumerations outside their range arrive as fallbacks, and the follow rules of a definition
// never overwrite what the wire holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GQXCSoapH.h"
#include "WireXml.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCColorManagementObject.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "testing/QXCTestSupport.h"

using namespace GQXCSoap;
using Basic = GQXCDataBasic;
using Extended = GQXCDataExtended;
using Wire = GQXCgSoapDataExtended;

namespace {

class HotFolderConvertersTest : public testing::Test {
 protected:
  // Runs once, before the first test of the suite. The transport member below is built anew for
  // each test, because gtest creates a fresh fixture object every time.
  static void SetUpTestSuite() { qxctest::UseEnglishTexts(); }
  qxctest::ScopedTransport mLogger;
};

// The twenty output folders with the folder type by which the data class names them.
struct FolderRow {
  // A pointer to a member declared in a base has the base's type, even when it is written with
  // Wire. It can still be applied to a Wire object.
  std::string GQXCgSoapDataBasic::*wire;
  int32_t type;
  // Declared for the derived record: a pointer to a base member converts to this type implicitly,
  // while the opposite direction would need a cast.
  bool Wire::*relative;
};

// Six outcomes with log, output and original folder make eighteen rows, and the non-PDF outcome
// adds two, as it has no output folder. Filled numbers the paths by row, so the order decides that
// the success log gets "/hot/out/0" and the warning log "/hot/out/15".
const FolderRow kFolders[] = {
    {&Wire::mSuccessLogFolderPath, Basic::kSuccessLog, &Wire::mIsRelativeSuccessLogFolderPath},
    {&Wire::mSuccessOutputFolderPath, Basic::kSuccessOutput, &Wire::mIsRelativeSuccessOutputFolderPath},
    {&Wire::mSuccessOriginalFolderPath, Basic::kSuccessOriginal, &Wire::mIsRelativeSuccessOriginalFolderPath},
    {&Wire::mErrorLogFolderPath, Basic::kErrorLog, &Wire::mIsRelativeErrorLogFolderPath},
    {&Wire::mErrorOutputFolderPath, Basic::kErrorOutput, &Wire::mIsRelativeErrorOutputFolderPath},
    {&Wire::mErrorOriginalFolderPath, Basic::kErrorOriginal, &Wire::mIsRelativeErrorOriginalFolderPath},
    {&Wire::mFailureLogFolderPath, Basic::kFailureLog, &Wire::mIsRelativeFailureLogFolderPath},
    {&Wire::mFailureOutputFolderPath, Basic::kFailureOutput, &Wire::mIsRelativeFailureOutputFolderPath},
    {&Wire::mFailureOriginalFolderPath, Basic::kFailureOriginal, &Wire::mIsRelativeFailureOriginalFolderPath},
    {&Wire::mNonCritFailureLogFolderPath, Basic::kNonCritFailureLog, &Wire::mIsRelativeNonCritFailureLogFolderPath},
    {&Wire::mNonCritFailureOutputFolderPath, Basic::kNonCritFailureOutput,
     &Wire::mIsRelativeNonCritFailureOutputFolderPath},
    {&Wire::mNonCritFailureOriginalFolderPath, Basic::kNonCritFailureOriginal,
     &Wire::mIsRelativeNonCritFailureOriginalFolderPath},
    {&Wire::mFixLogFolderPath, Basic::kFixLog, &Wire::mIsRelativeFixLogFolderPath},
    {&Wire::mFixOutputFolderPath, Basic::kFixOutput, &Wire::mIsRelativeFixOutputFolderPath},
    {&Wire::mFixOriginalFolderPath, Basic::kFixOriginal, &Wire::mIsRelativeFixOriginalFolderPath},
    {&Wire::mWarningLogFolderPath, Basic::kWarningLog, &Wire::mIsRelativeWarningLogFolderPath},
    {&Wire::mWarningOutputFolderPath, Basic::kWarningOutput, &Wire::mIsRelativeWarningOutputFolderPath},
    {&Wire::mWarningOriginalFolderPath, Basic::kWarningOriginal, &Wire::mIsRelativeWarningOriginalFolderPath},
    {&Wire::mNonPDFLogFolderPath, Basic::kNonPDFLog, &Wire::mIsRelativeNonPDFLogFolderPath},
    {&Wire::mNonPDFOriginalFolderPath, Basic::kNonPDFOriginal, &Wire::mIsRelativeNonPDFOriginalFolderPath},
};

// Builds each path from tag and role, such as "/icc/img-src-gray.icc", so that no two profiles of
// an object are equal and a mix-up between image and other data shows as well.
void FillColour(GQXCgSoapColorManagementObject& o, const std::string& tag, bool flip) {
  o.mEnabled = !flip;
  o.mSourceGray = "/icc/" + tag + "-src-gray.icc";
  o.mSourceRGB = "/icc/" + tag + "-src-rgb.icc";
  o.mSourceCMYK = "/icc/" + tag + "-src-cmyk.icc";
  o.mSourceLab = "/icc/" + tag + "-src-lab.icc";
  o.mOverrideSource = flip;
  // With flip set, the record claims equal profiles while its targets differ. It survives a round
  // trip only if the received targets are stored after the flag has taken effect.
  o.mSameAsSource = flip;  // the targets still differ from the sources
  o.mTargetGray = "/icc/" + tag + "-dst-gray.icc";
  o.mTargetRGB = "/icc/" + tag + "-dst-rgb.icc";
  o.mTargetCMYK = "/icc/" + tag + "-dst-cmyk.icc";
  o.mTargetLab = "/icc/" + tag + "-dst-lab.icc";
  o.mOverrideTarget = !flip;
  // The two values of flip choose different enumerators here and for the engine, so a converter
  // that fell back to a fixed value would fail in one of the two runs.
  o.mRenderingIntent = flip ? eGQXCColorManagementObject_RenderingIntent_Saturation
                            : eGQXCColorManagementObject_RenderingIntent_Perceptual;
  o.mEngineType = flip ? eGCColorManipulationEnums_EngineType_LittleCMSEngine
                       : eGCColorManipulationEnums_EngineType_DefaultEngine;
}

// Gives a message one argument of each wire type, in type order, with the value in the field that
// type uses. The text "e1" also goes into the path, as "/hot/in/e1", so messages with different
// texts differ in two places.
GQXCgSoapDataString Message(int id, const std::string& text) {
  GQXCgSoapDataString m;
  m.mStringID = id;
  m.mData.resize(4);
  m.mData[0].mType = eGQXCgSoapDataWrapper_StringID;
  m.mData[0].mInt = 40700018;
  m.mData[1].mType = eGQXCgSoapDataWrapper_Int32;
  m.mData[1].mInt = -7;
  m.mData[2].mType = eGQXCgSoapDataWrapper_String;
  m.mData[2].mString = text;
  m.mData[3].mType = eGQXCgSoapDataWrapper_PathName;
  m.mData[3].mString = "/hot/in/" + text;
  return m;
}

// A definition in which every member differs from the others and, for one of the two values of
// flip, from what a new definition holds. Custom folder behaviours, so that no folder follows.
Wire Filled(bool flip) {
  Wire w;
  w.mVouchedPDFSettings = flip ? eGQXCEnums_VouchedPDFSettings_MakeDocumentUnvouched
                               : eGQXCEnums_VouchedPDFSettings_KeepDocumentStatusUnchanged;
  w.mChangePdfProfileToHotFolderPdfProfile = flip;
  w.mAllowRollbackToPreviousSession = !flip;
  // Non-ASCII text checks the UTF-8 conversion. The flag is appended as a digit, so the two runs
  // send different comments ending in 0 and 1.
  w.mSessionComment = "Sitzung \xC3\xBC" + std::to_string(flip);
  // With separate settings for images and other objects, both colour records below have a meaning
  // of their own and must be kept apart.
  w.mCMSettings.mObjectType = eGQXCColorManagementSettings_ObjectType_ImageOtherObjects;
  FillColour(w.mCMSettings.mImageData, "img", flip);
  // The other data gets the opposite flip, so its flags, intent and engine differ from those of
  // the image data within the same definition.
  FillColour(w.mCMSettings.mOtherData, "oth", !flip);
  w.mDocumentIsSuccessfullyProcessed = !flip;
  w.mDocumentGeneratedWarning = flip;
  w.mDocumentGeneratedError = !flip;
  w.mDocumentGeneratedCritFail = flip;
  w.mDocumentGeneratedNonCritFail = !flip;
  w.mDocumentGeneratedFixes = flip;
  w.mDocumentWasNonPDF = !flip;
  w.mEmailConfig.mSubject = "Subject %Hot Folder Name%";
  w.mEmailConfig.mMessage = "Message";
  w.mEmailConfig.mAttachPdfFile = flip;
  w.mEmailConfig.mAttachPreflightReport = !flip;
  w.mEmailConfig.mDoNotAttachIfSize = flip;
  // One run sends 0 as the size limit, so a converter that treated 0 as missing would be noticed.
  w.mEmailConfig.mMaxAttachSizeKB = flip ? 0 : 1234;
  w.mNotificationEmailName = "Ops";
  w.mNotificationEmailAddress = "ops@example.com";
  int index = 0;
  for (const FolderRow& row : kFolders) {
    w.*row.wire = "/hot/out/" + std::to_string(index);
    // Without flip the even rows are relative, with flip the odd ones. Neighbouring folders
    // therefore differ in every run, and each flag is sent once as true and once as false.
    w.*row.relative = (index % 2 == 0) != flip;
    ++index;
  }
  // Lists with several different entries show a lost entry as well as a changed order.
  w.mFontFolderPaths = {"/fonts/a", "/fonts/b"};
  w.mPdfProfile = "/profiles/x.kfp";
  w.mActionLists = {"/actions/1.kfp", "/actions/2.kfp", "/actions/3.kfp"};
  // The report formats form a bit set, so 3 stands for a combination and 2 for a single bit.
  w.mReportOutputFormat = static_cast<GQXCEnums_ReportOutputFormat>(flip ? 3 : 2);
  w.mPdfReportLayoutPath = "/layouts/report.xml";
  w.mLanguage = "deDE";
  w.mMeasurementUnit = flip ? eGUnitSupport_Unit_Points : eGUnitSupport_Unit_Inches;
  w.mNamingConventions.mOriginal = "orig-%Current Document Name%";
  w.mNamingConventions.mProcessed = "proc";
  w.mNamingConventions.mNonPDF = "nonpdf";
  w.mNamingConventions.mReportPDF = "rep-pdf";
  w.mNamingConventions.mReportXML = "rep-xml";
  w.mNamingConventions.mSubFolderHandling = flip ? eGQXCNamingConventions_SubFolderHandling_FlattenFolderStructure
                                                 : eGQXCNamingConventions_SubFolderHandling_NoSubFolders;
  // The two history states are opposites in both runs, so swapping them would be noticed.
  w.mHistoryLogging = flip ? eGQXCTriState_On : eGQXCTriState_Off;
  w.mHistoryLoggingDetailed = flip ? eGQXCTriState_Off : eGQXCTriState_On;
  w.mOptimisation = flip ? eGQXCEnums_OptimiseSettings_OptimiseForWeb : eGQXCEnums_OptimiseSettings_DontOptimise;

  w.mOverrideGeneralColorSettings = !flip;
  w.mBaseFolderPath = "/hot";
  // A bare name, sent as relative in one run and as absolute in the other. It must come back as
  // "in" both times, without the base folder being joined to it.
  w.mInputFolderPath = "in";
  w.mIsRelativeInputFolderPath = !flip;
  w.mWarningFixFoldersBehavior = eGQXCDataExtended_WarningFixUseCustom;
  w.mErrorFoldersBehavior = eGQXCDataExtended_ErrorUseCustom;
  w.mName = "Folder \xE2\x82\xAC";
  w.mDescription = "Description";
  w.mActive = !flip;
  w.mPriority = flip ? eGQXCDataExtended_PriorityLow : eGQXCDataExtended_PriorityHigh;
  w.mRemoveEmptyFolders = flip;
  w.mNrOfPendingFiles = 17;
  // Status and processing state are separate enumerations on the wire, so each gets a value of its
  // own.
  w.mStatus = flip ? eGQXCDataExtended_StateWarning : eGQXCDataExtended_StatePending;
  w.mProcessingState = flip ? eGQXCDataExtended_ProcessingStateEditing : eGQXCDataExtended_ProcessingStateIdle;
  // Two errors but one warning, all with different ids, so that exchanged lists would differ in
  // length and in content.
  w.mErrorStringIDs = {Message(40700036, "e1"), Message(40700037, "e2")};
  w.mWarningStringIDs = {Message(40700038, "w1")};
  return w;
}

// Gives the internal form of a path as UTF-8, which is the form the wire fields hold, so both
// sides can be compared as strings.
std::string Text(const GPathName& path) { return Utf8(path.GetInternalString()); }

// Sends a filled definition to the data class and back, once for each value of flip. Flags and
// enumerations that depend on flip are thereby tried with two values, which a default left in
// place could match in only one run.
TEST_F(HotFolderConvertersTest, EveryMemberOfADefinitionSurvivesTheRoundTrip) {
  for (bool flip : {false, true}) {
    // Adds the value of flip to any failure message in this scope, since both runs share the same
    // lines.
    SCOPED_TRACE(flip);
    const Wire sent = Filled(flip);
    Extended data;
    SoapToDataExtended(sent, data);
    Wire back;
    DataExtendedToSoap(data, back);
    // Comparing the serialized records covers the members the serializer writes with one check,
    // and a failure shows the differing text.
    EXPECT_EQ(XML(GQXCgSoapDataExtended, sent), XML(GQXCgSoapDataExtended, back));

    // The data class holds each value under its own name, not merely something that converts back.
    for (const FolderRow& row : kFolders) {
      // The round trip alone would also succeed if two folders were swapped on the way in and
      // swapped back on the way out. Asking the data class by folder type rules that out.
      EXPECT_EQ(sent.*row.wire, Text(data.GetFolderPath(row.type))) << row.type;
      EXPECT_EQ(sent.*row.relative, data.IsFolderPathRelative(row.type)) << row.type;
    }
    EXPECT_EQ("in", Text(data.GetInputFolderPath()));
    EXPECT_EQ("Folder \xE2\x82\xAC", Utf8(data.GetName()));
    // Compared with the data class's own constants, which ties the numbers of the wire enumeration
    // to them instead of merely bringing the same number back.
    EXPECT_EQ(flip ? Extended::kPriorityLow : Extended::kPriorityHigh, data.GetPriority());
    EXPECT_EQ(flip ? Basic::kOptimiseForWeb : Basic::kDontOptimise, data.GetOptimisation());
    EXPECT_EQ(flip ? GQXCNamingConventions::kFlattenFolderStructure : GQXCNamingConventions::kNoSubFolders,
              data.GetSubFolderHandling());
    EXPECT_EQ("rep-pdf", Utf8(data.GetNamingConventions().GetNamingConvention(GQXCNamingConventions::kReportPDF)));
    EXPECT_EQ(flip ? 0 : 1234, data.GetEmailConfig().GetMaxAttachSizeKB());
    EXPECT_EQ(3, data.GetActionLists().Count());
    // The second error was built by Message with four arguments, one of each wire type.
    EXPECT_EQ(4, data.GetErrorStringIDs()[1].GetArgumentCount());
    EXPECT_EQ(40700038, data.GetWarningStringIDs()[0].GetStringID());
    const GQXCColorManagementSettings& colour = data.GetColorManagementSettings();
    EXPECT_EQ(GQXCColorManagementSettings::kImageOtherObjects, colour.GetObjectType());
    EXPECT_EQ(flip ? GQXCColorManagementObject::kSaturation : GQXCColorManagementObject::kPerceptual,
              colour.GetImageData().mRenderingIntent);
    EXPECT_EQ(flip ? GQXCColorManagementObject::kLittleCMSEngine : GQXCColorManagementObject::kDefaultEngine,
              colour.GetImageData().mEngineType);
    // Taken from the other data and the last target, to show that this record was not filled from
    // the image data.
    EXPECT_EQ("/icc/oth-dst-lab.icc", Text(colour.GetOtherData().mTargetLab));
  }
}

TEST_F(HotFolderConvertersTest, EnumerationsOutsideTheirRangeArriveAsFallbacks) {
  // A marker that is neither one of the fallbacks nor one of the values sent, so it can stand for
  // "expect the value itself".
  constexpr int32_t kKept = -99999;  // the report formats are a bit set: every value is kept
  struct Row {
    const char* member;
    std::function<void(Wire&, int)> put;
    std::function<int32_t(const Extended&)> get;
    int32_t fallback;
  };
  // Each row writes a raw number into one wire member and reads the same setting back through the
  // data class, so a new enumeration needs one more row and no new test code. The member name
  // appears in failure messages.
  const Row rows[] = {
      {"mVouchedPDFSettings", [](Wire& w, int v) { w.mVouchedPDFSettings = GQXCEnums_VouchedPDFSettings(v); },
       [](const Extended& d) { return d.GetVouchedPDFSettings(); }, Basic::kKeepDocumentStatusUnchanged},
      {"mReportOutputFormat", [](Wire& w, int v) { w.mReportOutputFormat = GQXCEnums_ReportOutputFormat(v); },
       [](const Extended& d) { return d.GetReportOutputFormat(); }, kKept},
      {"mMeasurementUnit", [](Wire& w, int v) { w.mMeasurementUnit = GUnitSupport_Unit(v); },
       [](const Extended& d) { return d.GetMeasurementUnit(); }, 4},
      {"mSubFolderHandling",
       [](Wire& w, int v) { w.mNamingConventions.mSubFolderHandling = GQXCNamingConventions_SubFolderHandling(v); },
       [](const Extended& d) { return d.GetSubFolderHandling(); }, GQXCNamingConventions::kNoSubFolders},
      {"mHistoryLogging", [](Wire& w, int v) { w.mHistoryLogging = GQXCTriState(v); },
       [](const Extended& d) { return d.GetHistoryLogging(); }, 1},
      {"mHistoryLoggingDetailed", [](Wire& w, int v) { w.mHistoryLoggingDetailed = GQXCTriState(v); },
       [](const Extended& d) { return d.GetHistoryLoggingDetailed(); }, 1},
      {"mOptimisation", [](Wire& w, int v) { w.mOptimisation = GQXCEnums_OptimiseSettings(v); },
       [](const Extended& d) { return d.GetOptimisation(); }, Basic::kOptimiseSize},
      {"mObjectType",
       [](Wire& w, int v) { w.mCMSettings.mObjectType = GQXCColorManagementSettings_ObjectType(v); },
       [](const Extended& d) { return d.GetColorManagementObjectType(); }, GQXCColorManagementSettings::kAllObjectsSame},
      {"mRenderingIntent",
       [](Wire& w, int v) {
         w.mCMSettings.mImageData.mRenderingIntent = GQXCColorManagementObject_RenderingIntent(v);
         w.mCMSettings.mOtherData.mRenderingIntent = GQXCColorManagementObject_RenderingIntent(v);
       },
       [](const Extended& d) { return d.GetColorManagementSettings().GetImageData().mRenderingIntent; },
       GQXCColorManagementObject::kObjectDefined},
      {"mEngineType",
       [](Wire& w, int v) {
         w.mCMSettings.mImageData.mEngineType = GCColorManipulationEnums_EngineType(v);
         w.mCMSettings.mOtherData.mEngineType = GCColorManipulationEnums_EngineType(v);
       },
       [](const Extended& d) { return d.GetColorManagementSettings().GetImageData().mEngineType; },
       GQXCColorManagementObject::kPlatformEngine},
      {"mWarningFixFoldersBehavior",
       [](Wire& w, int v) { w.mWarningFixFoldersBehavior = GQXCDataExtended_WarningFixFoldersBehavior(v); },
       [](const Extended& d) { return d.GetWarningFixFoldersBehavior(); }, Extended::kWarningFixUseSuccess},
      {"mErrorFoldersBehavior",
       [](Wire& w, int v) { w.mErrorFoldersBehavior = GQXCDataExtended_ErrorFoldersBehavior(v); },
       [](const Extended& d) { return d.GetErrorFoldersBehavior(); }, Extended::kErrorIsTemplate},
      {"mPriority", [](Wire& w, int v) { w.mPriority = GQXCDataExtended_Priority(v); },
       [](const Extended& d) { return d.GetPriority(); }, Extended::kPriorityNormal},
      {"mStatus", [](Wire& w, int v) { w.mStatus = GQXCDataExtended_Status(v); },
       [](const Extended& d) { return d.GetStatus(); }, Extended::kStateUnknown},
      {"mProcessingState", [](Wire& w, int v) { w.mProcessingState = GQXCDataExtended_ProcessingState(v); },
       [](const Extended& d) { return d.GetProcessingState(); }, Extended::kProcessingStateIdle},
  };
  // The object type falls back to "all objects the same", so both colour records get each value.
  for (int value : {99, 7}) {
    Wire w = Filled(false);
    // All members get the bad number in the same record, on top of an otherwise valid definition,
    // so one fallback is also shown not to disturb another.
    for (const Row& row : rows) row.put(w, value);
    Extended data;
    SoapToDataExtended(w, data);
    for (const Row& row : rows) {
      // For mReportOutputFormat the marker turns the expectation into the value itself, first 99
      // and then 7. The other rows expect their fixed fallback both times.
      EXPECT_EQ(row.fallback == kKept ? value : row.fallback, row.get(data))
          << row.member << " " << value;
    }
  }
}

// Starts with bad numbers in the data class, as opposed to bad wire values. Only the result after
// both conversions is checked, so it is left open which step applies a fallback.
TEST_F(HotFolderConvertersTest, DataValuesOutsideTheirRangeComeBackAsFallbacks) {
  Extended data;
  data.SetPriority(77);
  data.SetMeasurementUnit(-3);
  data.SetStatus(12);
  data.SetVouchedPDFSettings(5);
  // Intent and engine are set for the image data only and are read back for the same object kind
  // below.
  data.SetColorManagementRenderingIntent(5, GQXCColorManagementSettings::kImageData);
  data.SetColorManagementEngineType(42, GQXCColorManagementSettings::kImageData);
  Wire w;
  DataExtendedToSoap(data, w);
  Extended back;
  SoapToDataExtended(w, back);
  EXPECT_EQ(Extended::kPriorityNormal, back.GetPriority());
  EXPECT_EQ(4, back.GetMeasurementUnit());  // millimetres
  EXPECT_EQ(Extended::kStateUnknown, back.GetStatus());
  EXPECT_EQ(Basic::kKeepDocumentStatusUnchanged, back.GetVouchedPDFSettings());
  EXPECT_EQ(GQXCColorManagementObject::kObjectDefined,
            back.GetColorManagementRenderingIntent(GQXCColorManagementSettings::kImageData));
  EXPECT_EQ(GQXCColorManagementObject::kPlatformEngine,
            back.GetColorManagementEngineType(GQXCColorManagementSettings::kImageData));
}

TEST_F(HotFolderConvertersTest, EmptyTextsClearWhatTheWireRecordHeld) {
  // The record starts filled, so a converter that skipped empty values would leave old contents
  // behind and be noticed.
  Wire w = Filled(false);
  Extended empty;
  // Emptied explicitly, so that the check of this field does not depend on which naming convention
  // a new definition starts with.
  empty.SetNamingConvention(GQXCNamingConventions::kNonPDF, GString());
  DataExtendedToSoap(empty, w);
  // The pointers pick texts and paths from several levels: the definition itself, the mail
  // settings, the naming conventions and a profile inside the colour settings.
  for (const std::string* text : {&w.mSessionComment, &w.mName, &w.mDescription, &w.mNotificationEmailAddress,
                                  &w.mEmailConfig.mSubject, &w.mPdfProfile, &w.mBaseFolderPath,
                                  &w.mSuccessLogFolderPath, &w.mCMSettings.mOtherData.mTargetCMYK,
                                  &w.mNamingConventions.mNonPDF}) {
    EXPECT_EQ("", *text);
  }
  // Lists have to be emptied as well. Filled had put two font folders and two errors into the
  // record.
  EXPECT_TRUE(w.mFontFolderPaths.empty());
  EXPECT_TRUE(w.mErrorStringIDs.empty());
}

TEST_F(HotFolderConvertersTest, PathsTravelInTheirInternalFormWithSlashes) {
  Extended data;
  // Double slash, dot component and trailing slash give the path class something to normalize.
  data.SetInputFolderPath(GPathName("/hot//in/./sub/"));
  data.SetPdfProfile(GPathName(GString("/profiles/a b.kfp")));
  Wire w;
  DataExtendedToSoap(data, w);
  // The expected text is taken from the path object, so the test asks for the internal form
  // without fixing how a double slash is written in it.
  EXPECT_EQ(Text(data.GetInputFolderPath()), w.mInputFolderPath);
  EXPECT_EQ(std::string::npos, w.mInputFolderPath.find('\\'));
  // The blank must arrive as it is, without being escaped or cut off.
  EXPECT_EQ("/profiles/a b.kfp", w.mPdfProfile);

  // Replaces the sent path by one with a double slash, to check the receiving side. It must equal
  // a path built directly from the same text, so both ways of creating a path have to agree.
  w.mInputFolderPath = "/hot//in/sub";
  Extended back;
  SoapToDataExtended(w, back);
  EXPECT_EQ(Text(GPathName("/hot//in/sub")), Text(back.GetInputFolderPath()));
}

// A received custom folder set keeps its own warning, fix and failure folders, although the
// target followed the leading folders until the behaviours arrived; a received "follow" set makes
// the followers equal to the leaders.
TEST_F(HotFolderConvertersTest, FollowRulesNeverOverwriteReceivedFolders) {
  Extended following;  // new definitions follow the success and error folders
  Wire custom = Filled(false);
  SoapToDataExtended(custom, following);
  // Filled gives the warning log "/hot/out/15" and the success log "/hot/out/0". If the follow
  // rule were still active when the folders are stored, the second value could replace the first.
  EXPECT_EQ(custom.mWarningLogFolderPath, Text(following.GetWarningLogFolderPath()));
  // The same check for the error side: the failure folder must remain "/hot/out/8" and not become
  // the error folder "/hot/out/5".
  EXPECT_EQ(custom.mFailureOriginalFolderPath, Text(following.GetFailureOriginalFolderPath()));
  EXPECT_EQ(custom.mIsRelativeFixOutputFolderPath, following.GetIsRelativeFixOutputFolderPath());

  Wire follow = Filled(false);
  // Only the behaviours change. The record still holds different paths for leaders and followers,
  // so the data class has to resolve the contradiction.
  follow.mWarningFixFoldersBehavior = eGQXCDataExtended_WarningFixUseSuccess;
  follow.mErrorFoldersBehavior = eGQXCDataExtended_ErrorIsTemplate;
  Extended target;
  // The target starts as custom, so if the warning folders follow afterwards, it is because of the
  // received behaviour and not the default of a new definition.
  target.SetWarningFixFoldersBehavior(Extended::kWarningFixUseCustom);
  SoapToDataExtended(follow, target);
  // The warning log takes the success path "/hot/out/0" although "/hot/out/15" was received, and
  // the failure original below takes "/hot/out/5" in place of "/hot/out/8".
  EXPECT_EQ(follow.mSuccessLogFolderPath, Text(target.GetWarningLogFolderPath()));
  EXPECT_EQ(follow.mErrorOriginalFolderPath, Text(target.GetFailureOriginalFolderPath()));
}

// Same-as-source copies the sources into the targets on the way; the wire's targets, set after
// it, are what the object ends with.
TEST_F(HotFolderConvertersTest, ColourObjectEndsWithTheWireTargets) {
  GQXCgSoapColorManagementObject w;
  FillColour(w, "img", false);
  // Filling without flip left this false. Setting it while the targets still have their own "dst"
  // paths creates the conflict that the test is about.
  w.mSameAsSource = true;
  GQXCColorManagementObject data;
  SoapToColorManagementObject(w, data);
  EXPECT_TRUE(data.mSameAsSource);
  // Had the copy from the sources run last, this would read "/icc/img-src-gray.icc".
  EXPECT_EQ("/icc/img-dst-gray.icc", Text(data.mTargetGray));
  EXPECT_EQ("/icc/img-dst-lab.icc", Text(data.mTargetLab));
  GQXCgSoapColorManagementObject back;
  ColorManagementObjectToSoap(data, back);
  // The flag and the differing targets must both go back out, so sending must not derive the
  // targets from the flag.
  EXPECT_EQ(XML(GQXCgSoapColorManagementObject, w), XML(GQXCgSoapColorManagementObject, back));
}

// Calls the converters of the nested records directly, so that a failure here points to one of
// them and not to the definition converter around them.
TEST_F(HotFolderConvertersTest, PartRecordsRoundTripOnTheirOwn) {
  const Wire w = Filled(true);
  GQXCEmailConfig mail;
  SoapToEmailConfig(w.mEmailConfig, mail);
  GQXCgSoapEmailConfig mailBack;
  EmailConfigToSoap(mail, mailBack);
  EXPECT_EQ(XML(GQXCgSoapEmailConfig, w.mEmailConfig), XML(GQXCgSoapEmailConfig, mailBack));

  GQXCNamingConventions names;
  SoapToNamingConventions(w.mNamingConventions, names);
  // Checks two conventions by name between the conversions, because two exchanged ones could
  // otherwise cancel out in the round trip.
  EXPECT_EQ("orig-%Current Document Name%", Utf8(names.GetNamingConvention(GQXCNamingConventions::kOriginal)));
  EXPECT_EQ("rep-xml", Utf8(names.GetNamingConvention(GQXCNamingConventions::kReportXML)));
  GQXCgSoapNamingConventions namesBack;
  NamingConventionsToSoap(names, namesBack);
  EXPECT_EQ(XML(GQXCgSoapNamingConventions, w.mNamingConventions), XML(GQXCgSoapNamingConventions, namesBack));

  GQXCColorManagementSettings colour;
  SoapToColorManagementSettings(w.mCMSettings, colour);
  GQXCgSoapColorManagementSettings colourBack;
  ColorManagementSettingsToSoap(colour, colourBack);
  EXPECT_EQ(XML(GQXCgSoapColorManagementSettings, w.mCMSettings), XML(GQXCgSoapColorManagementSettings, colourBack));

  Basic basic;
  // The extended wire record is passed as its base, so only the basic members are read and the
  // data object needs no extended part.
  SoapToDataBasic(w, basic);
  GQXCgSoapDataBasic basicBack;
  DataBasicToSoap(basic, basicBack);
  const GQXCgSoapDataBasic sentBasic = w;  // the record's own serializer would write the derived one
  EXPECT_EQ(XML(GQXCgSoapDataBasic, sentBasic), XML(GQXCgSoapDataBasic, basicBack));
}

}  // namespace
