/*
 * Binds a callable to a message code and to the owner that runs it.
 */
#include "sysframework/broadcast/MessageCallBack.h"

#include <utility>

#include "sysframework/broadcast/CallBackAware.h"

namespace NimSys {
MessageCallBack::MessageCallBack(uint32_t message, Function function)
    : mOwner(nullptr), mMessage(message), mFunction(std::move(function)) {}

MessageCallBack::~MessageCallBack() {
  if (mOwner != nullptr) mOwner->RemoveCallBack(this);
}

void MessageCallBack::Invoke(BroadcastParameter* parameter) {
  // An empty std::function throws when called, so a callback built without a function does nothing
  // instead.
  if (mFunction) mFunction(parameter);
}

void MessageCallBack::AttachTo(CallBackAware* owner) {
  mOwner = owner;
  if (owner != nullptr) owner->AddCallBack(this);
}
}  // namespace NimSys
