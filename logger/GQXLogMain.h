#pragma once

// The logger process: its command line, its start-up in order, its main loop and its end.
class GQXLogMain {
 public:
  // The body of the program's entry point; 0 in every case.
  static int main(int argc, const char* const* argv);
  // Common layer, proxy manager and the central log's transport, version record, preferences,
  // localisation, activation queue (20), running services with their listener, then the logger's
  // own transport for its central log.
  static void InitializeApplication();
  static void FinalizeApplication();
  static void PrintUsage();
};

// The receiver with its sinks (and the network services the mailer needs), and its end.
void GQXLogInitializeReceiver();
void GQXLogFinalizeReceiver();
