#pragma once

class GString;

// A piece of work for the process's main thread: a heap object that owns copies of everything
// the work needs and does it when Run is called. Producers on any thread hand requests to the
// activation queue; the scheduler runs each once on the main thread and then deletes it.
class GQXCMethodRequest {
 public:
  GQXCMethodRequest() : mPriority(0) {}
  GQXCMethodRequest(const GQXCMethodRequest&) = delete;
  GQXCMethodRequest& operator=(const GQXCMethodRequest&) = delete;
  virtual ~GQXCMethodRequest();

  virtual void Run() = 0;
  // "GQXCMethodRequest with priority " and the priority, which no request changes from 0.
  virtual GString GetName() const;

 protected:
  // Neither the queue nor the scheduler orders by it; it only shows in the name.
  int mPriority;
};
