// The shared printers of the dumps: their words, their labels and the values without a name.
#include <string>

#include <gtest/gtest.h>

#include "base/container/GTable.h"
#include "base/string/GBuffer.h"
#include "common/settings/GQXCCleanUpData.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"

namespace {

using namespace GQXCDumpPrinters;

template <class Print>
std::string Printed(Print print) {
  GQXCDumpStream out;
  print(out);
  const GBuffer text = out.GetText().ToUTF8();
  return std::string(text.Length() == 0 ? "" : text.Data(), text.Length());
}

TEST(DumpPrinters, NamedValuesAndTheirFallbacks) {
  const struct {
    std::string expected;
    std::string printed;
  } cases[] = {
      {" none", Printed([](GQXCDumpStream& o) { WriteCleanUpFileTypes(o, 0); })},
      {" all", Printed([](GQXCDumpStream& o) { WriteCleanUpFileTypes(o, 15); })},
      {" NonPDF Processed", Printed([](GQXCDumpStream& o) { WriteCleanUpFileTypes(o, 6); })},
      {" NonPDF Original Processed Reports", Printed([](GQXCDumpStream& o) { WriteCleanUpFileTypes(o, 31); })},
      {"Normal", Printed([](GQXCDumpStream& o) { WritePriority(o, 50); })},
      {"unknown priority", Printed([](GQXCDumpStream& o) { WritePriority(o, 25); })},
      {"eStatePending", Printed([](GQXCDumpStream& o) { WriteHotFolderState(o, 4); })},
      {"***Invalid Enum Value: 7", Printed([](GQXCDumpStream& o) { WriteHotFolderState(o, 7); })},
      {"eJobDone", Printed([](GQXCDumpStream& o) { WriteJobStatusName(o, 4); })},
      {"eOther", Printed([](GQXCDumpStream& o) { WriteJobStatusName(o, 3); })},
      {"eOther", Printed([](GQXCDumpStream& o) { WriteJobStatusName(o, 14); })},
      {"eExtractingReport", Printed([](GQXCDumpStream& o) { WriteJobStatusName(o, 13); })},
      {"eNotInitialized", Printed([](GQXCDumpStream& o) { WritePreflightState(o, -1); })},
      {"eTampered", Printed([](GQXCDumpStream& o) { WritePreflightState(o, 5); })},
      {"Unknown enum value", Printed([](GQXCDumpStream& o) { WritePreflightState(o, 6); })},
  };
  for (const auto& each : cases) EXPECT_EQ(each.expected, each.printed);
}

TEST(DumpPrinters, RecordsPrintTheirLabelsAndNoSecret) {
  EXPECT_EQ("\n\t - Name: Hot\n\t - Active: 1\n\t - Priority: High",
            Printed([](GQXCDumpStream& o) { WriteHotFolderSummary(o, GString("Hot"), true, 100); }));
  EXPECT_EQ("\n\t - Server Name: smtp\n\t - Server Port: 25\n\t - User Name: me",
            Printed([](GQXCDumpStream& o) { WriteSmtpSettings(o, GString("smtp"), 25, GString("me")); }));
  EXPECT_EQ("\n\t - Update Notification: 2\n\t - Send Email Update Notification: no",
            Printed([](GQXCDumpStream& o) { WriteAppUpdateSettings(o, 2, false, 3); }));
  EXPECT_EQ("\n\t - Update Notification: 2\n\t - Send Email Update Notification: 3",
            Printed([](GQXCDumpStream& o) { WriteAppUpdateSettings(o, 2, true, 3); }));
  EXPECT_EQ("\n\t - UID : u\n\t - Path : /in\n\t - Active : 0\n\t - SubFolder Handling : 2\n\t - Prefer OS Calls : 1",
            Printed([](GQXCDumpStream& o) { WriteJobFolder(o, GString("u"), GString("/in"), false, 2, true); }));
  GTable<GString> added;
  added.Append(GString("a.pdf"));
  added.Append(GString("b.pdf"));
  GTable<GString> none;
  EXPECT_EQ("\n\t - UID : u\n\t - New Files : a.pdf, b.pdf\n\t - Deleted Files : ",
            Printed([&](GQXCDumpStream& o) { WriteChangedFolder(o, GString("u"), added, none); }));
  GTable<GBuffer> names;
  names.Append(GBuffer("Engine"));
  names.Append(GBuffer("p1"));
  EXPECT_EQ("\n\tEngine\n\tp1\n", Printed([&](GQXCDumpStream& o) { WriteBufferTable(o, names); }));
}

TEST(DumpPrinters, TheCleanUpRuleOneMemberPerLine) {
  GQXCCleanUpData data;
  data.SetDeleteDaysCheck(true);
  data.SetDeleteDaysValue(30);
  data.SetDeleteMBValue(10);
  data.SetDeleteNumberValue(50);
  data.SetDeleteFileTypes(15);
  EXPECT_EQ(
      "\n------ GQXCCleanUpData ------- \nmDeleteDaysCheck = true\nmDeleteDaysValue = 30\nmDeleteMBCheck = false\n"
      "mDeleteMBValue = 10\nmDeleteNumberCheck = false\nmDeleteNumberValue = 50\nmDeleteFileTypes = all\n"
      "mDeleteEmptySubFoldersCheck = false\n------ end GQXCCleanUpData ------- \n",
      Printed([&](GQXCDumpStream& o) { WriteCleanUpData(o, data); }));
}

TEST(DumpPrinters, TheSmtpPasswordIsNeverPrinted) {
  GQXCSmtpSettings settings;
  settings.SetSmtpServerName(GString("mail.example"));
  settings.SetSmtpUserName(GString("admin"));
  settings.SetSmtpPassword(GString("s3cret"));
  const std::string printed = Printed([&](GQXCDumpStream& o) { WriteSmtpSettings(o, settings); });
  EXPECT_NE(std::string::npos, printed.find("mail.example"));
  EXPECT_EQ(std::string::npos, printed.find("s3cret"));
}

}  // namespace
