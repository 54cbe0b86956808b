/*
 * Checks the texts of processor statuses and library codes, the output of the dummy messenger, and
 * the replacing of the process's messenger. The dummy messenger is driven directly and its effect
 * read back from outside: from a debug log captured in a temporary folder, or from the event ids a
 * recording transport received. Texts, layer hooks, debug stream, log transport and messenger are
 * state of the whole process, so tests that change hooks, sink, transport or messenger put them
 * back before they end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "base/debug/GQXCDebugStream.h"
#include "base/encoding/GEncoding.h"
#include "base/locale/GLocalization.h"
#include "common/init/GQXCLibraryStringTableInit.h"
#include "common/job/GQXCJobStatus.h"
#include "platform/pdflib/CQLibrary.h"
#include "processing/job/GQXLPJob.h"
#include "processing/messenger/GQXLPDummyMessenger.h"
#include "processing/messenger/GQXLPLayerHooks.h"
#include "processing/messenger/GQXLPStatus.h"
#include "testing/QXCTestSupport.h"
#include "testing/TempFolder.h"

namespace {

void UseLibraryTexts() {
  // The English texts are chosen on each call, but the library table is registered once per
  // process: the static's initialiser runs only the first time.
  qxctest::UseEnglishTexts();
  static const bool registered = [] {
    GLocalization::RegisterStringTable("enUS", "WinAnsiEncoding", GQXCLibraryStringTableInit,
                                       GQXCLibraryStringTableInitCount, false);
    return true;
  }();
  (void)registered;
}

std::string Text(int id) {
  GString text;
  if (!GLocalization::LookupString(id, text)) return "<none>";
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.Data() ? bytes.Data() : "", static_cast<size_t>(bytes.Length()));
}

// The process's debug stream written to a file of the test's own while the test runs.
class DebugCapture {
 public:
  DebugCapture() {
    mFile = mFolder.File("debug.log");
    GQXCDebugStream& debug = GQXCDebugStream::Get();
    debug.SetFileEncoding(GEncoding::GetUTF8());
    debug.SetFilePath(GPathName(mFile.c_str()));
    // The sink is switched on last, when encoding and path are already set, so no line goes out
    // under earlier settings.
    debug.SetSinkFile(true);
  }
  // The destructor's body runs before the members are destroyed, so the stream stops writing to
  // the file before its folder object goes.
  ~DebugCapture() { GQXCDebugStream::Get().SetSinkFile(false); }
  std::string Text() const {
    std::ifstream in(mFile, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    // Carriage returns are dropped, so the expected texts can use "\n" whatever line ending the
    // stream writes.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
  }

 private:
  TempFolder mFolder{"lpmsg"};
  std::string mFile;
};

int32_t ProcessingStatus() { return GQXLCEnums::kProcessing; }

// The cases use plain numbers because the values travel between processes: renumbering the enum
// fails here. 0 and 9 are only the bounds of the list, and 3 is a gap in it.
TEST(ProcessorStatusTest, TextsOfTheStatuses) {
  const struct {
    int32_t status;
    const char* text;
  } cases[] = {{1, "Idle"},       {2, "Not initialised"},      {4, "Processing"}, {5, "Received"}, {6, "Rejected"},
               {7, "NoResponse"}, {8, "Communications error"}, {0, "Unknown"},    {3, "Unknown"},  {9, "Unknown"},
               {-1, "Unknown"}};
  for (const auto& c : cases) EXPECT_STREQ(c.text, LPStatusText(c.status)) << c.status;
}

TEST(LibraryTextsTest, EveryLibraryCodeHasItsText) {
  UseLibraryTexts();
  std::set<int> ids;
  for (int i = 0; i < GQXCLibraryStringTableInitCount; ++i) {
    // insert reports false in second when the id is already in the set, so a duplicate table entry
    // fails with its id.
    EXPECT_TRUE(ids.insert(GQXCLibraryStringTableInit[i].id).second) << GQXCLibraryStringTableInit[i].id;
    EXPECT_NE("<none>", Text(GQXCLibraryStringTableInit[i].id));
  }
  // First and last code of each block, both included: {3201, 3204} stands for the ids 10003201 to
  // 10003204. Comparing whole sets catches a missing text as well as an unexpected one.
  const int ranges[][2] = {{0, 1},       {1001, 1019}, {2002, 2021}, {2201, 2219}, {2401, 2403}, {3001, 3028},
                           {3201, 3204}, {3401, 3411}, {3601, 3610}, {4001, 4001}, {5001, 5005}, {6001, 6004},
                           {7001, 7006}, {8001, 8015}, {8888, 8889}, {9999, 9999}};
  std::set<int> expected;
  for (const auto& r : ranges)
    for (int code = r[0]; code <= r[1]; ++code) expected.insert(10000000 + code);
  EXPECT_EQ(expected, ids);
  EXPECT_EQ(150, static_cast<int>(ids.size()));
  EXPECT_EQ("No Error", Text(10000000));
  EXPECT_EQ("The input argument is not valid, e.g. because a non-nil pointer is required, etc..", Text(10002201));
  EXPECT_EQ("Document is not a PDF document.", Text(10003017));
  EXPECT_EQ("The document does not contain Vouched PDF information.", Text(10005005));
  EXPECT_EQ("Contact Corvane to resolve this error.", Text(10008889));
}

TEST(DummyMessengerTest, WritesItsDebugLines) {
  UseLibraryTexts();
  DebugCapture capture;
  GQXLPDummyMessenger messenger(false);
  GQXCJobStatus status;
  status.mJobID = 12;
  status.mStatus = GQXCJobStatus::kProcessingPage;
  status.mPage = 3;
  status.mTotalPages = 8;
  status.mProgress = 0.25;
  messenger.SendJobStatus(status);
  GQXLPJob job;
  job.SetJobIDText("J-77");
  messenger.SendConfigurationStatus(job);
  // Without a status hook the messenger reports "Not initialised"; with the hook below it reports
  // "Processing". Both lines are expected, in this order.
  SetLPLayerHooks(GQXLPLayerHooks());
  messenger.SendProcessorStatus();
  GQXLPLayerHooks hooks;
  hooks.mProcessorStatus = &ProcessingStatus;
  SetLPLayerHooks(hooks);
  messenger.SendProcessorStatus();
  SetLPLayerHooks(GQXLPLayerHooks());
  messenger.SendSettingUpdateRequest(GQXCSetting());
  messenger.LogLibraryEvent(CQL_ERR_NOT_PDF);

  // Only the time stamp varies: 14 digits, then Z or an offset such as +01'00'. regex_match must
  // cover the whole text, so an additional or reordered line fails too.
  const std::regex expected(
      "GQXLPDummyMessenger SendJobStatus: D:\\d{14}(Z|[+-]\\d\\d'\\d\\d')\n"
      " - JobID  : 12\n"
      " - Status : 7\n"
      " - Page   : 3 of 8 \\( 25% \\)\n"
      "GQXLPDummyMessenger: SendConfigurationStatus for jobJ-77\n"
      "GQXLCDummyMessenger: SendProcessorStatus : Not initialised\\.\n"
      "GQXLCDummyMessenger: SendProcessorStatus : Processing\\.\n"
      "GQXLPDummyMessenger: SendSettingUpdateRequest \n"
      "GQXLPDummyMessenger: LogEvent: Document is not a PDF document\\.\n");
  const std::string text = capture.Text();
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST(DummyMessengerTest, LogThroughSendsEventsToTheCentralLog) {
  UseLibraryTexts();
  auto* transport = new qxctest::RecordingTransport(0);
  GQXCLogSupport::SetTransport(transport);
  DebugCapture capture;
  GQXLPDummyMessenger messenger(true);
  // Library codes arrive as 10000000 + code, so code 0 is sent as 10000000, while an event with
  // its own id keeps it.
  messenger.LogLibraryEvent(CQL_ERR_OUT_OF_MEMORY);
  messenger.LogLibraryEvent(0);
  GQXCDataString own(40700001);
  own.AddString("p1");
  messenger.LogEvent(own);
  EXPECT_EQ((std::vector<int>{10008004, 10000000, 40700001}), transport->Ids());
  // With log-through on, events go to the transport and leave nothing in the debug stream.
  EXPECT_EQ("", capture.Text());
  GQXCLogSupport::SetTransport(nullptr);
}

TEST(LayerMessengerTest, SettingAMessengerReplacesTheOneBefore) {
  // Holds only if no earlier test left a messenger behind; the test ends by setting null again for
  // the same reason.
  EXPECT_EQ(nullptr, GetLPMessenger());
  auto* first = new GQXLPDummyMessenger(true);
  SetLPMessenger(first);
  EXPECT_EQ(first, GetLPMessenger());
  SetLPMessenger(first);  // the same one again is kept, not deleted
  // Reads the flag through the stored pointer, which needs the object to be still alive; the cast
  // is valid because this test put that type there.
  EXPECT_TRUE(static_cast<GQXLPDummyMessenger*>(GetLPMessenger())->IsLogThrough());
  auto* second = new GQXLPDummyMessenger(false);
  // This deletes first, so the pointer must not be used from here on.
  SetLPMessenger(second);
  EXPECT_EQ(second, GetLPMessenger());
  SetLPMessenger(nullptr);
  EXPECT_EQ(nullptr, GetLPMessenger());
}

}  // namespace
