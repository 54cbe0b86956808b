#pragma once

#include <cstdint>

#include "gui/pane/NimUIPaneContaining.h"
#include "monitor/widgets/GcvInfoRecords.h"

class NimUIPaneStaticText;

// The "System" tab: the logon name, the network name and the Ethernet address, read-only; an
// empty value shows as "-".
class GcvSystemInfoTab : public NimUIPaneContaining {
 public:
  GcvSystemInfoTab(NimUIPane* superPane, uint32_t paneID, const GcvSystemInfoRecord& record);

  // 0 logon name, 1 network name, 2 Ethernet address.
  NimUIPaneStaticText* GetValueText(int32_t row) const { return mValues[row]; }

 private:
  GcvSystemInfoRecord mRecord;
  NimUIPaneStaticText* mValues[3];
};
