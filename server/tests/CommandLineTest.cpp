// The shared command line of the server processes: "-h", "-c", "-w" with its range, the
// wrong-usage texts, the cleaning of the words and the locator it installs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/debug/GQXCDebugStream.h"
#include "base/string/GBuffer.h"
#include "server/GQXCServerCommandLine.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCSoapServiceLocator.h"

namespace {

// Feeds word lists to a test double of the server command line and checks the port, the flags, the
// printed text and the installed locator that result. The double gathers what the base class
// prints into one string and counts key waits instead of blocking, so the whole output can be
// compared. Each test builds its own line objects, but the debug stream's level and the service
// locator belong to the process, so the tests that change them set them back or clear them at the
// end.
std::string Utf8(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  // An empty buffer's Data() is not relied on: the literal gives the constructor a valid pointer
  // to go with length 0.
  return std::string(bytes.Length() == 0 ? "" : bytes.Data(), bytes.Length());
}

// Compared as a whole, so a usage text printed along with this message would fail the test too.
const char kWrongW[] =
    "\nWrong usage of the '-w' option, option ignored.\n\t\tw\tthe port of the WatchDog.\n\t\t \t'port' is an Int32.\n";
const char kWrongOption[] = "\nWrong usage of possible options, option ignored.\n";

// Prints nowhere and never waits for a key; takes "-q" with a value as its own option.
class TestCommandLine : public GQXCServerCommandLine {
 public:
  TestCommandLine() : GQXCServerCommandLine(GString("QuarrixServerTest [-h] [-w port] [-q n]")) {
    SetOwnOptionsUsage(GString("\tq: the queue.\n"));
  }
  std::string Output() const { return Utf8(mPrinted); }
  std::string Usage() const { return Utf8(GetUsage()); }

  int mKeyWaits = 0;
  std::string mQueue;

 protected:
  // On success index is left on the value, not behind it. A "-q" that is the last word returns
  // false with index unchanged, so the base class still has to deal with it.
  bool ParseOwnOption(const GTable<GString>& arguments, int& index) override {
    if (!(arguments[index] == GString("-q")) || index + 1 >= arguments.Count()) return false;
    mQueue = Utf8(arguments[++index]);
    return true;
  }
  void Print(const GString& text) override { mPrinted += text; }
  void WaitForKey() override { ++mKeyWaits; }

