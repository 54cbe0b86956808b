/*
 * Owns its member requests: appending hands them over, running keeps them, and the destructor
 * deletes them.
 */
#include "soap/frame/GQXCMethodRequestList.h"

#include "soap/frame/GQXCOwnedPtr.h"

GQXCMethodRequestList::~GQXCMethodRequestList() { mRequests.DeleteAll(); }

void GQXCMethodRequestList::Append(GQXCMethodRequest* request) {
  if (request == nullptr) return;
  try {
    mRequests.Append(request);
  } catch (...) {
    // Ownership has already passed to the list, so a failed append must delete the request.
    delete request;
    throw;
  }
}

void GQXCMethodRequestList::Append(GQXCOwnedPtr& request) {
  if (request.Owns()) Append(request.Release());
}

void GQXCMethodRequestList::Run() {
  for (GQXCMethodRequest* request : mRequests) request->Run();
}
