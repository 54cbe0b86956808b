/*
 * Passes each report to the installed sink or, without one, builds a text line from it and writes
 * that to the debug output at level 0. The sink pointer is the only shared state, and it is
 * atomic, so it can be changed while other threads report.
 */
#include "soap/frame/GQXCCentralLog.h"

#include <atomic>

#include "base/error/GException.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCDebugOutput.h"

namespace {

std::atomic<GQXCCentralLogSink*> gSink{nullptr};

}  // namespace

void GQXCCentralLog::SetSink(GQXCCentralLogSink* sink) { gSink = sink; }

void GQXCCentralLog::LogException(const GException& exception, const GString& location) {
  // The pointer is read once, so the test and the call use the same sink even if SetSink runs in
  // between. A sink being replaced must therefore outlive the calls already under way.
  if (GQXCCentralLogSink* sink = gSink) {
    sink->LogException(exception, location);
    return;
  }
  GString line("Exception: ");
  GString description;
  exception.GetDescription(description);
  line += description;
  line += GString(" (");
  line += GString(exception.GetCode());
  line += GString("), caught at ");
  line += location;
  line += GString("\n");
  GQXCDebugOutput::WriteAt(0, line);
}

void GQXCCentralLog::LogInformation(int32_t messageID, const std::vector<GString>& arguments, const GString& text) {
  // The sink gets the id and the arguments but not the text; without a sink it is the other way
  // round.
  if (GQXCCentralLogSink* sink = gSink) {
    sink->LogInformation(messageID, arguments);
    return;
  }
  GString line(text);
  line += GString("\n");
  GQXCDebugOutput::WriteAt(0, line);
}

void GQXCCentralLog::LogIllegalValue(const GString& location, const GString& parameter, int value) {
  if (GQXCCentralLogSink* sink = gSink) {
    sink->LogIllegalValue(location, parameter, value);
    return;
  }
  GString line("Internal error: Illegal value ");
  line += GString(value);
  line += GString(" encountered in component ");
  line += location;
  line += GString(" (enum ");
  line += parameter;
  line += GString(").\n");
  GQXCDebugOutput::WriteAt(0, line);
}
