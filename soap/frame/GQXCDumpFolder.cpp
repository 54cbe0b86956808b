/*
 * Checks the folder a caller names for a debug dump and queues the dump function for the main
 * thread instead of running it in the served call. Both queueing functions check the caller's
 * access before they build the request, so a refused call leaves nothing in the queue.
 */
#include "soap/frame/GQXCDumpFolder.h"

#include <stdsoap2.h>

#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCCallerAccess.h"
#include "soap/frame/GQXCEnumMappers.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCSoapText.h"

namespace {

constexpr const char* kOperation = "DumpDebugInfo";

int CheckAccess(soap* context, const std::string& path) {
  std::string why;
  if (!GQXCCallerMayUse(path, kGQXCWrite | kGQXCSearch, why)) return GQXCRefusePath(context, kOperation, path, why);
  return SOAP_OK;
}

void Enqueue(GQXCDumpFunction dump, const GString& folder, int triState) {
  GQXCOwnedPtr request = MakeFunctionRequest(dump, folder, triState);
  // Without an activation queue the request is dropped, and the callers still answer SOAP_OK.
  if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(request);
}

}  // namespace

int GQXCCheckDumpFolder(soap* context, const std::string& path, GString& outFolder) {
  // Set before the checks, so it holds the converted path even when the call is refused.
  outFolder = GQXCSoapText::ToString(path);
  // A path the system cannot examine (too long, a loop of links, no access) names no folder
  // either.
  if (path.empty() || path[0] != '/' || !IsExistingFolder(GPathName(outFolder)))
    return soap_sender_fault(context, "DumpDebugInfo: the log folder must be an absolute path of an existing folder",
                             nullptr);
  return CheckAccess(context, path);
}

int GQXCQueueDump(soap* context, const std::string& path, int wireTriState, GQXCDumpFunction dump) {
  // There is no separate test that the folder exists. For a restricted caller the access check
  // refuses a missing one, as it is asked without kGQXCMayBeMissing.
  const int refused = CheckAccess(context, path);
  if (refused != SOAP_OK) return refused;
  Enqueue(dump, GQXCSoapText::ToString(path), SoapToEnumTriState(wireTriState));
  return SOAP_OK;
}

int GQXCQueueDumpIntoExistingFolder(soap* context, const std::string& path, int wireTriState, GQXCDumpFunction dump) {
  const GPathName folder(GQXCSoapText::ToString(path));
  // A missing folder is no error here: the call succeeds and no dump is queued.
  if (!IsExistingFolder(folder)) return SOAP_OK;
  const int refused = CheckAccess(context, path);
  if (refused != SOAP_OK) return refused;
  Enqueue(dump, folder.GetInternalString(), wireTriState);
  return SOAP_OK;
}
