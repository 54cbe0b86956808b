#include <filesystem>
#include <string>

#include "processing/library/PdfLibConfiguration.h"
#include "processing/testing/LibraryTestSupport.h"

namespace {

using lptest::LibraryTest;
using lptest::Path;

using InitializeTest = LibraryTest;

TEST_F(InitializeTest, StartsOnceWithItsFoldersAndStopsOnce) {
  // The fixture's start made the library's temporary folder.
  EXPECT_TRUE(std::filesystem::is_directory(File("temp")));
  EXPECT_EQ(CQL_ERR_ALREADY_INITIALISED, PdfLibInitialize(PdfLibInitSettings()));
  EXPECT_EQ(0, PdfLibFinalize());
  EXPECT_EQ(CQL_ERR_NOT_INITIALISED, PdfLibFinalize());

  // A temporary folder that cannot be made is a warning: the library starts with the system's.
  lptest::WriteFile(File("a file"), "x");
  PdfLibInitSettings settings;
  settings.mTempFolder = Path(File("a file/temp"));
  settings.mResourceFolder = Path(File("no such folder"));
  settings.mDefaultReportTemplate = Path(File("no such template.prefs"));
  EXPECT_EQ(CQL_WARN_TEMP_FOLDER, PdfLibInitialize(settings));
}

}  // namespace
