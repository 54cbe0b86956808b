#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/process/GProcessServices.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/support/GSupportInfo.h"
#include "testing/Utf8Text.h"

namespace {
// Process services that list a fixed set of names.
class ListedProcesses : public GProcessServices {
 public:
  explicit ListedProcesses(std::initializer_list<const char*> names) : mNames(names) {}
  uint32_t GetTotalPhysicalMemory() override { return 0; }
  uint32_t GetAvailablePhysicalMemory() override { return 0; }
  uint32_t GetFreePhysicalMemory() override { return 0; }
  void FindProcessIDs(const GString&, GTable<int>& ids, bool) override { ids.RemoveAll(); }
  void ListProcessNames(GTable<GString>& names, bool currentUser) override {
    // The report must ask for the processes of all users; a request for the current user alone
    // fails the running test.
    EXPECT_FALSE(currentUser);
    names.RemoveAll();
    for (const char* name : mNames) names.Append(GString(name));
  }
  int GetCurrentProcessID() override { return 1; }
  bool IsProcessRunning(int) override { return true; }
  GPathName GetApplicationPath() override { return GPathName(); }

 private:
  // Only the pointers are kept, so the characters must outlive the object; the tests pass string
  // literals.
  std::vector<const char*> mNames;
};
}  // namespace

TEST(SupportInfoTest, FileLineLaysOutDateTimeSizeAndName) {
  GString text;
  // The arguments run level, day, month, year. Two blanks and a size right-aligned in ten columns
  // follow the time: 1234 gets six more blanks, while the eleven digits of 12345678901 overflow
  // the field and push the name one column on.
  GSupportInfo::AppendFileLine(text, 1, 5, 11, 2009, "14:03:12", 1234, "report.pdf");
  EXPECT_EQ(" 05/11/09 14:03:12        1234 report.pdf\n", Utf8(text));
  text.Clear();
  GSupportInfo::AppendFileLine(text, 0, 31, 1, 2000, "00:00:00", 12345678901LL, "big");
  EXPECT_EQ("31/01/00 00:00:00  12345678901 big\n", Utf8(text));
}

TEST(SupportInfoTest, LinesAndInstance) {
  GString text;
  GSupportInfo::AppendLine(text, "Language:", "enUS");
  GSupportInfo::AppendLineBreak(text);
  EXPECT_EQ("Language:\tenUS\n\n", Utf8(text));

  // Holds only as long as no earlier test has left an instance installed.
  EXPECT_EQ(nullptr, GSupportInfo::GetInstance());
  GSupportInfo* first = new GSupportInfo();
  GSupportInfo::SetInstance(first);
  EXPECT_EQ(first, GSupportInfo::GetInstance());
  {
    GSupportInfo other;  // an instance that is not installed goes without touching the installed one
  }
  // From here on the first instance is replaced, so its pointer is not used again.
  GSupportInfo::SetInstance(new GSupportInfo());
  GSupportInfo::SetInstance(nullptr);
  EXPECT_EQ(nullptr, GSupportInfo::GetInstance());
}

TEST(SupportInfoTest, ProcessSectionListsTheVisibleProcessesOfTheFullReport) {
  GSetProcessServices(new ListedProcesses({"QuarrixServer"}));
  GSupportInfo info;
  GString shortText;
  info.GetReport(shortText, true);
  GString fullText;
  info.GetReport(fullText, false);
  EXPECT_EQ(std::string::npos, Utf8(shortText).find("Running Processes"));
  EXPECT_EQ(0u, Utf8(fullText).find(Utf8(shortText)));
  // The section is a heading, one name per line and an empty line that closes it.
  EXPECT_NE(std::string::npos, Utf8(fullText).find("\n*** Running Processes visible for this user: *** \nQuarrixServer\n\n"));
  GSetProcessServices(nullptr);
}

TEST(SupportInfoTest, NoProcessesNoSectionAndNoLanguagesNoLineBreak) {
  GSetProcessServices(new ListedProcesses({}));
  GSupportInfo info;
  GString text;
  info.GetReport(text, false);
  std::string report = Utf8(text);
  // With an empty list the heading is left out as well, not just the names.
  EXPECT_EQ(std::string::npos, report.find("Running Processes"));
  EXPECT_NE(std::string::npos, report.find("Installed Languages:0GlobalSystemFolder:\t")) << report;
  GSetProcessServices(nullptr);
}
