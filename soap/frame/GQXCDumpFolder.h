#pragma once

#include <string>

class GString;
struct soap;

// What the servers' DumpDebugInfo operations share. A dump writes its files into the folder the
// caller names, so only into a folder the caller could write into itself; the dump itself runs
// on the main thread, queued on the activation queue.

// The dump's work on the main thread: the folder and the tri-state of the debug file (0 off,
// 2 on, 1 unchanged).
using GQXCDumpFunction = void (*)(const GString& folder, int triState);

// The folder of a DumpDebugInfo call that must name an existing folder by an absolute path:
// SOAP_OK with the folder when it does and the caller may write into it; otherwise the sender
// fault the call answers.
int GQXCCheckDumpFolder(soap* context, const std::string& path, GString& outFolder);

// Queues the dump into the folder the caller names, with the wire's tri-state taken as the dumps
// take it; refused when the caller may not write into the folder.
int GQXCQueueDump(soap* context, const std::string& path, int wireTriState, GQXCDumpFunction dump);

// As GQXCQueueDump for a process that answers a folder that does not exist as done, with nothing
// written, and hands the wire's tri-state on as it came.
int GQXCQueueDumpIntoExistingFolder(soap* context, const std::string& path, int wireTriState, GQXCDumpFunction dump);
