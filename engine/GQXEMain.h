#pragma once

// The engine program: command line, start-up of its layers, the main loop and the shut-down
// in reverse order. "-upgrade" runs the one-off upgrade of older server data instead of the
// engine.
class GQXEMain {
 public:
  // The exit code: 0, or -1 when the upgrade failed.
  static int main(int argc, const char* const* argv);
  // Starts the engine's layers in order: common layer and string tables, version and support
  // information, preferences, localisation and the hot folders. Raises what fails.
  static void InitializeApplication();
  // Takes the layers down in reverse order; safe after a partial start-up.
  static void FinalizeApplication();
};
