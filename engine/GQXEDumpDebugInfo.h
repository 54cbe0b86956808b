#pragma once

class GQXCDumpStream;
class GQXEHotFolders;
class GString;

// The engine's debug dump into a folder a support request names: "EngineDebugInfo.log" (the
// debug log, switched by the tri-state: 0 off, 1 unchanged, 2 on), "EngineStatusInfo.log" (the
// hot folders, appended), "SupportInfo.log" (rewritten) and "QuarrixLibraryInfo.log" (the PDF
// library's identity, appended). Runs on the main thread under the process lock.
void GQXEDumpDebugInfo(const GString& folder, int triState);
// The collection's dump; a null collection gives its address line only.
void WriteHotFoldersDump(GQXCDumpStream& out, const GQXEHotFolders* hotFolders);
