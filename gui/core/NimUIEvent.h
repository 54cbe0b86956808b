#pragma once

#include <cstdint>

// An event named by a four-character code. The same codes name menu commands and broadcasts.
class NimUIEvent {
 public:
  explicit NimUIEvent(uint32_t code) : mCode(code), mHandled(false) {}
  NimUIEvent(const NimUIEvent&) = delete;
  NimUIEvent& operator=(const NimUIEvent&) = delete;
  virtual ~NimUIEvent() = default;

  uint32_t GetCode() const { return mCode; }

 private:
  uint32_t mCode;
  bool mHandled;
};

// An event that carries an object: a window for 'actw' and 'dacw', a pane for 'foin' and 'foou'.
// Built on the stack and gone after the call.
template <class T>
class NimUIPointerEvent : public NimUIEvent {
 public:
  NimUIPointerEvent(uint32_t code, T* pointer) : NimUIEvent(code), mPointer(pointer) {}
  T* GetPointer() const { return mPointer; }

 private:
  T* mPointer;
};
