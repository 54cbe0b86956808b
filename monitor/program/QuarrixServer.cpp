#include <cstdio>
#include <string>

#include "base/error/GException.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "monitor/program/QuarrixServerBackEnd.h"
#include "monitor/shell/GQXMUMain.h"
#include "monitor/shell/GQXMUMonitorParts.h"

int main(int argc, char** argv) {
  if (!InstallMonitorBackEnd()) return 1;
  GQXMUInstallMonitorParts();
  int result = 0;
  // A start-up that fails has undone its steps already; the user learns why on the standard error
  // and the system from the exit status.
  try {
    result = GQXMUMonitorMain(argc, argv);
  } catch (const GException& exception) {
    GString description;
    exception.GetDescription(description);
    const GBuffer text = description.ToUTF8();
    std::fprintf(stderr, "QuarrixServer: %s\n", std::string(text.CStr(), static_cast<size_t>(text.Length())).c_str());
    result = 1;
  } catch (...) {
    std::fprintf(stderr, "QuarrixServer: the monitor could not start\n");
    result = 1;
  }
  UninstallMonitorBackEnd();
  return result;
}
