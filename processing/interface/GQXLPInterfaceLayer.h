#pragma once

#include "base/string/GString.h"

class GPathName;
class GQXLPInterface;
class GQXLPJobHandler;

// The library processing layer of a process: one interface, one messenger and one job handler,
// started and stopped as a reference-counted layer. The first start makes the log-through dummy
// messenger (a processor replaces it with its own), the job handler of the instance's kind and
// the interface; only the last stop removes them.
void CreateLPInterfaceLayer(const GString& processorID, const GPathName& resourcePath, bool validityChecker);
void DestroyLPInterfaceLayer();

void CreateLPInterface(const GString& processorID, const GPathName& resourcePath, bool validityChecker);
// Finalises a library still initialised, then deletes the interface.
void DestroyLPInterface();
GQXLPInterface* GetLPInterface();

GQXLPJobHandler* GetLPJobHandler();
// Deletes the handler it replaces.
void SetLPJobHandler(GQXLPJobHandler* handler);

// The process quits at the next turn of its main loop when this signal is emitted: the library
// is considered damaged and the watchdog starts the process afresh.
constexpr int kGQXLPQuitSignal = 31;
void GQXLPEmitQuitSignal();
