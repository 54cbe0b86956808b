/*
 * Checks how a hot folder definition stores its folder paths, relative flags, message lists and
 * colour settings, and how values pass from one to another. The named setters hand a path or flag
 * on to the folder types that follow it, depending on the two behaviour settings, while access by
 * folder type number touches a single slot. The tests set leaders, switch behaviours and read the
 * followers back. Each test builds its own objects; the fixture's log is read just where invalid
 * folder types are asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/hotfolder/GQXCDataExtended.h"
#include "common/hotfolder/tests/LoggingFixture.h"

namespace {
using D = GQXCDataExtended;
// These pick one of the two records in the colour settings and go last in the colour setter calls.
constexpr int32_t kImage = GQXCColorManagementSettings::kImageData;
constexpr int32_t kOther = GQXCColorManagementSettings::kOtherData;

using DataExtendedTest = LoggingFixture;

// Comparing UTF-8 text instead of path objects lets a failed expectation print both paths.
std::string P(const GPathName& p) { return Utf8(p.GetInternalString()); }

TEST_F(DataExtendedTest, NewDefinitionDefaults) {
  D d;
  EXPECT_EQ(50, d.GetPriority());
  EXPECT_FALSE(d.GetActive());
  EXPECT_EQ(0, d.GetWarningFixFoldersBehavior());
  EXPECT_EQ(0, d.GetErrorFoldersBehavior());
  EXPECT_EQ(0, d.GetStatus());
  EXPECT_EQ(0, d.GetProcessingState());
  EXPECT_EQ(0, d.GetNrOfPendingFiles());
  // 15 is left out because it is not a valid folder type: asking for it logs an error, as
  // InputFolderAndBadTypes shows.
  for (int t = 0; t <= 21; ++t) {
    if (t == 15) continue;
    EXPECT_FALSE(d.IsFolderPathRelative(t)) << t;
  }
}

TEST_F(DataExtendedTest, SuccessAndErrorFoldersLeadTheirFollowers) {
  D d;
  d.SetSuccessOutputFolderPath(GPathName("/p"));
  // Both behaviours are still at their default of 0, so following is on without any switch.
  for (int t : {D::kSuccessOutput, D::kWarningOutput, D::kFixOutput, D::kNonCritFailureOutput})
    EXPECT_EQ("/p", P(d.GetFolderPath(t))) << t;
  // Following stays within one kind of folder: an output path does not reach the log paths.
  EXPECT_TRUE(d.GetSuccessLogFolderPath().IsEmpty());
  d.SetErrorLogFolderPath(GPathName("/q"));
  EXPECT_EQ("/q", P(d.GetErrorLogFolderPath()));
  EXPECT_EQ("/q", P(d.GetFailureLogFolderPath()));
  // Just the log path was set on the error side, so the failure output stays empty.
  EXPECT_TRUE(d.GetFailureOutputFolderPath().IsEmpty());

  // By folder type nothing follows.
  d.SetFolderPath(D::kSuccessOutput, GPathName("/direct"));
  // SetFolderPath wrote one slot, so the warning output still holds the "/p" it got from the named
  // setter.
  EXPECT_EQ("/direct", P(d.GetSuccessOutputFolderPath()));
  EXPECT_EQ("/p", P(d.GetWarningOutputFolderPath()));

  // The relative flags follow the same leaders as the paths, but are set by calls of their own.
  d.SetIsRelativeSuccessLogFolderPath(true);
  d.SetIsRelativeErrorOriginalFolderPath(true);
  EXPECT_TRUE(d.GetIsRelativeWarningLogFolderPath());
  EXPECT_TRUE(d.GetIsRelativeFixLogFolderPath());
  EXPECT_TRUE(d.GetIsRelativeNonCritFailureLogFolderPath());
  EXPECT_TRUE(d.IsFolderPathRelative(D::kFailureOriginal));
  // The flag was set for the original folder alone, so the one for the log folder stays off.
  EXPECT_FALSE(d.IsFolderPathRelative(D::kFailureLog));
}

TEST_F(DataExtendedTest, CustomBehaviourStopsFollowingUntilSwitchedBack) {
  D d;
  // Custom has to be chosen before the leaders are set; under the default behaviour the setters
  // below would already have filled the followers.
  d.SetWarningFixFoldersBehavior(D::kWarningFixUseCustom);
  d.SetErrorFoldersBehavior(D::kErrorUseCustom);
  d.SetSuccessLogFolderPath(GPathName("/log"));
  d.SetSuccessOriginalFolderPath(GPathName("/orig"));
  d.SetIsRelativeSuccessLogFolderPath(true);
  d.SetErrorOutputFolderPath(GPathName("/err"));
  EXPECT_TRUE(d.GetWarningLogFolderPath().IsEmpty());
  EXPECT_FALSE(d.GetIsRelativeWarningLogFolderPath());
  EXPECT_TRUE(d.GetFailureOutputFolderPath().IsEmpty());

  // The switch itself copies the leader paths, including those set while custom was on. No setter
  // is called again, yet "/log" and "/orig" reach all three followers of their kind.
  d.SetWarningFixFoldersBehavior(D::kWarningFixUseSuccess);
  for (int t : {D::kWarningLog, D::kFixLog, D::kNonCritFailureLog}) EXPECT_EQ("/log", P(d.GetFolderPath(t)));
  for (int t : {D::kWarningOriginal, D::kFixOriginal, D::kNonCritFailureOriginal})
    EXPECT_EQ("/orig", P(d.GetFolderPath(t)));
  EXPECT_FALSE(d.GetIsRelativeWarningLogFolderPath());  // flags are not copied by the switch
  // The error side works the same way: the failure output was empty until this switch and now
  // takes "/err".
  d.SetErrorFoldersBehavior(D::kErrorIsTemplate);
  EXPECT_EQ("/err", P(d.GetFailureOutputFolderPath()));
}

TEST_F(DataExtendedTest, InputFolderAndBadTypes) {
  D d;
  d.SetFolderPath(D::kInputFolder, GPathName("/in"));
  EXPECT_EQ("/in", P(d.GetInputFolderPath()));
  // 21 is the input folder's number, so the named and the numbered access reach the same slot.
  EXPECT_EQ("/in", P(d.GetFolderPath(21)));
  d.SetIsRelativeInputFolderPath(true);
  EXPECT_TRUE(d.IsFolderPathRelative(21));
  EXPECT_FALSE(d.IsFolderPathRelative(15));
  EXPECT_TRUE(d.GetFolderPath(22).IsEmpty());
  // The first line stems from the IsFolderPathRelative(15) call and the second from
  // GetFolderPath(22). The whole list is compared, so a further message from the calls above would
  // fail the test too.
  EXPECT_EQ((std::vector<std::string>{"40700018|GQXCDataExtended::GetFolderPath|inFolder|15",
                                      "40700018|GQXCDataBasic::GetFolderPath|inFolder|22"}),
            Logged());
}

TEST_F(DataExtendedTest, AssignCopiesProcessingSettingsOnlyAndWithoutChaining) {
  D source;
  // With custom on, "/s" and "/w" can differ in the source. The target still has the default
  // behaviour, so an Assign that went through the chaining setters could overwrite "/w" with "/s".
  source.SetWarningFixFoldersBehavior(D::kWarningFixUseCustom);
  source.SetSuccessLogFolderPath(GPathName("/s"));
  source.SetWarningLogFolderPath(GPathName("/w"));
  source.SetName(GString("source"));
  source.SetBaseFolderPath(GPathName("/base-src"));
  source.SetPriority(100);
  source.SetIsRelativeFixLogFolderPath(true);
  source.SetLanguage(GString("frFR"));

  D target;
  target.SetName(GString("target"));
  target.SetBaseFolderPath(GPathName("/base-dst"));
  target.SetInputFolderPath(GPathName("/in-dst"));
  // 0 differs from both the default of 50 and the source's 100, so the check below can tell a kept
  // value from a reset or copied one.
  target.SetPriority(0);
  target.Assign(source);
  EXPECT_EQ("/s", P(target.GetSuccessLogFolderPath()));
  EXPECT_EQ("/w", P(target.GetWarningLogFolderPath()));
  EXPECT_EQ("frFR", Utf8(target.GetLanguage()));
  // The name, the base and input folders and the priority belong to the definition itself and
  // survive Assign.
  EXPECT_EQ("target", Utf8(target.GetName()));
  EXPECT_EQ("/base-dst", P(target.GetBaseFolderPath()));
  EXPECT_EQ("/in-dst", P(target.GetInputFolderPath()));
  EXPECT_EQ(0, target.GetPriority());
  // Assign brings over the paths but not their relative flags.
  EXPECT_FALSE(target.GetIsRelativeFixLogFolderPath());

  // The copy constructor, unlike Assign, also takes the name, the priority and the relative flags.
  D copy(source);
  EXPECT_EQ("source", Utf8(copy.GetName()));
  EXPECT_EQ(100, copy.GetPriority());
  EXPECT_TRUE(copy.GetIsRelativeFixLogFolderPath());
}

TEST_F(DataExtendedTest, MessageListsAreCopiedAndSelfAssignmentKeepsThem) {
  D d;
  GTable<GQXCDataString> errors;
  GQXCDataString m(40720002);
  m.AddString(GString("x"));
  errors.Append(m);
  d.SetErrorStringIDs(errors);
  // The list goes back in from its own getter. A setter that emptied its table before reading the
  // argument could lose the entry here.
  d.SetErrorStringIDs(d.GetErrorStringIDs());
  ASSERT_EQ(1, d.GetErrorStringIDs().Count());
  EXPECT_TRUE(d.GetErrorStringIDs()[0].Equals(m));
  D copy;
  copy = d;
  // Self-assignment must leave exactly one entry, neither none nor a doubled one.
  copy = copy;
  ASSERT_EQ(1, copy.GetErrorStringIDs().Count());
  EXPECT_TRUE(copy.GetErrorStringIDs()[0].Equals(m));
}

TEST_F(DataExtendedTest, EffectiveColourSettingsFillFromTheGlobalOnes) {
  GQXCColorManagementSettings global;
  global.SetObjectType(GQXCColorManagementSettings::kImageOtherObjects);
  global.SetSameAsSource(false, kImage);
  global.SetSameAsSource(false, kOther);
  global.SetSourceRGB(GPathName("/g-src-rgb"), kImage);
  global.SetTargetCMYK(GPathName("/g-dst-cmyk"), kImage);
  global.SetSourceGray(GPathName("/g-other-gray"), kOther);

  D d;
  d.SetColorManagementObjectType(GQXCColorManagementSettings::kImageOtherObjects);
  d.SetColorManagementSameAsSource(false, kImage);
  // The two records differ on purpose: image data has separate targets, other data has targets
  // equal to its sources.
  d.SetColorManagementSameAsSource(true, kOther);
  d.SetColorManagementSourceCMYK(GPathName("/own-cmyk"), kImage);

  GQXCColorManagementSettings out;
  d.GetEffectiveColorManagementSettings(global, out);
  // The definition's own "/own-cmyk" is already set, but without the override it has no effect.
  EXPECT_TRUE(out == global);  // override off

  d.SetOverrideGeneralColorSettings(true);
  d.GetEffectiveColorManagementSettings(global, out);
  // With the override on, the merge works profile by profile: an empty one is filled from the
  // global settings, while the definition's own source CMYK stays.
  EXPECT_EQ("/g-src-rgb", P(out.GetImageData().mSourceRGB));
  EXPECT_EQ("/own-cmyk", P(out.GetImageData().mSourceCMYK));
  EXPECT_EQ("/g-dst-cmyk", P(out.GetImageData().mTargetCMYK));
  EXPECT_EQ("/g-other-gray", P(out.GetOtherData().mSourceGray));
  // The other record has same-as-source on: its targets follow its sources, not the global targets.
  EXPECT_EQ("/g-other-gray", P(out.GetOtherData().mTargetGray));
  // Neither side gave this record a source CMYK, so there is nothing for the target to follow.
  EXPECT_TRUE(out.GetOtherData().mTargetCMYK.IsEmpty());
}

}  // namespace
