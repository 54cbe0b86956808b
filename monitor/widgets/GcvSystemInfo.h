#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/string/GString.h"

class GBuffer;
struct GcvSystemInfoRecord;

// The logon name, the network name and the first real Ethernet address of the machine. A value
// the system cannot give is left as it was (an empty value shows as "-").
void GcvGetSystemInfo(GcvSystemInfoRecord& record);
// One 18-character text per network adapter in the system's order: the six bytes as lower-case
// hex pairs joined by ':', then 'N', or 'M' for the pseudo-address of a dial-up adapter; false
// when the adapters cannot be listed.
bool GcvListAdapterAddresses(GTable<GString>& out);
// The first address of the list that belongs to a real adapter ('N'), without its kind letter,
// into the record; the record keeps its address when there is none.
void GcvPickEthernetAddress(const GTable<GString>& addresses, GcvSystemInfoRecord& record);
// The text of one 6-byte physical address as above.
GString GcvAdapterAddressText(const uint8_t address[6]);
