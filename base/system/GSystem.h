#pragma once

#include <cstdint>

class GBuffer;
class GString;
template <class T>
class GTable;

// The machine's and the user's facts as the rest of the system asks for them. The version code
// keeps the Windows numbering that callers branch on; this platform reports itself as a current
// NT-family system (3000).
class GSystem {
 public:
  static constexpr int kOSNotNT = 0;
  static constexpr int kOSOtherNT = 3000;
  static constexpr int kOSWin2000 = 3003;
  static constexpr int kOSWinXP = 3005;
  static constexpr int kOSWin2003 = 3007;
  static constexpr int kOSVista = 3009;
  static constexpr int kPlatformNT = 2;
  // The interface type that the interface MIB gives Ethernet (ethernetCsmacd).
  static constexpr int kEthernetInterfaceType = 6;

  // Bytes; the figures of the memory section of the support report.
  struct MemoryStatus {
    uint64_t totalPhysical;
    uint64_t availablePhysical;
    uint64_t totalSwap;
    uint64_t freeSwap;
  };

  // Computed on the first successful query and cached.
  static int GetOSVersionCode();
  // The code for a version query's answer (the server flag adds 1 to the even codes).
  static int OSVersionCode(int platformId, int major, int minor, bool server);
  static bool IsServerOS();
  static bool IsWindows4OrLater();

  // In the system code page; false and an empty text when the system cannot say.
  static bool GetComputerName(GString& name);
  static bool GetUserName(GString& name);
  // The user id the program acts as (its effective user).
  static long GetUserID();
  // The separator of native paths, which on this platform is '/'.
  static char GetPathSeparator();

  static void Sleep(int milliseconds);
  static void SleepSeconds(int seconds);

  static bool IsJapaneseCodePage();
  // True for a 32-bit build running on a 64-bit kernel.
  static bool IsWow64();

  // Full paths as UTF-16 units. A module is named by any address inside it; null names the
  // program. False (and an empty buffer) when the path cannot be found.
  static bool GetModuleFileName(GBuffer& path, const void* addressInModule);
  static bool GetExecutablePath(GBuffer& path);
  static bool GetLibraryModulePath(GBuffer& path);

  // The 6-byte physical addresses of the machine's Ethernet interfaces, read once and cached;
  // false only when the interfaces cannot be listed at all.
  static bool GetEthernetAddresses(GTable<GBuffer>& addresses);
  // Whether an interface of that type and address counts: Ethernet, 6 bytes, not all zero.
  static bool IsEthernetAddress(int interfaceType, const GBuffer& address);

  static bool GetMemoryStatus(MemoryStatus& status);

 private:
  static bool QueryOSVersion(int& platformId, int& major, int& minor);
  static bool ReadEthernetAddresses(GTable<GBuffer>& addresses);
};
