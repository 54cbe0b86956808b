#pragma once

class GString;

// Receives the lines that pass the debug output's level switch.
class GQXCDebugSink {
 public:
  virtual ~GQXCDebugSink();
  virtual void WriteDebugText(const GString& text) = 0;
};
