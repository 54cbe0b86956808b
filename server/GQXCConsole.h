#pragma once

class GString;

// The console of a server process: what its command line prints and the key press its usage
// waits for.
class GQXCConsole {
 public:
  // Writes the text as UTF-8 to the standard output.
  static void Write(const GString& text);
  static bool IsInputTerminal();
  // Waits for one key (a line on a terminal in canonical mode).
  static void ReadKey();
};
