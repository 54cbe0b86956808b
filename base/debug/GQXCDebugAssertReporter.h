#pragma once

// Writes assertion failures into the process's debug stream, framed so that they stand out in a
// dump. The log and assert settings own the reporter that the "-dt" switch installs.
class GQXCDebugAssertReporter {
 public:
  GQXCDebugAssertReporter() = default;
  virtual ~GQXCDebugAssertReporter();
  // Written at the stream's current message level, only when the stream is active.
  virtual void ReportAssert(const char* condition, const char* fileName, int lineNumber);
};
