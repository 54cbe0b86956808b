/*
 * Starts the cleaner's full pass when the queued request is run, and does nothing when no cleaner
 * is registered.
 */
#include "cleaner/GQXCLMethodRequest_RunCleaner.h"

#include "base/debug/GQXCDebugStream.h"
#include "base/time/GDateTime.h"
#include "cleaner/GQXCLCleaner.h"

void GQXCLMethodRequest_RunCleaner::Run() {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (debug.IsActive()) debug << GDateTime() << " - GQXESoapServer::GQXCLMethodRequest_RunCleaner::Run(  )\n";
  if (GQXCLCleaner* cleaner = GetCleaner()) cleaner->RunCleaner();
}
