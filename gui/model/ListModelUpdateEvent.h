#pragma once

#include <cstdint>

#include "gui/core/NimUIEvent.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"

// Rows first to last (inclusive) of a list model were inserted, removed or changed. The event
// and the parameter that carries it live on the broadcaster's stack for one broadcast; a listener
// copies what it keeps.
class ListModelUpdateEvent : public NimUIEvent {
 public:
  static constexpr uint32_t kEventCode = NimSys::FourCharCode("lmue");
  static constexpr int32_t kInserted = 0;
  static constexpr int32_t kRemoved = 1;
  static constexpr int32_t kChanged = 2;

  ListModelUpdateEvent(int32_t kind, int32_t first, int32_t last)
      : NimUIEvent(kEventCode), mKind(kind), mFirst(first), mLast(last) {}

  int32_t GetKind() const { return mKind; }
  int32_t GetFirst() const { return mFirst; }
  int32_t GetLast() const { return mLast; }

 private:
  int32_t mKind;
  int32_t mFirst;
  int32_t mLast;
};

// The parameter of 'limc'.
using ListModelUpdateParameter = NimSys::BroadcastSingleParameter<ListModelUpdateEvent*>;
