/*
 * Locates the watchdog program beside the running application, merges its presence on disk with
 * the watchdog's own answer into one set of bits, and launches, registers or stops it. Work on the
 * program file goes through an absolute-path check that raises 40068. Work on the running watchdog
 * goes through the monitor's SOAP tool and counts as unanswered or failed when there are no tools.
 */
#include "monitor/tools/GQXMTWatchdogAccount.h"

#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "base/process/GProcess.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "server/GQXCWatchdogService.h"
#include "soap/frame/GQXCDebugOutput.h"

namespace {

constexpr int kNotAbsolute = 40068;
constexpr int kStateLevel = 4;

GPathName AbsoluteWatchdogPath() {
  const GPathName path = GetWatchdogPath();
  // IsEmpty comes first so that UnitAt(0) is not asked of an empty path; an empty path ends in
  // 40068 just as a relative one does.
  if (path.IsEmpty() || path.GetInternalString().UnitAt(0) != u'/') throw GSimpleException(kNotAbsolute);
  return path;
}

GQXMTSOAPTool* SoapTool() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr ? tools->mSOAPTool : nullptr;
}

GString Word(bool flag) { return GString(flag ? "true" : "false"); }

}  // namespace

GPathName GetWatchdogPath() {
  GPathName path;
  GGetApplicationPath(path);
  if (path.IsEmpty()) return path;
  path.SetLeafName(GString("QuarrixServerWatchdog"));
  return path;
}

int GetWatchdogState() {
  GString currentUser;
  GSystem::GetUserName(currentUser);
  bool loginItem = false;
  GString loginUser;
  GQXMTSOAPTool* soapTool = SoapTool();
  const bool answered = soapTool != nullptr && soapTool->WatchdogIsRunningAsLoginItem(loginItem, loginUser);
  const GPathName path = AbsoluteWatchdogPath();
  int state = 0;
  if (answered) state |= kWatchdogAnswered;
  if (GFileExists(path)) state |= kWatchdogProgramPresent;
  if (answered && loginItem) state |= kWatchdogLoginItem;
  // Tested apart from the login item bit: a watchdog that is no login item but names the current
  // user, with its program present, gives 1 + 2 + 8 = 11. Without the answered test, a user name
  // left empty by a failed call could equal an empty current user.
  if (answered && loginUser == currentUser) state |= kWatchdogLoginItemOfCurrentUser;
  GString line("theWatchdogRunning = ");
  line += Word(answered);
  line += GString(" theLogInItem = ");
  line += Word(answered && loginItem);
  line += GString(" theLogInItemUser = ");
  line += loginUser;
  line += GString(" theCurrentUser = ");
  line += currentUser;
  line += GString("\n");
  GQXCDebugOutput::WriteAt(kStateLevel, line);
  return state;
}

void StartWatchdogProgram() { GLaunchProcess(AbsoluteWatchdogPath(), false, GString()); }

void InstallWatchdogService() { InstallWatchdogService(AbsoluteWatchdogPath()); }

bool QuitWatchdog(bool removeFromLoginItems) {
  GQXMTSOAPTool* soapTool = SoapTool();
  return soapTool != nullptr && soapTool->QuitWatchdog(removeFromLoginItems);
}

bool ForceQuitWatchdogChildren() {
  GQXMTSOAPTool* soapTool = SoapTool();
  return soapTool != nullptr && soapTool->ForceQuitWatchdogChildren();
}
