#pragma once

class GString;
template <class T>
class GTable;

// The watchdog process's start-up and end, shared by the service and the desktop form.

// Prepares the process-wide objects (messages, version record, preference levels and session
// file, running services, locator, proxy manager) and checks the arguments (program path first).
// False when help was asked for ("-h"): the caller ends without starting anything. A GException
// passes to the caller.
bool StartWatchdogApplication(const GTable<GString>& arguments);
bool StartWatchdogApplication(int argc, const char* const* argv);
// Deletes the running services, the locator, the proxy manager and the version record.
void EndWatchdogApplication();

// The port the watchdog serves on: 50700 unless "-w" gave another (tests run their own).
int GetWatchdogPort();
// Whether the arguments asked to keep the console (a debug switch that writes to it).
bool IsWatchdogConsoleKept();
// What the argument check printed (also written to the standard output).
const GString& GetWatchdogStartupOutput();
