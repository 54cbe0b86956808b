/*
 * Collects three facts about the machine into a record, each on its own, so that one failing
 * leaves the others. The adapter bytes become texts with a kind letter at the end, and the pick
 * step reads that letter to pass over dial-up adapters and then cuts it off.
 */
#include "monitor/widgets/GcvSystemInfo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/string/GBuffer.h"
#include "base/system/GSystem.h"
#include "monitor/widgets/GcvInfoRecords.h"

namespace {
// Six pairs of digits and five colons, 12 + 5; also the index of the kind letter.
constexpr int kAddressTextLength = 17;
}  // namespace

GString GcvAdapterAddressText(const uint8_t address[6]) {
  // Dial-up adapters report "DEST" and a zero byte in place of a real address.
  static const uint8_t kDialUp[5] = {'D', 'E', 'S', 'T', 0};
  // Only the first five bytes count: 44 45 53 54 00 and any sixth give 'M'.
  const char kind = std::memcmp(address, kDialUp, sizeof(kDialUp)) == 0 ? 'M' : 'N';
  char text[32];
  std::snprintf(text, sizeof(text), "%02x:%02x:%02x:%02x:%02x:%02x%c", address[0], address[1], address[2], address[3],
                address[4], address[5], kind);
  return GString(text);
}

bool GcvListAdapterAddresses(GTable<GString>& out) {
  GTable<GBuffer> addresses;
  if (!GSystem::GetEthernetAddresses(addresses)) return false;
  for (const GBuffer& address : addresses) {
    // The formatter reads exactly six bytes, so entries of other lengths are left out.
    if (address.Length() != 6) continue;
    out.Append(GcvAdapterAddressText(reinterpret_cast<const uint8_t*>(address.Data())));
  }
  return true;
}

void GcvGetSystemInfo(GcvSystemInfoRecord& record) {
  GString name;
  if (GSystem::GetUserName(name)) record.mLogonName = name;
  if (GSystem::GetComputerName(name)) record.mNetworkName = name;
  GTable<GString> addresses;
  if (GcvListAdapterAddresses(addresses)) GcvPickEthernetAddress(addresses, record);
}

void GcvPickEthernetAddress(const GTable<GString>& addresses, GcvSystemInfoRecord& record) {
  for (const GString& text : addresses) {
    const GBuffer bytes = text.ToUTF8();
    if (bytes.Length() > kAddressTextLength && bytes.CStr()[kAddressTextLength] == 'N') {
      record.mEthernetAddress = GString(std::string(bytes.CStr(), kAddressTextLength).c_str());
      return;
    }
  }
}
