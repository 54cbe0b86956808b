#pragma once

class GPathName;

// What the monitor knows and does of the watchdog program: where it lies (beside the monitor),
// whether it answers and for whom it runs, and starting, registering and stopping it.

// Bits of GetWatchdogState.
enum : int {
  kWatchdogAnswered = 1,
  kWatchdogProgramPresent = 2,
  kWatchdogLoginItem = 4,
  kWatchdogLoginItemOfCurrentUser = 8,
};

// The monitor's own program path with the name "QuarrixServerWatchdog" (programs have no
// extension here).
GPathName GetWatchdogPath();
// Asks the watchdog (at most its 10 s send and 20 s receive time-outs) and looks for the program.
// Raises GSimpleException 40068 when the program path is not absolute.
int GetWatchdogState();
// Starts the program without arguments and without waiting; 40068 for a relative path, 40053
// when the file is not a program.
void StartWatchdogProgram();
// Registers the program as the watchdog's service (the server frame's service unit).
void InstallWatchdogService();
// Forwarded to the SOAP tool.
bool QuitWatchdog(bool removeFromLoginItems);
bool ForceQuitWatchdogChildren();
