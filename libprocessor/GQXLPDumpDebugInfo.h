#pragma once

class GString;

// The processor's dump, queued by DumpDebugInfo and run on the main thread: the debug file
// "QXLibProcessor<id>DebugInfo.log" switched by the tri-state, the status block appended to
// "QXLibProcessor<id>StatusInfo.log" (the interface's state and the job handler's) and the
// support information. A dump that fails leaves no trace.
void GQXLPDumpDebugInfo(const GString& logFolder, int fileLogging);

// The interface's state as the status block prints it, one item a line.
GString GQXLPDumpInterfaceState();
