#pragma once

#include <cstdint>

#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"

// What changed in a column header, carried by its 'lhch' broadcast: the row frames of list and
// tree views re-place their cells for kind 0 and re-order their rows for kinds 1 and 2.
class ListHeaderParameter {
 public:
  static constexpr uint32_t kMessage = NimSys::FourCharCode("lhch");
  // Widths or visibility of columns.
  static constexpr int32_t kColumnsChanged = 0;
  static constexpr int32_t kSortColumnChanged = 1;
  static constexpr int32_t kSortDirectionChanged = 2;

  explicit ListHeaderParameter(int32_t kind) : mKind(kind) {}

  int32_t GetKind() const { return mKind; }

 private:
  int32_t mKind;
};

// The parameter of 'lhch': a pointer to the header's ListHeaderParameter, alive for one broadcast.
using ListHeaderBroadcastParameter = NimSys::BroadcastSingleParameter<ListHeaderParameter*>;
