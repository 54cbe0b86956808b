#pragma once

namespace NimSys {
class MessageCallBack;

// An owner of message callbacks.
class CallBackAware {
 public:
  virtual ~CallBackAware() = default;
  // The owner takes the callback over.
  virtual void AddCallBack(MessageCallBack* callBack) = 0;
  // The owner gives the callback up without deleting it.
  virtual void RemoveCallBack(MessageCallBack* callBack) = 0;
};
}  // namespace NimSys
