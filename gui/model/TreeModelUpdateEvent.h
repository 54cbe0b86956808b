#pragma once

#include <cstdint>

#include "gui/core/NimUIEvent.h"
#include "gui/model/NimUITreePath.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"

// Children first to last (inclusive) of the node at a path were inserted or removed. Lives on the
// broadcaster's stack for one broadcast.
class TreeModelUpdateEvent : public NimUIEvent {
 public:
  static constexpr uint32_t kEventCode = NimSys::FourCharCode("tmue");
  static constexpr int32_t kInserted = 0;
  static constexpr int32_t kRemoved = 1;

  TreeModelUpdateEvent(int32_t kind, const NimUITreePath& parent, int32_t first, int32_t last)
      : NimUIEvent(kEventCode), mKind(kind), mParent(parent), mFirst(first), mLast(last) {}

  int32_t GetKind() const { return mKind; }
  const NimUITreePath& GetParent() const { return mParent; }
  int32_t GetFirst() const { return mFirst; }
  int32_t GetLast() const { return mLast; }

 private:
  int32_t mKind;
  NimUITreePath mParent;
  int32_t mFirst;
  int32_t mLast;
};

// The parameter of 'trmc'.
using TreeModelUpdateParameter = NimSys::BroadcastSingleParameter<TreeModelUpdateEvent*>;
