#pragma once

#include "base/container/GTable.h"
#include "soap/frame/GQXCMethodRequest.h"

class GQXCOwnedPtr;

// A request made of requests, run in order as one: a served call that traces its handling
// queues its opening line, the call and its closing line together.
class GQXCMethodRequestList : public GQXCMethodRequest {
 public:
  GQXCMethodRequestList() = default;
  // Deletes the members from the last to the first.
  ~GQXCMethodRequestList() override;

  // Takes ownership of the request (null is ignored).
  void Append(GQXCMethodRequest* request);
  // Takes the request out of the holder; an empty holder adds nothing.
  void Append(GQXCOwnedPtr& request);
  int Count() const { return mRequests.Count(); }

  // Runs the members first to last; an exception of a member ends the run there.
  void Run() override;

 private:
  GTable<GQXCMethodRequest*> mRequests;
};
