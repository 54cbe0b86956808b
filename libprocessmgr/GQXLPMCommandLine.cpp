#include "libprocessmgr/GQXLPMCommandLine.h"

#include "base/container/GTable.h"
#include "base/string/GString.h"

GQXLPMCommandLine::GQXLPMCommandLine()
    : GQXCServerCommandLine(GString("QuarrixServerLibProcessMgr [-h] [-q nb] [-w port]")),
      mQueueCapacity(kDefaultQueueCapacity) {
  SetOwnOptionsUsage(GString("       -q nb\n        The number of queues for the scheduler, default is 2000.\n"));
}

bool GQXLPMCommandLine::ParseOwnOption(const GTable<GString>& arguments, int& index) {
  if (arguments[index] != GString("-q") || index + 1 >= arguments.Count()) return false;
  int capacity = 0;
  // A capacity of 0 or less would leave the activation queue unable to hold a single request.
  if (!ParseInt32(arguments[index + 1], capacity) || capacity < 1) return false;
  mQueueCapacity = static_cast<unsigned>(capacity);
  ++index;
  return true;
}
