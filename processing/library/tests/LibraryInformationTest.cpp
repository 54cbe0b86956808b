/*
 * Asks the running library through its information wrappers for its identity, the validity and
 * name of a report template, and its supported languages.
 */
#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "processing/library/PdfLibInformation.h"
#include "processing/testing/LibraryTestSupport.h"

namespace {

using lptest::LibraryTest;
using lptest::Path;

using LibraryInformationTest = LibraryTest;

TEST_F(LibraryInformationTest, TheLibraryTellsItsIdentityTemplatesAndLanguages) {
  PdfLibLibraryInfo info;
  ASSERT_EQ(0, PdfLibGetLibraryInfo(info));
  EXPECT_EQ("Quarrix PDF library", Utf8(info.mApplicationName));
  EXPECT_FALSE(info.mProductCode.IsEmpty());
  EXPECT_GT(info.mLimit1, 0);

  bool valid = false;
  GString name;
  EXPECT_EQ(
      0, PdfLibGetReportTemplateInfo(
             Path(std::string(QX_RESOURCES_DIR) + "/Report Templates/Default/ServerReportDefault.prefs"), valid, name));
  EXPECT_TRUE(valid);
  EXPECT_FALSE(name.IsEmpty());
  // The outputs still hold true and a name from the shipped template, so false and empty below
  // show that the wrapper resets them. A file of the wrong kind is an answer with result 0, while
  // an empty path is an error.
  lptest::WriteFile(File("not a template.prefs"), "Type=Something\n");
  EXPECT_EQ(0, PdfLibGetReportTemplateInfo(Path(File("not a template.prefs")), valid, name));
  EXPECT_FALSE(valid);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(CQL_ERR_INVALID_ARGUMENT, PdfLibGetReportTemplateInfo(GPathName(), valid, name));

  GTable<GString> codes, names;
  ASSERT_EQ(0, PdfLibGetSupportedLanguages(codes, names));
  std::vector<std::string> codeTexts;
  for (const GString& code : codes) codeTexts.push_back(Utf8(code));
  EXPECT_EQ((std::vector<std::string>{"enUS", "deDE", "frFR"}), codeTexts);
  // Codes and names come back as two separate tables, so they must at least be equally long.
  ASSERT_EQ(codes.Count(), names.Count());
  for (const GString& n : names) EXPECT_FALSE(n.IsEmpty());
}

}  // namespace
