#include <new>

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/net/GNetServices.h"
#include "base/path/GPathName.h"
#include "base/process/PPosixProcess.h"
#include "base/string/GString.h"

namespace {
// Starts the desktop's opener with the text as its one argument; false when it cannot start.
bool StartOpener(const GString& text) {
  try {
    GPathName program;
    if (!PPosixFindProgramInPath(GString("xdg-open"), program)) return false;
    GTable<GString> argv;
    argv.Append(GString("xdg-open"));
    argv.Append(text);
    PPosixSpawn(program, argv, false);
    return true;
  } catch (const GException&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
}  // namespace

bool GNetOpenInBrowser(const GString& text) {
  GString copy(text);
  const bool isFile = copy.Find(GString("file://")) >= 0;
  const bool started = StartOpener(text);
  // A web address counts as handed over whatever the opener did; a document needs it started.
  return isFile ? started : true;
}
