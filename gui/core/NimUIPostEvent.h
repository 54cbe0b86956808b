#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "gui/core/NimUIEvent.h"
#include "sysframework/core/NimSysFourCharCode.h"

// An event posted to the user-interface thread with the callable that will receive it. The
// platform's wake-up names it by its serial, never by its address: a wake-up that arrives after
// the event ran, or after its receiver withdrew it, then finds nothing instead of a freed object.
class NimUIPostEvent : public NimUIEvent {
 public:
  using Callable = std::function<void(NimUIEvent*)>;

  NimUIPostEvent(NimUIEvent* event, Callable callable, const void* receiver, uint64_t serial)
      : NimUIEvent(NimSys::FourCharCode("pste")),
        mEvent(event),
        mCallable(std::move(callable)),
        mReceiver(receiver),
        mSerial(serial) {}

  NimUIEvent* GetEvent() const { return mEvent.get(); }
  const Callable& GetCallable() const { return mCallable; }
  // The object whose deletion withdraws the event (null: none).
  const void* GetReceiver() const { return mReceiver; }
  uint64_t GetSerial() const { return mSerial; }

 private:
  std::unique_ptr<NimUIEvent> mEvent;
  Callable mCallable;
  const void* mReceiver;
  uint64_t mSerial;
};
