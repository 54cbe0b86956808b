#pragma once

class GString;

// The common layer's diagnostic lines, written to the process's debug stream. Callers test
// IsActive before they build a costly text.
class GQXCDebugLine {
 public:
  static bool IsActive();
  static void Write(const GString& line);
  static void WriteText(const char* line);
};
