#pragma once

// The cleaner program: command line, start-up, main loop and shut-down.
class GQXCLMain {
 public:
  // The program's entry; the exit code is 0 after a Quit, 1 when the start-up or the loop failed.
  static int main(int argc, const char* const* argv);
  // Builds the process-wide objects in order; raises what fails (a clean-data file that cannot
  // be read raises its message, a GQXCDataString).
  static void Startup(int watchdogPort);
  // Releases what Startup built, in reverse order; safe after a partial start-up.
  static void Shutdown();
};
