/*
 * Derives the answers callers want from raw platform queries such as QueryOSVersion,
 * GetModuleFileName and ReadEthernetAddresses. The version code and the Ethernet addresses are
 * kept for the whole process once obtained; a failed query is not stored, so the next call tries
 * again.
 */
#include "base/system/GSystem.h"

#include <atomic>
#include <mutex>

#include "base/container/GTable.h"
#include "base/string/GBuffer.h"

namespace {
// Zero means not yet known. It is also the value of kOSNotNT, so that answer would be worked out
// anew on each call.
std::atomic<int> sOSVersionCode{0};

struct EthernetCache {
  std::mutex lock;
  bool filled = false;
  GTable<GBuffer> addresses;
};

EthernetCache& TheEthernetCache() {
  static EthernetCache* cache = new EthernetCache;  // never destroyed: callers may run at exit
  return *cache;
}
}  // namespace

int GSystem::OSVersionCode(int platformId, int major, int minor, bool server) {
  if (platformId != kPlatformNT) return kOSNotNT;
  int code = 0;
  if (major == 5 && minor >= 0 && minor <= 2) {
    // Minor 0, 1 and 2 give 3003, 3005 and 3007; a 5.2 server becomes 3008.
    code = kOSWin2000 + 2 * minor;
  } else if (major == 6 && minor == 0) {
    code = kOSVista;
  } else {
    return kOSOtherNT;
  }
  return server ? code + 1 : code;
}

int GSystem::GetOSVersionCode() {
  int cached = sOSVersionCode.load(std::memory_order_acquire);
  if (cached != 0) return cached;
  int platformId = 0, major = 0, minor = 0;
  if (!QueryOSVersion(platformId, major, minor)) return cached;
  int code = OSVersionCode(platformId, major, minor, platformId == kPlatformNT && IsServerOS());
  sOSVersionCode.store(code, std::memory_order_release);
  return code;
}

bool GSystem::IsWindows4OrLater() {
  int platformId = 0, major = 0, minor = 0;
  return QueryOSVersion(platformId, major, minor) && major > 3;
}

char GSystem::GetPathSeparator() { return '/'; }

void GSystem::SleepSeconds(int seconds) {
  // Whole seconds through Sleep, in steps that cannot overflow the millisecond count.
  for (; seconds > 1000000; seconds -= 1000000) Sleep(1000000000);
  // At most 1000000 seconds are left here, so the product stays within a 32-bit int.
  Sleep(seconds * 1000);
}

bool GSystem::GetExecutablePath(GBuffer& path) { return GetModuleFileName(path, nullptr); }

bool GSystem::GetLibraryModulePath(GBuffer& path) {
  // The function's own address lies in whichever module the library was linked into, be it a
  // shared library or the program.
  return GetModuleFileName(path, reinterpret_cast<const void*>(&GSystem::GetLibraryModulePath));
}

bool GSystem::IsEthernetAddress(int interfaceType, const GBuffer& address) {
  if (interfaceType != kEthernetInterfaceType || address.Length() != 6) return false;
  for (int i = 0; i < 6; ++i) {
    if (address.ByteAt(i) != 0) return true;
  }
  return false;
}

bool GSystem::GetEthernetAddresses(GTable<GBuffer>& addresses) {
  EthernetCache& cache = TheEthernetCache();
  std::lock_guard<std::mutex> lock(cache.lock);
  if (!cache.filled) {
    // Read under the lock, so that threads calling at the same time wait for one reading instead
    // of filling the table twice.
    if (!ReadEthernetAddresses(cache.addresses)) return false;
    cache.filled = true;
  }
  addresses.CopyFrom(cache.addresses);
  return true;
}
