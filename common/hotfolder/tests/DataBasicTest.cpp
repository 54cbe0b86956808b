/*
 * Checks the basic hot folder settings through their public methods: defaults, the mapping from
 * folder type to stored path, the handling of bad arguments, colour settings, list editing and
 * copying. The fixture collects log entries, which lets a test demand both the right fallback
 * value and the exact report, or no report at all. The copy test relies on a pair of helpers, one
 * filling an object and one comparing two objects getter by getter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/hotfolder/GQXCDataBasic.h"
#include "common/hotfolder/tests/LoggingFixture.h"

namespace {
constexpr int32_t kImage = GQXCColorManagementSettings::kImageData;
constexpr int32_t kOther = GQXCColorManagementSettings::kOtherData;

using DataBasicTest = LoggingFixture;

// Turns the list into strings, so one comparison covers both content and order, and a failure
// prints readable paths.
std::vector<std::string> Paths(const GTable<GPathName>& list) {
  std::vector<std::string> out;
  for (const GPathName& p : list) out.push_back(Utf8(p.GetInternalString()));
  return out;
}

TEST_F(DataBasicTest, NewObjectHasTheDocumentedDefaults) {
  GQXCDataBasic d;
  EXPECT_EQ(1, d.GetVouchedPDFSettings());
  EXPECT_TRUE(d.GetChangePdfProfileToHotFolderPdfProfile());
  EXPECT_FALSE(d.GetAllowRollbackToPreviousSession());
  EXPECT_EQ(1, d.GetReportOutputFormat());
  EXPECT_EQ(1, d.GetHistoryLogging());
  EXPECT_EQ(1, d.GetHistoryLoggingDetailed());
  EXPECT_EQ(1, d.GetOptimisation());
  EXPECT_EQ(500, d.GetEmailConfig().GetMaxAttachSizeKB());
  for (int t = 0; t <= 20; ++t) {
    // Type 15 names no folder and asking for it writes a log entry, which would break the
    // empty-log check at the end.
    if (t == 15) continue;
    EXPECT_TRUE(d.GetFolderPath(t).IsEmpty()) << t;
  }
  EXPECT_TRUE(Logged().empty());
}

TEST_F(DataBasicTest, FolderTypesSelectTheirStoredFolder) {
  GQXCDataBasic d;
  // Pairs each type with its named setter. Types run in threes as output, log and original, so 3,
  // 4 and 5 are the error folders. In the non-PDF group the output place, 15, has no folder; 16
  // and 17 are its log and original.
  struct Row {
    int type;
    void (GQXCDataBasic::*setter)(const GPathName&);
  } rows[] = {{0, &GQXCDataBasic::SetSuccessOutputFolderPath},
              {1, &GQXCDataBasic::SetSuccessLogFolderPath},
              {2, &GQXCDataBasic::SetSuccessOriginalFolderPath},
              {3, &GQXCDataBasic::SetErrorOutputFolderPath},
              {4, &GQXCDataBasic::SetErrorLogFolderPath},
              {5, &GQXCDataBasic::SetErrorOriginalFolderPath},
              {6, &GQXCDataBasic::SetFailureOutputFolderPath},
              {7, &GQXCDataBasic::SetFailureLogFolderPath},
              {8, &GQXCDataBasic::SetFailureOriginalFolderPath},
              {9, &GQXCDataBasic::SetFixOutputFolderPath},
              {10, &GQXCDataBasic::SetFixLogFolderPath},
              {11, &GQXCDataBasic::SetFixOriginalFolderPath},
              {12, &GQXCDataBasic::SetWarningOutputFolderPath},
              {13, &GQXCDataBasic::SetWarningLogFolderPath},
              {14, &GQXCDataBasic::SetWarningOriginalFolderPath},
              {16, &GQXCDataBasic::SetNonPDFLogFolderPath},
              {17, &GQXCDataBasic::SetNonPDFOriginalFolderPath},
              {18, &GQXCDataBasic::SetNonCritFailureOutputFolderPath},
              {19, &GQXCDataBasic::SetNonCritFailureLogFolderPath},
              {20, &GQXCDataBasic::SetNonCritFailureOriginalFolderPath}};
  // Fills all folders before any is read, so two types sharing one slot would show: the later
  // write would replace the earlier path. The parentheses are needed because a call binds tighter
  // than the .* operator.
  for (const Row& r : rows) (d.*r.setter)(GPathName(("/f/" + std::to_string(r.type)).c_str()));
  for (const Row& r : rows) EXPECT_EQ("/f/" + std::to_string(r.type), Utf8(d.GetFolderPath(r.type).GetInternalString()));
  // The loop above reads by number; these two reads go through the named getters, to show that
  // both routes reach the same member.
  EXPECT_EQ("/f/1", Utf8(d.GetSuccessLogFolderPath().GetInternalString()));
  EXPECT_EQ("/f/18", Utf8(d.GetNonCritFailureOutputFolderPath().GetInternalString()));

  // The opposite direction: written by number, read by name.
  d.SetFolderPath(16, GPathName("/other"));
  EXPECT_EQ("/other", Utf8(d.GetNonPDFLogFolderPath().GetInternalString()));
  EXPECT_TRUE(Logged().empty());
}

TEST_F(DataBasicTest, BadFolderTypeIsReportedWithFallback) {
  GQXCDataBasic d;
  // Gives type 0 a path, so a fallback that returned the first folder instead of an empty path
  // would be noticed.
  d.SetSuccessOutputFolderPath(GPathName("/keep"));
  EXPECT_TRUE(d.GetFolderPath(15).IsEmpty());
  // The input folder's number, which the extended class accepts, is refused by this base class.
  EXPECT_TRUE(d.GetFolderPath(21).IsEmpty());
  d.SetFolderPath(22, GPathName("/x"));
  d.SetFolderPath(-1, GPathName("/x"));
  EXPECT_EQ((std::vector<std::string>{"40700018|GQXCDataBasic::GetFolderPath|inFolder|15",
                                      "40700018|GQXCDataBasic::GetFolderPath|inFolder|21",
                                      "40700018|GQXCDataBasic::SetFolderPath|inFolder|22",
                                      "40700018|GQXCDataBasic::SetFolderPath|inFolder|-1"}),
            Logged());
  // Starts at 1 because type 0 holds /keep. The refused writes of /x must not have landed in
  // another folder.
  for (int t = 1; t <= 20; ++t) {
    if (t == 15) continue;
    EXPECT_TRUE(d.GetFolderPath(t).IsEmpty()) << t;
  }
}

TEST_F(DataBasicTest, ColourGettersCheckTheDataType) {
  GQXCDataBasic d;
  d.SetColorManagementObjectType(GQXCColorManagementSettings::kImageOtherObjects);
  d.SetColorManagementEngineType(3, kOther);
  // These image values differ from the fallbacks expected below (enabled and same-as-source true,
  // target empty), so a getter that answered a bad data type from the image record would fail.
  d.SetColorManagementEnabled(false, kImage);
  d.SetColorManagementSameAsSource(false, kImage);
  d.SetColorManagementTargetGray(GPathName("/g.icc"), kImage);
  EXPECT_EQ(90000, d.GetColorManagementRenderingIntent(7));
  EXPECT_TRUE(d.GetColorManagementEnabled(7));
  EXPECT_TRUE(d.GetColorManagementSameAsSource(7));
  EXPECT_TRUE(d.GetColorManagementTargetGray(7).IsEmpty());
  // The engine type behaves differently: data type 7 gets the value stored for the other data, 3,
  // and the log list below has no entry for this call.
  EXPECT_EQ(3, d.GetColorManagementEngineType(7));
  EXPECT_EQ((std::vector<std::string>{"40700018|GQXCDataBasic::GetColorManagementRenderingIntent|inDataType|7",
                                      "40700018|GQXCDataBasic::GetColorManagementEnabled|inDataType|7",
                                      "40700018|GQXCDataBasic::GetColorManagementSameAsSource|inDataType|7",
                                      "40700018|GQXCDataBasic::GetColorManagementTargetGray|inDataType|7"}),
            Logged());
  EXPECT_FALSE(d.GetColorManagementEnabled(kImage));
  EXPECT_EQ("/g.icc", Utf8(d.GetColorManagementTargetGray(kImage).GetInternalString()));
}

TEST_F(DataBasicTest, WholeColourSettingsAreReproducedRecordByRecord) {
  GQXCColorManagementSettings s;
  s.SetObjectType(GQXCColorManagementSettings::kImageOtherObjects);
  // Same-as-source is turned off for both records before separate targets are set, since with it
  // on the targets follow the sources.
  s.SetSameAsSource(false, kImage);
  s.SetSameAsSource(false, kOther);
  s.SetEnabled(true, kImage);
  s.SetSourceGray(GPathName("/img-src-gray"), kImage);
  s.SetTargetGray(GPathName("/img-dst-gray"), kImage);
  s.SetSourceRGB(GPathName("/oth-src-rgb"), kOther);
  // Both records get a gray target, each with its own path, so mixing up the records cannot go
  // unnoticed.
  s.SetTargetGray(GPathName("/oth-dst-gray"), kOther);
  s.SetRenderingIntent(90003, kOther);
  s.SetEngineType(2, kImage);
  s.SetOverrideTarget(true, kOther);

  GQXCDataBasic d;
  d.SetColorManagementSettings(s);
  EXPECT_EQ(s.GetObjectType(), d.GetColorManagementObjectType());
  // Compares whole records, which also covers values not read one by one here, such as the engine
  // type and the target override.
  EXPECT_TRUE(s.GetImageData() == d.GetColorManagementSettings().GetImageData());
  EXPECT_TRUE(s.GetOtherData() == d.GetColorManagementSettings().GetOtherData());
  EXPECT_EQ("/oth-dst-gray", Utf8(d.GetColorManagementTargetGray(kOther).GetInternalString()));

  // Same-as-source on with a target that differs: the explicit target wins over the follow rule.
  GQXCColorManagementSettings same;
  same.SetObjectType(GQXCColorManagementSettings::kImageOtherObjects);
  same.SetSameAsSource(false, kImage);
  same.SetSourceRGB(GPathName("/src"), kImage);
  same.SetTargetRGB(GPathName("/dst"), kImage);
  // Written straight into the record, not through the setter, so the flag is on while source /src
  // and target /dst still differ.
  same.GetImageData().mSameAsSource = true;
  d.SetColorManagementSettings(same);
  EXPECT_EQ("/src", Utf8(d.GetColorManagementSourceRGB(kImage).GetInternalString()));
  EXPECT_EQ("/dst", Utf8(d.GetColorManagementTargetRGB(kImage).GetInternalString()));
}

TEST_F(DataBasicTest, ListAndBitOperations) {
  GQXCDataBasic d;
  d.AddActionList(GPathName("/A"));
  d.AddActionList(GPathName("/B"));
  d.AddActionList(GPathName("/C"));
  // The second index is the place the entry has after the move: A taken from 0 ends at 2, giving
  // B, C, A. Inserting before the old entry 2 would give B, A, C instead.
  d.MoveActionList(0, 2);
  EXPECT_EQ((std::vector<std::string>{"/B", "/C", "/A"}), Paths(d.GetActionLists()));
  d.MoveActionList(2, 0);
  EXPECT_EQ((std::vector<std::string>{"/A", "/B", "/C"}), Paths(d.GetActionLists()));
  d.MoveActionList(0, 3);  // outside the list: nothing moves, nothing is lost
  EXPECT_EQ(3, d.GetActionLists().Count());
  d.RemoveActionList(1);
  EXPECT_EQ((std::vector<std::string>{"/A", "/C"}), Paths(d.GetActionLists()));
  // Feeds the object its own list, so a setter that emptied its list before reading the argument
  // could lose both entries.
  d.SetActionLists(d.GetActionLists());
  EXPECT_EQ((std::vector<std::string>{"/A", "/C"}), Paths(d.GetActionLists()));

  d.AddFontFolderPath(GPathName("/fonts"));
  // Only index 0 exists, so removing index 5 has to leave the single folder in place.
  d.RemoveFontFolderPath(5);
  EXPECT_EQ(1, d.GetFontFolderPaths().Count());

  // The format is a set of bits that starts at 1: adding 2 gives 3, and removing 1 then leaves 2.
  // Plain assignment would give 2 at the first step.
  d.AddReportOutputFormat(2);
  EXPECT_EQ(3, d.GetReportOutputFormat());
  d.RemoveReportOutputFormat(1);
  EXPECT_EQ(2, d.GetReportOutputFormat());

  d.SetPdfProfile(GPathName("/p.kfp"));
  d.ClearPdfProfile();
  EXPECT_TRUE(d.GetPdfProfile().IsEmpty());
}

// Picks values away from the defaults checked above, such as 2 for the vouched setting instead of
// 1 and 12 KB instead of 500, so a member left out of a copy is visible. A new member needs a line
// here and one in ExpectSame.
GQXCDataBasic Filled() {
  GQXCDataBasic d;
  d.SetVouchedPDFSettings(2);
  d.SetChangePdfProfileToHotFolderPdfProfile(false);
  d.SetAllowRollbackToPreviousSession(true);
  d.SetSessionComment(GString("comment"));
  d.SetColorManagementObjectType(GQXCColorManagementSettings::kImageOtherObjects);
  d.SetColorManagementSourceCMYK(GPathName("/cmyk"), kOther);
  d.SetDocumentGeneratedFixes(true);
  GQXCEmailConfig mail;
  mail.SetSubject(GString("subject"));
  mail.SetMaxAttachSizeKB(12);
  d.SetEmailConfig(mail);
  d.SetNotificationEmailName(GString("a;b"));
  d.SetNotificationEmailAddress(GString("a@x;b@x"));
  // Each folder gets a path containing its own type number, so two folders swapped during a copy
  // do not compare equal.
  for (int t = 0; t <= 20; ++t) {
    if (t != 15) d.SetFolderPath(t, GPathName(("/folder" + std::to_string(t)).c_str()));
  }
  d.AddFontFolderPath(GPathName("/fonts"));
  d.SetPdfProfile(GPathName("/profile.kfp"));
  d.AddActionList(GPathName("/a1"));
  d.SetReportOutputFormat(3);
  d.SetPdfReportLayoutPath(GPathName("/layout"));
  d.SetLanguage(GString("deDE"));
  d.SetMeasurementUnit(2);
  d.SetNamingConvention(3, GString("rep_%Date%"));
  d.SetSubFolderHandling(2);
  d.SetHistoryLogging(0);
  d.SetHistoryLoggingDetailed(2);
  d.SetOptimisation(0);
  return d;
}

// Compares member by member with non-fatal checks, so one run reports each difference and not just
// the first.
void ExpectSame(const GQXCDataBasic& a, const GQXCDataBasic& b) {
  EXPECT_EQ(a.GetVouchedPDFSettings(), b.GetVouchedPDFSettings());
  EXPECT_EQ(a.GetChangePdfProfileToHotFolderPdfProfile(), b.GetChangePdfProfileToHotFolderPdfProfile());
  EXPECT_EQ(a.GetAllowRollbackToPreviousSession(), b.GetAllowRollbackToPreviousSession());
  EXPECT_EQ(Utf8(a.GetSessionComment()), Utf8(b.GetSessionComment()));
  EXPECT_TRUE(a.GetColorManagementSettings() == b.GetColorManagementSettings());
  EXPECT_EQ(a.GetColorManagementObjectType(), b.GetColorManagementObjectType());
  EXPECT_EQ(a.GetDocumentGeneratedFixes(), b.GetDocumentGeneratedFixes());
  EXPECT_TRUE(a.GetEmailConfig().Equals(b.GetEmailConfig()));
  EXPECT_EQ(Utf8(a.GetNotificationEmailName()), Utf8(b.GetNotificationEmailName()));
  EXPECT_EQ(Utf8(a.GetNotificationEmailAddress()), Utf8(b.GetNotificationEmailAddress()));
  // Skips 15 because reading it would log, and the calling test requires an empty log.
  for (int t = 0; t <= 20; ++t) {
    if (t == 15) continue;
    EXPECT_TRUE(a.GetFolderPath(t) == b.GetFolderPath(t)) << t;
  }
  EXPECT_EQ(Paths(a.GetFontFolderPaths()), Paths(b.GetFontFolderPaths()));
  EXPECT_TRUE(a.GetPdfProfile() == b.GetPdfProfile());
  EXPECT_EQ(Paths(a.GetActionLists()), Paths(b.GetActionLists()));
  EXPECT_EQ(a.GetReportOutputFormat(), b.GetReportOutputFormat());
  EXPECT_TRUE(a.GetPdfReportLayoutPath() == b.GetPdfReportLayoutPath());
  EXPECT_EQ(Utf8(a.GetLanguage()), Utf8(b.GetLanguage()));
  EXPECT_EQ(a.GetMeasurementUnit(), b.GetMeasurementUnit());
  // Goes through the kinds 0 to 4. The filled object sets kind 3 alone, so the other four show
  // that the copy leaves them as they were.
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(Utf8(a.GetNamingConventions().GetNamingConvention(k)),
              Utf8(b.GetNamingConventions().GetNamingConvention(k)));
  EXPECT_EQ(a.GetSubFolderHandling(), b.GetSubFolderHandling());
  EXPECT_EQ(a.GetHistoryLogging(), b.GetHistoryLogging());
  EXPECT_EQ(a.GetHistoryLoggingDetailed(), b.GetHistoryLoggingDetailed());
  EXPECT_EQ(a.GetOptimisation(), b.GetOptimisation());
}

TEST_F(DataBasicTest, AssignAndCopiesReproduceEveryMember) {
  const GQXCDataBasic source = Filled();
  GQXCDataBasic assigned;
  assigned.Assign(source);
  ExpectSame(source, assigned);
  GQXCDataBasic copied(source);
  ExpectSame(source, copied);
  // Created first and assigned afterwards on purpose: an initialisation with the equals sign would
  // run the copy constructor a second time and leave the assignment operator untested.
  GQXCDataBasic other;
  other = source;
  ExpectSame(source, other);
  // Assigning an object to itself must keep the font folders and action lists, which clearing
  // before copying would empty.
  other.Assign(other);
  ExpectSame(source, other);
  EXPECT_TRUE(Logged().empty());
}

}  // namespace
