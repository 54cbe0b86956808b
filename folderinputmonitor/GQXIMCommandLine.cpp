#include "folderinputmonitor/GQXIMCommandLine.h"

namespace {

const char kUsageHeader[] =
    "\nQuarrixServerFolderInputMonitor [-h] [-c] [-da] [-dc] [-df [path]] [-dd] [-ds] [-dw time] [-w port] "
    "[-s sleeptime]\n";
const char kWrongSleep[] =
    "\nWrong usage of the -s option, option ignored.\n"
    "\tQuarrixServerFolderInputMonitor -s sleeptime\n"
    "\twith sleeptime in ms\n";
// A minute per tick would leave the watchdog's pings and the engine's calls waiting for ever.
constexpr int kMaxSleep = 60000;

}  // namespace

GQXIMCommandLine::GQXIMCommandLine() : GQXCServerCommandLine(GString(kUsageHeader)), mSleepTime(kDefaultSleep) {
  SetOwnOptionsUsage(GString("\ts: sleeptime\n\twith sleeptime in ms\n"));
}

bool GQXIMCommandLine::ParseOwnOption(const GTable<GString>& arguments, int& index) {
  if (arguments[index] != GString("-s")) return false;
  int sleep = 0;
  if (index + 1 < arguments.Count() && !IsOption(arguments[index + 1])) {
    // The value is used up with the option, right or wrong.
    ++index;
    if (ParseInt32(arguments[index], sleep) && sleep >= 0 && sleep <= kMaxSleep) {
      mSleepTime = sleep;
      return true;
    }
  }
  Print(GString(kWrongSleep));
  return true;
}
