#pragma once

#include "soap/frame/GQXCDebugSink.h"

class GString;

// The process's debug stream as the frame writes to it: a current message level and a switch
// level ("-dl" 0 to 6). Without an installed sink the text goes to the process's GQXCDebugStream
// at the message level, filtered by that stream's own level switch and sinks; an installed sink
// (a test's recorder) takes it instead, filtered by the switch level here. Every call may come
// from any thread.
class GQXCDebugOutput {
 public:
  static int GetMessageLevel();
  static void SetMessageLevel(int level);
  static int GetSwitchLevel();
  static void SetSwitchLevel(int level);
  // Installs the sink (not owned; null removes it).
  static void SetSink(GQXCDebugSink* sink);

  static bool IsEnabled();
  // Writes at the current message level. The text is one line: control characters in it
  // (GQXCTraceText), a line end that ends it aside, are replaced.
  static void Write(const GString& text);
  // Writes at the given level; the message level is back to what it was afterwards.
  static void WriteAt(int level, const GString& text);
};
