// The folder input monitor's command line: "-s" with the sleep per tick beside the shared "-w".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "folderinputmonitor/GQXIMCommandLine.h"
#include "testing/Utf8Text.h"

namespace {

TEST(FolderInputMonitorCommandLine, TakesTheSleepTimeAndReportsWrongUses) {
  struct Case {
    std::vector<std::string> arguments;
    int sleep;
    int port;
    std::string printed;  // a text the output holds, or "" for no output at all
  };
  const char* const sleepError = "Wrong usage of the -s option, option ignored.";
  const Case cases[] = {
      {{}, 20, 50700, ""},
      {{"-s", "5", "-w", "7000"}, 5, 7000, ""},
      {{"-s"}, 20, 50700, sleepError},
      {{"-s", "abc"}, 20, 50700, sleepError},
      {{"-s", "-1"}, 20, 50700, sleepError},
      // A switch after "-s" is not its value: it is read as a switch of its own.
      {{"-s", "-w", "7000"}, 20, 7000, sleepError},
      {{"-w", "-s", "5"}, 5, 50700, "Wrong usage of the '-w' option"},
      {{"-x"}, 20, 50700, "Wrong usage of possible options"},
  };
  for (const Case& c : cases) {
    GQXIMCommandLine commandLine;
    GTable<GString> arguments;
    for (const std::string& argument : c.arguments) arguments.Append(GString::FromUTF8(argument.c_str()));
    commandLine.Parse(arguments);
    const std::string output = Utf8(commandLine.GetOutput());
    const std::string label = c.arguments.empty() ? "(none)" : c.arguments[0] + " ...";
    EXPECT_EQ(c.sleep, commandLine.GetSleepTime()) << label;
    EXPECT_EQ(c.port, commandLine.GetWatchdogPort()) << label;
    if (c.printed.empty())
      EXPECT_EQ("", output) << label;
    else
      EXPECT_NE(std::string::npos, output.find(c.printed)) << label << ": " << output;
  }
}

TEST(FolderInputMonitorCommandLine, UsageNamesEverySwitch) {
  GQXIMCommandLine commandLine;
  const std::string usage = Utf8(commandLine.GetUsage());
  EXPECT_EQ(0u, usage.find("\nQuarrixServerFolderInputMonitor [-h] [-c] [-da] [-dc] [-df [path]] [-dd] [-ds] "
                           "[-dw time] [-w port] [-s sleeptime]\n"));
  EXPECT_NE(std::string::npos, usage.find("\ts: sleeptime\n\twith sleeptime in ms\n"));
  EXPECT_NE(std::string::npos, usage.find("\tw: the port of the WatchDog."));
}

}  // namespace
