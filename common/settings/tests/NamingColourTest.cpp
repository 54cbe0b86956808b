/*
 * Checks the naming conventions and the colour management settings, both of which take numeric
 * selectors that may be out of range. The tests compare stored values and also the messages sent
 * to the captured log, because a bad selector is reported in some calls and silently ignored in
 * others. For colours, the object type decides whether a setter writes both records or only the
 * one its data type names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/settings/GQXCColorManagementSettings.h"
#include "common/settings/GQXCNamingConventions.h"
#include "testing/QXCTestSupport.h"

using qxctest::Describe;

namespace {
using Settings = GQXCColorManagementSettings;
using Record = GQXCColorManagementObject;

// GoogleTest builds a new fixture for each test, so every test starts with its own log capture.
// Logged turns the messages into texts of the form code|method|argument|value, in the order they
// were sent.
class NamingColourTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { qxctest::UseEnglishTexts(); }
  std::vector<std::string> Logged() {
    std::vector<std::string> out;
    for (const GQXCDataString& m : mLogger->Messages()) out.push_back(Describe(m));
    return out;
  }
  qxctest::ScopedTransport mLogger;
};

TEST_F(NamingColourTest, NamingConventionsStartWithTheDocumentName) {
  GQXCNamingConventions n;
  const char* expected[] = {"%Current Document Name%", "%Current Document Name%", "%Current Document Name%",
                            "%Current Document Name%_log", "%Current Document Name%_log"};
  for (int kind = 0; kind < 5; ++kind) EXPECT_EQ(expected[kind], Utf8(n.GetNamingConvention(kind)));
  EXPECT_EQ(GQXCNamingConventions::kKeepFolderStructure, n.GetSubFolderHandling());
}

TEST_F(NamingColourTest, BadNamingKindIsReportedAndFallsBack) {
  GQXCNamingConventions n;
  // Kind 2 gets a text of its own so that a fallback to it can be told from the other kinds.
  n.SetNamingConvention(2, GString("nonpdf_%Date%"));
  n.SetNamingConvention(3, GString("report"));
  EXPECT_EQ("report", Utf8(n.GetNamingConvention(3)));
  EXPECT_EQ("%Current Document Name%_log", Utf8(n.GetNamingConvention(4)));
  // Kinds 5 and -1 lie outside 0 to 4; both are reported and answered with the text of kind 2.
  EXPECT_EQ("nonpdf_%Date%", Utf8(n.GetNamingConvention(5)));
  EXPECT_EQ("nonpdf_%Date%", Utf8(n.GetNamingConvention(-1)));
  n.SetNamingConvention(7, GString("lost"));
  GQXCNamingConventions copy(n);
  // The loop stays within 0 to 4, so it adds no messages to the three expected below.
  for (int kind = 0; kind < 5; ++kind) EXPECT_EQ(Utf8(n.GetNamingConvention(kind)), Utf8(copy.GetNamingConvention(kind)));
  copy.SetSubFolderHandling(9);  // stored unchecked
  EXPECT_EQ(9, copy.GetSubFolderHandling());
  EXPECT_EQ((std::vector<std::string>{"40700018|GQXCNamingConventions::GetNamingConvention|inConvention|5",
                                      "40700018|GQXCNamingConventions::GetNamingConvention|inConvention|-1",
                                      "40700018|GQXCNamingConventions::SetNamingConvention|inConvention|7"}),
            Logged());
}

TEST_F(NamingColourTest, NewColourSettingsHoldTheDefaults) {
  Settings s;
  EXPECT_EQ(Settings::kAllObjectsSame, s.GetObjectType());
  for (const Record* r : {&s.GetImageData(), &s.GetOtherData()}) {
    EXPECT_TRUE(r->mEnabled);
    EXPECT_TRUE(r->mSameAsSource);
    EXPECT_FALSE(r->mOverrideSource);
    EXPECT_FALSE(r->mOverrideTarget);
    EXPECT_EQ(Record::kObjectDefined, r->mRenderingIntent);
    EXPECT_EQ(Record::kPlatformEngine, r->mEngineType);
  }
  // With false the stored path is returned as it is; with true only a profile that takes part is
  // returned.
  for (int i = 0; i < Settings::kProfileCount; ++i) EXPECT_TRUE(s.GetProfileByIndex(i, false).IsEmpty());
}

TEST_F(NamingColourTest, AllObjectsSameSetsBothRecordsAndTargetsFollowSources) {
  Settings s;
  GPathName rgb("/icc/sRGB.icc");
  // In the default object type the data type does not select a record: naming the other data still
  // writes the image record. Same-as-source is on, so the target is filled as well.
  s.SetSourceRGB(rgb, Settings::kOtherData);
  for (const Record* r : {&s.GetImageData(), &s.GetOtherData()}) {
    EXPECT_EQ(rgb, r->mSourceRGB);
    EXPECT_EQ(rgb, r->mTargetRGB);
  }
  // This switches the flag off in both records, which is why the gray source set next reaches
  // neither target.
  s.SetSameAsSource(false, Settings::kImageData);
  s.SetSourceGray(GPathName("/icc/gray.icc"), 7);  // the data type does not matter here
  EXPECT_TRUE(s.GetImageData().mTargetGray.IsEmpty());
  EXPECT_EQ(GPathName("/icc/gray.icc"), s.GetOtherData().mSourceGray);
  s.SetSameAsSource(true, Settings::kImageData);  // turning it on copies the sources
  EXPECT_EQ(GPathName("/icc/gray.icc"), s.GetOtherData().mTargetGray);
  EXPECT_TRUE(Logged().empty());
}

TEST_F(NamingColourTest, SeparateRecordsTakeOnlyTheirDataType) {
  Settings s;
  s.SetObjectType(Settings::kImageOtherObjects);
  s.SetRenderingIntent(Record::kPerceptual, Settings::kImageData);
  s.SetEngineType(Record::kLittleCMSEngine, Settings::kOtherData);
  // With separate records the data type must name one of them; 7 is reported and both records stay
  // enabled.
  s.SetEnabled(false, 7);
  EXPECT_EQ(Record::kPerceptual, s.GetImageData().mRenderingIntent);
  EXPECT_EQ(Record::kObjectDefined, s.GetOtherData().mRenderingIntent);
  EXPECT_EQ(Record::kLittleCMSEngine, s.GetOtherData().mEngineType);
  EXPECT_EQ(Record::kPlatformEngine, s.GetImageData().mEngineType);
  EXPECT_TRUE(s.GetImageData().mEnabled);
  EXPECT_TRUE(s.GetOtherData().mEnabled);

  // Switching back to all objects makes the other record a copy of the image record; switching
  // to separate records again keeps both as they are.
  s.SetObjectType(Settings::kAllObjectsSame);
  EXPECT_TRUE(s.GetOtherData() == s.GetImageData());
  s.SetObjectType(Settings::kImageOtherObjects);
  // This intent was set for images only; the other record has it from the copy made by the switch
  // to all objects.
  EXPECT_EQ(Record::kPerceptual, s.GetOtherData().mRenderingIntent);

  s.SetObjectType(5);  // stored, then reported by every setter
  // The data type is valid here, so the message names mObjectType with its value 5, and nothing is
  // written.
  s.SetOverrideTarget(true, Settings::kImageData);
  EXPECT_FALSE(s.GetImageData().mOverrideTarget);
  EXPECT_EQ((std::vector<std::string>{"40700018|GQXCColorManagementSettings::SetEnabled|inDataType|7",
                                      "40700018|GQXCColorManagementSettings::SetOverrideTarget|mObjectType|5"}),
            Logged());
}

TEST_F(NamingColourTest, ProfilesByIndex) {
  Settings s;
  s.SetObjectType(Settings::kImageOtherObjects);
  const GPathName p("/icc/p.icc");
  // The indices used here add up as 8 for the other record, 4 for a target, and 1 for RGB or 2 for
  // CMYK. So 1 is the image source RGB, 5 its target, and 14 = 8 + 4 + 2 the other target CMYK.
  s.SetProfileByIndex(1, p);  // image source RGB; same-as-source sets the target too
  EXPECT_EQ(p, s.GetProfileByIndex(5, false));
  EXPECT_TRUE(s.GetProfileByIndex(5, true).IsEmpty());  // a target does not count while it follows the source
  EXPECT_EQ(p, s.GetProfileByIndex(1, true));
  EXPECT_TRUE(s.GetProfileByIndex(9, false).IsEmpty());  // the other record is untouched

  s.SetSameAsSource(false, Settings::kOtherData);
  s.SetProfileByIndex(14, p);  // other target CMYK, directly
  EXPECT_EQ(p, s.GetProfileByIndex(14, true));
  // A target set directly does not flow back to its source, index 10 = 8 + 2.
  EXPECT_TRUE(s.GetProfileByIndex(10, false).IsEmpty());
  s.SetEnabled(false, Settings::kOtherData);
  // Disabling hides the profile from the filtered read but keeps the stored path, as the next line
  // shows.
  EXPECT_TRUE(s.GetProfileByIndex(14, true).IsEmpty());
  EXPECT_EQ(p, s.GetProfileByIndex(14, false));

  // Valid indices run from 0 to 15; both neighbours are ignored without a message.
  s.SetProfileByIndex(16, p);
  s.SetProfileByIndex(-1, p);
  EXPECT_TRUE(s.GetProfileByIndex(16, false).IsEmpty());
  EXPECT_TRUE(s.GetProfileByIndex(-1, false).IsEmpty());
  EXPECT_TRUE(Logged().empty());
}

TEST_F(NamingColourTest, EqualsComparesWhatTakesPartWhileOperatorComparesMembers) {
  Record a, b;
  a.mEnabled = b.mEnabled = false;
  a.SetSourceRGB(GPathName("/x.icc"));
  EXPECT_TRUE(a.Equals(b));  // both disabled
  EXPECT_FALSE(a == b);

  // Each row changes one field of a default record. The column equals is the expected result of
  // Equals, same that of operator==. A target or its override does not count for Equals while the
  // target follows the source, and operator== leaves the same-as-source flag out.
  struct Change {
    const char* what;
    void (*apply)(Record&);
    bool equals;
    bool same;
  } changes[] = {
      {"intent", [](Record& r) { r.mRenderingIntent = Record::kSaturation; }, false, false},
      {"engine", [](Record& r) { r.mEngineType = Record::kAdobeEngine; }, false, false},
      {"same-as-source", [](Record& r) { r.mSameAsSource = false; }, false, true},
      {"target only", [](Record& r) { r.mTargetLab = GPathName("/lab.icc"); }, true, false},
      {"override target", [](Record& r) { r.mOverrideTarget = true; }, true, false},
      {"override source", [](Record& r) { r.mOverrideSource = true; }, false, false},
      {"source", [](Record& r) { r.mSourceCMYK = GPathName("/cmyk.icc"); }, false, false},
      {"enabled", [](Record& r) { r.mEnabled = false; }, false, false},
  };
  for (const Change& c : changes) {
    // A new pair for each row keeps the changes from adding up.
    Record x, y;
    c.apply(y);
    EXPECT_EQ(c.equals, x.Equals(y)) << c.what;
    EXPECT_EQ(c.same, x == y) << c.what;
  }

  Settings s1, s2;
  s2.GetImageData().mRenderingIntent = Record::kPerceptual;  // all objects the same: only the other record counts
  EXPECT_TRUE(s1.Equals(s2));
  EXPECT_FALSE(s1 == s2);
  s1.SetObjectType(Settings::kImageOtherObjects);
  s2.SetObjectType(Settings::kImageOtherObjects);
  // With separate records the image record counts too, so the intent changed above now makes a
  // difference.
  EXPECT_FALSE(s1.Equals(s2));
  Settings s3;
  s3.GetOtherData().mSameAsSource = false;
  EXPECT_TRUE(Settings() == s3);
  EXPECT_FALSE(Settings().Equals(s3));
}
}  // namespace