 private:
  GString mPrinted;
};

// Only the given words are passed, with no program name in front of them.
void Parse(TestCommandLine& line, const std::vector<const char*>& words) {
  line.Parse(static_cast<int>(words.size()), words.data());
}

TEST(ServerCommandLine, WatchdogPortCases) {
  // The default 50700 stays when the value is missing, has trailing characters, is out of the
  // range 1 to 65535 or is too big for an Int32. Empty words are skipped and surrounding quotes
  // removed. In the last row the second "-w" has no value: it prints the message but keeps the
  // 50800 of the first.
  const struct {
    std::vector<const char*> words;
    int port;
    bool wrongUsage;
  } cases[] = {
      {{}, 50700, false},
      {{"-w"}, 50700, true},
      {{"-w", "50800"}, 50800, false},
      {{"-w", "1"}, 1, false},
      {{"-w", "65535"}, 65535, false},
      {{"-w", "0"}, 50700, true},
      {{"-w", "65536"}, 50700, true},
      {{"-w", "50800x"}, 50700, true},
      {{"-w", "99999999999"}, 50700, true},
      {{"", "-w", "", "50800"}, 50800, false},
      {{"\"-w\"", "\"50800\""}, 50800, false},
      {{"-w", "50800", "-w"}, 50800, true},
  };
  for (const auto& each : cases) {
    TestCommandLine line;
    Parse(line, each.words);
    std::string shown;
    // Brackets make empty words visible in a failure message: the row with two empty words shows
    // as [][-w][][50800].
    for (const char* word : each.words) shown += std::string("[") + word + "]";
    EXPECT_EQ(each.port, line.GetWatchdogPort()) << shown;
    EXPECT_EQ(each.wrongUsage ? kWrongW : "", line.Output()) << shown;
  }
}

TEST(ServerCommandLine, AnOptionAfterWIsNotTakenAsThePort) {
  TestCommandLine line;
  // "-w" finds "-c" where its port should be, reports wrong usage and leaves "-c" to be parsed as
  // an option of its own.
  Parse(line, {"-w", "-c", "-q", "7"});
  EXPECT_EQ(50700, line.GetWatchdogPort());
  EXPECT_EQ(kWrongW, line.Output());
  EXPECT_TRUE(line.IsConsoleKept());
  EXPECT_EQ("7", line.mQueue);
}

TEST(ServerCommandLine, HelpAndUnknownOptionsShowTheUsageAndGoOn) {
  TestCommandLine help;
  Parse(help, {"-h", "-w", "50800"});
  EXPECT_TRUE(help.WasHelpShown());
  EXPECT_EQ(help.Usage(), help.Output());
  EXPECT_EQ(1, help.mKeyWaits);
  EXPECT_EQ(50800, help.GetWatchdogPort());
  EXPECT_FALSE(help.IsConsoleKept());

  TestCommandLine unknown;
  Parse(unknown, {"-x", "-c"});
  // An unknown option prints its message first and then the same usage text as "-h", with a single
  // key wait for both.
  EXPECT_EQ(kWrongOption + unknown.Usage(), unknown.Output());
  EXPECT_EQ(1, unknown.mKeyWaits);
  EXPECT_TRUE(unknown.IsConsoleKept());
}

TEST(ServerCommandLine, TheUsageListsTheSharedSwitchesAndTheProcessesOwn) {
  TestCommandLine line;
  const std::string expected =
      "QuarrixServerTest [-h] [-w port] [-q n]\n"
      "\th : print this information.\n"
      "\t-c :show console (Windows only).\n"
      "\t-dc: Log to the console.\n"
      "\t-dd: Log to the debugger.\n"
      "\t-df (path) : log info to file.\n"
      "\t path : Optional. The location of the output file, cross platform description.\n"
      "\t-ds : Log info to stdout.\n"
      "\t-dw (time) : Wait <time> in seconds as soon as this flag is encountered, to attach your debugger. Default "
      "is 30.\n"
      "\t-dl: level of information logged. Value going from 0 (minimum) to 6 (maximum) - 3 = normal level.\n"
      "\t-dsoap: Log the soap communication.\n"
      "\tw: the port of the WatchDog.\n"
      "\t   'port' is an Int32, default is 50700 when option is not used.\n"
      "\tq: the queue.\n"
      "\n\npress any key to continue.";
  EXPECT_EQ(expected, line.Usage());
}

TEST(ServerCommandLine, TheDebugSwitchesGoToTheDebugStream) {
  GQXCDebugStream& stream = GQXCDebugStream::Get();
  const int level = stream.GetConfiguredLevel();
  TestCommandLine line;
  Parse(line, {"-dl", "5", "-w", "50800", "-q", "2"});
  EXPECT_EQ(5, stream.GetConfiguredLevel());
  EXPECT_EQ(50800, line.GetWatchdogPort());
  EXPECT_EQ("2", line.mQueue);
  EXPECT_EQ("", line.Output());
  // The checks above are EXPECTs, which go on after a failure, so the saved level is put back even
  // then.
  stream.SetConfiguredLevel(level);
}

TEST(ServerCommandLine, UnescapesWhenTheProcessAsksForIt) {
  TestCommandLine line;
  // mQueue is filled during Parse, so this has to be set before it. The word holds a backslash and
  // a "t", which become one tab character.
  line.SetUnescape(true);
  Parse(line, {"-q", "a\\tb"});
  EXPECT_EQ("a\tb", line.mQueue);
}

TEST(ServerCommandLine, InstallsTheLocatorForTheWatchdogPort) {
  TestCommandLine line;
  Parse(line, {"-w", "50800"});
  line.InstallServiceLocator();
  auto* locator = dynamic_cast<GQXCSoapServiceLocator*>(GetServiceLocator());
  ASSERT_NE(nullptr, locator);
  GString address;
  int port = 0;
  locator->GetConnectLocation(GBuffer("WatchDog"), GBuffer("any"), address, port);
  EXPECT_EQ("127.0.0.1", Utf8(address));
  EXPECT_EQ(50800, port);
  // The locator is global to the process; clearing it keeps later tests from finding this one.
  SetServiceLocator(nullptr);
}

}  // namespace
