/*
 * Checks how GVariableMgr expands %Name% variables in a text. TestVariables answers the manager's
 * questions about time, user, document and desktop with fixed values, so the expected strings can
 * be written out. The tests choose a safe-names flag and a variable group, then compare what
 * Expand returns or which names the manager lists. The fixture sets up localisation and the base
 * string tables before a test and shuts localisation down after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/container/GTable.h"
#include "base/locale/GBaseStringTables.h"
#include "base/locale/GLocalization.h"
#include "base/prefs/GStringDictionary.h"
#include "base/text/GVariableMgr.h"
#include "base/time/GDateTime.h"
#include "testing/Utf8Text.h"

namespace {
// The application's part of the variables, fixed for the tests: 5 March 2024, 09:07:03 local.
class TestVariables : public GVariableMgr {
 public:
  TestVariables(bool safeNames, int group) : GVariableMgr(safeNames, group) {}
  void GetNow(GDateTime& now) override { now = GDateTime(5, 3, 2024, 9, 7, 3, false); }
  void GetUserName(GString& out) override { out = GString::FromUTF8(mUser.c_str()); }
  void GetUserCompany(GString& out) override { out = GString("Corvane"); }
  void GetCurrentDocumentName(GString& out) override { out = GString("doc.pdf"); }
  void GetUniqueID(GString& out) override { out = GString("0042"); }
  void GetDesktop(GString& out) override { out = GString("/home/u/Desktop"); }
  // The name arrives with its percent signs. Names other than %Job% go on to the base class, so
  // unknown variables still take their normal path.
  bool GetCustomVariable(const GString& name, GString& value) override {
    if (Utf8(name) != "%Job%") return GVariableMgr::GetCustomVariable(name, value);
    value = GString("J:1");
    return true;
  }
  std::string mUser = "Ann";
};

class VariableMgrTest : public testing::Test {
 protected:
  void SetUp() override {
    GLocalization::Init();
    GRegisterBaseStringTables();
  }
  void TearDown() override { GLocalization::Shutdown(); }

  static std::string Expand(GVariableMgr& variables, const char* text, bool expectOk = true) {
    // Starts with text in the output, so a Substitute that fails without clearing it would be
    // noticed.
    GString out("stale");
    EXPECT_EQ(expectOk, variables.Substitute(GString::FromUTF8(text), out)) << text;
    return Utf8(out);
  }
};
}  // namespace

TEST_F(VariableMgrTest, ExpandsTextsWithVariables) {
  TestVariables variables(false, GVariableMgr::kGroupAll);
  // The three %Desktop% rows show that a folder is joined to what follows by exactly one slash,
  // whether the text has a backslash, a slash or nothing there.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"report_%Date%.pdf", "report_2024-03-05.pdf"},
      {"%Time%", "09:07:03"},
      {"a%%b", "a%b"},
      {"100%% %User Name%", "100% Ann"},
      {"%User Company%-%Unique ID%-%Current Document Name%", "Corvane-0042-doc.pdf"},
      {"%Desktop%\\out.pdf", "/home/u/Desktop/out.pdf"},
      {"%Desktop%/out.pdf", "/home/u/Desktop/out.pdf"},
      {"%Desktop%out.pdf", "/home/u/Desktop/out.pdf"},
      {"%Unknown Thing%.pdf", "%Unknown Thing%.pdf"},
      {"%Job%", "J:1"},
      {"", ""},
      {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, Expand(variables, c.in)) << c.in;
}

TEST_F(VariableMgrTest, AnUnpairedPercentSignFails) {
  TestVariables variables(false, GVariableMgr::kGroupAll);
  // A failure discards the whole result: "%Date%_%Time" gives an empty text although its first
  // variable is complete.
  for (const char* text : {"x%Date", "%Date%_%Time", "%", "50%"}) EXPECT_EQ("", Expand(variables, text, false));
}

TEST_F(VariableMgrTest, SafeNamesReplaceForbiddenCharactersOutsideFolders) {
  TestVariables variables(true, GVariableMgr::kGroupAll);
  variables.mUser = "a:b/c\\d*e";
  EXPECT_EQ("a_b_c_d_e", Expand(variables, "%User Name%"));
  EXPECT_EQ("09_07_03", Expand(variables, "%Time%"));
  // The folder keeps its own slashes even with safe names on, and the backslash after it becomes a
  // slash.
  EXPECT_EQ("/home/u/Desktop/x", Expand(variables, "%Desktop%\\x"));
  // Custom variables are the subclass's own business.
  EXPECT_EQ("J:1", Expand(variables, "%Job%"));
}

TEST_F(VariableMgrTest, GroupsChooseTheBuiltInVariables) {
  // The groups add up: 6 values and 5 folders make the 11 of kGroupAll, and group 0 offers none.
  // %Job% is not counted, as it is a custom variable.
  struct Case {
    int group;
    int count;
    const char* sample;
    bool known;
  } cases[] = {
      {GVariableMgr::kGroupValues, 6, "%Date%", true},  {GVariableMgr::kGroupValues, 6, "%Temp%", false},
      {GVariableMgr::kGroupFolders, 5, "%Temp%", true}, {GVariableMgr::kGroupFolders, 5, "%Date%", false},
      {GVariableMgr::kGroupAll, 11, "%System Disk%", true}, {0, 0, "%Date%", false},
  };
  for (const Case& c : cases) {
    TestVariables variables(false, c.group);
    GTable<GString> names;
    variables.GetVariableNames(names);
    EXPECT_EQ(c.count, names.Count()) << c.group;
    EXPECT_EQ(c.known, names.Contains(GString(c.sample))) << c.group << c.sample;
    // An unknown variable stays as written.
    if (!c.known) {
      EXPECT_EQ(c.sample, Expand(variables, c.sample));
    }
  }
  TestVariables all(false, GVariableMgr::kGroupAll);
  GStringDictionary values(7);
  all.GetVariables(values);
  EXPECT_EQ(11, values.Count());
  // The dictionary is keyed by the name with its percent signs and holds the expanded value.
  EXPECT_EQ("2024-03-05", Utf8(*values.Find(GString("%Date%"))));
}
