/*
 * Checks how the mail and output variable managers list and expand their names. Names and Expand
 * turn the managers' answers into standard strings for comparison. OutputNames fills in the hooks
 * that the output manager leaves to a derived class, and the fixture's logger catches reports of
 * illegal values, so tests can compare both the text and the messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "common/variables/GQXCEmailVariableMgr.h"
#include "common/variables/GQXCVariableMgr.h"
#include "testing/QXCTestSupport.h"

using qxctest::Describe;

namespace {
std::vector<std::string> Names(GVariableMgr& manager) {
  GTable<GString> names;
  manager.GetVariableNames(names);
  std::vector<std::string> out;
  for (const GString& name : names) out.push_back(Utf8(name));
  return out;
}

std::string Expand(GVariableMgr& manager, const char* text) {
  GString out;
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(manager.Substitute(GString(text), out)) << text;
  return Utf8(out);
}

// A count tells a missing name (0) from one listed twice (2), which a plain search would not.
size_t CountOf(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

// The library processing layer supplies the clock, the user and the document; a fixed stand-in here.
class OutputNames : public GQXCVariableMgr {
 public:
  explicit OutputNames(int custom) : GQXCVariableMgr(false, kGroupValues, custom) {}
  // Day, month, year: 5 March 2024.
  void GetNow(GDateTime& now) override { now = GDateTime(5, 3, 2024, false); }
  void GetUserName(GString& out) override { out = GString("user"); }
  void GetUserCompany(GString& out) override { out = GString("company"); }
  void GetCurrentDocumentName(GString& out) override { out = GString("doc"); }
  void GetUniqueID(GString& out) override { out = GString("42"); }
};

// The test framework builds a new fixture for each test, so messages of one test do not reach the
// next.
class VariablesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { qxctest::UseEnglishTexts(); }
  qxctest::ScopedTransport mLogger;
};

TEST_F(VariablesTest, MailVariablesExpandToTheirValues) {
  GQXCEmailVariableMgr mail;
  mail.SetVariableValue(GQXCEmailVariableMgr::kHotFolderName, GString("9"));
  mail.SetVariableValue(GQXCEmailVariableMgr::kNumberOfErrors, GString("3"));
  mail.SetVariableValue(GQXCEmailVariableMgr::kUserName, GString("Ann"));
  EXPECT_EQ("Folder 9 had 3 errors", Expand(mail, "Folder %Hot Folder Name% had %Number of Errors% errors"));
  EXPECT_EQ("by Ann", Expand(mail, "by %User Name%"));
  // Both names are recognised but expand to nothing, unlike the unknown name below, which stays as
  // written.
  EXPECT_EQ("[][]", Expand(mail, "[%Unique ID%][%Current Document Name%]"));
  // A doubled percent sign comes out as a single one.
  EXPECT_EQ("%No Such Thing% 100%", Expand(mail, "%No Such Thing% 100%%"));
  mail.SetDateTime(GDateTime(5, 3, 2024, false));
  EXPECT_EQ("2024-03-05", Expand(mail, "%Date%"));

  // 24 equals kVariableCount, the first index past the end. The call is reported with the
  // function, the argument's name and the value.
  mail.SetVariableValue(24, GString("lost"));
  EXPECT_EQ((std::vector<int>{40700018}), mLogger->Ids());
  EXPECT_EQ("40700018|GQXCEmailVariableMgr::SetVariableValue|inIndex|24", Describe(mLogger->Messages()[0]));
}

TEST_F(VariablesTest, MailNameListLeavesOutTheDocumentVariables) {
  GQXCEmailVariableMgr mail;
  std::vector<std::string> names = Names(mail);
  EXPECT_EQ(0u, CountOf(names, "%Unique ID%"));
  EXPECT_EQ(0u, CountOf(names, "%Current Document Name%"));
  // The first two come from the base's list and the others from the mail's own, so a count of one
  // also shows that the two lists do not overlap.
  const char* const own[] = {"%User Name%", "%User Company%", "%Number of Warnings%", "%Error Level%",
                             "%Output Subfolder Mac%", "%Report Path URL%", "%Server Name%"};
  for (const char* name : own) EXPECT_EQ(1u, CountOf(names, name)) << name;
  // The mail's own names follow the base's, in index order.
  auto warnings = std::find(names.begin(), names.end(), "%Number of Warnings%");
  // Stops the test here if the name is missing, since the distance below would then be 0 and mean
  // nothing.
  ASSERT_NE(names.end(), warnings);
  // 24 variables less the user name and company, which stand in the base's part.
  EXPECT_EQ(22, names.end() - warnings);
  EXPECT_EQ("%Server Name%", names.back());
}

TEST_F(VariablesTest, OutputVariablesFollowTheirFlags) {
  OutputNames statusOnly(GQXCVariableMgr::kDocumentStatusVariable);
  std::vector<std::string> names = Names(statusOnly);
  EXPECT_EQ(1u, CountOf(names, "%Document Status%"));
  EXPECT_EQ(0u, CountOf(names, "%Subfolder Name%"));
  // The value is set although its flag is off; the name must still stay unexpanded.
  statusOnly.SetSubfolderName(GString("sub"));
  EXPECT_EQ("%Subfolder Name%", Expand(statusOnly, "%Subfolder Name%"));

  OutputNames all(GQXCVariableMgr::kAllVariables);
  names = Names(all);
  EXPECT_EQ("%Hot Folder Name%", names.back());
  all.SetSubfolderName(GString("in/sub"));
  all.SetHotFolderName(GString("Magazines"));
  // No status has been set yet, so NOK comes from the constructor.
  EXPECT_EQ("Magazines-in/sub-NOK", Expand(all, "%Hot Folder Name%-%Subfolder Name%-%Document Status%"));
  // The position in this array is the status number, 0 to 2.
  const char* const statuses[] = {"OK", "NOK", "NONPDF"};
  for (int status = 0; status < 3; ++status) {
    all.SetDocumentStatus(status);
    EXPECT_EQ(statuses[status], Expand(all, "%Document Status%"));
  }
  // Has to come before the bad status below, to show that the three valid ones report nothing.
  EXPECT_TRUE(mLogger->Messages().empty());
  // 5 is outside the enumeration: the variable stays in the text, yet Substitute still succeeds,
  // as Expand checks.
  all.SetDocumentStatus(5);
  EXPECT_EQ("x_%Document Status%", Expand(all, "x_%Document Status%"));
  EXPECT_EQ((std::vector<int>{40700018}), mLogger->Ids());
  EXPECT_EQ("40700018|GQXCVariableMgr::GetCustomVariable|mDocumentStatus|5", Describe(mLogger->Messages()[0]));
}
}  // namespace
