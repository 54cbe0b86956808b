#pragma once

#include <cstdint>
#include <functional>

namespace NimSys {
class BroadcastParameter;
class CallBackAware;

// A callable run for every broadcast of one message code by its owner.
class MessageCallBack {
 public:
  using Function = std::function<void(BroadcastParameter*)>;

  MessageCallBack(uint32_t message, Function function);
  MessageCallBack(const MessageCallBack&) = delete;
  MessageCallBack& operator=(const MessageCallBack&) = delete;
  // A callback deleted while its owner still holds it takes itself out first, so that the owner
  // never calls a deleted callback.
  virtual ~MessageCallBack();

  virtual void Invoke(BroadcastParameter* parameter);

  // Stores the owner and hands this callback to it.
  void AttachTo(CallBackAware* owner);
  CallBackAware* GetOwner() const { return mOwner; }
  // Kept by the owner as it takes the callback and gives it up.
  void SetOwner(CallBackAware* owner) { mOwner = owner; }
  uint32_t GetMessage() const { return mMessage; }

 private:
  CallBackAware* mOwner;
  uint32_t mMessage;
  Function mFunction;
};
}  // namespace NimSys
