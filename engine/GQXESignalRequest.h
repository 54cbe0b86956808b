#pragma once

#include "base/signal/GSignal.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCMethodRequest.h"

// A queued emission of one of the engine's signals with a copy of its message, so that a served
// operation's work reaches the receivers on the main thread. The name, when given, describes the
// request in the queue's traces.
template <class M>
class GQXESignalRequest : public GQXCMethodRequest {
 public:
  GQXESignalRequest(int signalID, const M& message, const char* name = nullptr)
      : mSignalID(signalID), mMessage(message), mName(name) {}

  void Run() override {
    M message(mMessage);
    GSignal<M>::Get(mSignalID)->Emit(message);
  }
  GString GetName() const override { return mName != nullptr ? GString(mName) : GQXCMethodRequest::GetName(); }

 private:
  int mSignalID;
  M mMessage;
  const char* mName;
};
