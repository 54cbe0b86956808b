#include "engine/GQXEServedOperation.h"

#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"
#include "soap/frame/GQXCSoapText.h"

void GQXEEnqueue(GQXCMethodRequest* request) {
  if (GQXCActivationQueue* queue = GetActivationQueue())
    queue->Enqueue(request);
  else
    delete request;
}

void GQXEEnqueue(GQXCOwnedPtr request) {
  if (GQXCActivationQueue* queue = GetActivationQueue()) queue->Enqueue(request);
}

void GQXEEnqueueTraced(const char* trace, GQXCMethodRequest* work) {
  GQXCMethodRequestList* list = new GQXCMethodRequestList;
  GQXCLogRequest* line = new GQXCLogRequest;
  *line << trace << "\n";
  list->Append(line);
  list->Append(work);
  GQXEEnqueue(list);
}

bool GQXEDumpFolder(const std::string& path, GString& outFolder) {
  outFolder = GQXCSoapText::ToString(path);
  return !path.empty() && path[0] == '/' && IsExistingFolder(GPathName(outFolder));
}

int GQXETriState(int wire) { return wire == 0 ? 0 : wire == 2 ? 2 : 1; }

