#pragma once

class GQXCDumpStream;
class GQXCRunningServices;
class GQXWProcessMonitor;
class GQXWWatchedProcess;
class GString;

// The watchdog's DumpDebugInfo: switches "WatchdogDebugInfo.log" in the folder on or off (tri-state
// 0 off, 1 latent, 2 on; any other value counts as off), appends a status report of the process
// monitor and the running-services table to "WatchdogStatusInfo.log", and passes the request on
// to every running service of the table, in a fixed order; a service that fails adds a line to
// the status file. Never raises: what goes wrong ends the dump there. Takes the process lock for
// its own report and for the list of services to relay to, and makes the relayed calls without
// it, so that a peer that hangs holds up the caller alone, never the main loop; a caller that
// holds the lock itself keeps it through the calls.
void GQXWDumpDebugInfo(const GString& logFolder, int triState);

// The blocks of the status report; an object that does not exist ends its block after its
// "Address = " line.
namespace GQXWDumpWriters {
void WriteProcessMonitor(GQXCDumpStream& out, const GQXWProcessMonitor* monitor);
void WriteWatchedProcess(GQXCDumpStream& out, GQXWWatchedProcess* process);
void WriteRunningServices(GQXCDumpStream& out, const GQXCRunningServices* services);
}  // namespace GQXWDumpWriters
