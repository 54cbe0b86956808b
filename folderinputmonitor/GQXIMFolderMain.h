#pragma once

class GQXIMCommandLine;

// The folder input monitor process: start-up, main loop and end. The exit code is always 0.
class GQXIMFolderMain {
 public:
  static constexpr unsigned kActivationQueueCapacity = 2000;

  static int main(int argc, char** argv);

  // Creates the process-wide objects in their order: the common layer, the version record, the
  // locator client for the watchdog's port, the proxy manager and the central log's way to the
  // logger, the activation queue, the running services with the monitor's listener, the monitor.
  // A GException (or a GQXCDataString) passes to the caller.
  static void InitializeApplication(const GQXIMCommandLine& commandLine);
  // Releases them in reverse order; safe after a set-up that failed half-way.
  static void FinalizeApplication();
};
