/*
 * Answers the system queries with POSIX and Linux calls and the files under /proc. Host and user
 * names are decoded from the system code page, while module paths go from UTF-8 to UTF-16 units.
 * Most queries report failure by returning false, and the name and path queries empty their result
 * then. The Windows-style version is a fixed answer, not something asked of the kernel.
 */
#include <errno.h>
#include <ifaddrs.h>
#include <limits.h>
#include <link.h>
#include <linux/if_arp.h>
#include <linux/if_packet.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "base/encoding/GCodePageRegistry.h"
#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"
#include "base/system/PPosixProcFS.h"

bool PPosixReadExecutableLink(const char* link, std::string& path) {
  std::vector<char> buffer(PATH_MAX + 1);
  for (;;) {
    ssize_t n = readlink(link, buffer.data(), buffer.size());
    if (n < 0) return false;
    // readlink cuts a long target without an error and adds no terminator. A result that fills the
    // whole buffer may therefore be cut, and is read again with twice the room.
    if (static_cast<size_t>(n) < buffer.size()) {
      path.assign(buffer.data(), static_cast<size_t>(n));
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  static const char kDeleted[] = " (deleted)";
  const size_t markLength = sizeof(kDeleted) - 1;
  // Linux adds this mark to the target of /proc/self/exe once the program's file has been deleted,
  // as when it is replaced during an update. Without the mark the path names the place where the
  // program lay.
  if (path.size() > markLength && path.compare(path.size() - markLength, markLength, kDeleted) == 0) {
    path.resize(path.size() - markLength);
  }
  return !path.empty();
}

namespace {
void ToUnits(const std::string& utf8, GBuffer& out) {
  GString text = GString::FromUTF8(utf8.data(), static_cast<int>(utf8.size()));
  text.ConvertTo(out, GEncoding::GetUnicode());
}

// Carries the address into FindModule and the answer out. The separate found flag is needed
// because the program itself is found with an empty name.
struct ModuleSearch {
  uintptr_t address;
  bool found;
  std::string name;
};

int FindModule(dl_phdr_info* info, size_t, void* data) {
  ModuleSearch* search = static_cast<ModuleSearch*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    // Segment addresses are relative to where the module was loaded, so the load base is added;
    // the end of the range is exclusive.
    uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (search->address >= start && search->address < start + segment.p_memsz) {
      search->found = true;
      search->name = info->dlpi_name != nullptr ? info->dlpi_name : "";
      // A value other than zero ends dl_iterate_phdr's walk.
      return 1;
    }
  }
  return 0;
}

// A value of a "Name:  1234 kB" line of /proc/meminfo or /proc/self/status, in bytes.
bool ReadKilobyteField(const char* file, const char* name, uint64_t& bytes) {
  FILE* f = std::fopen(file, "re");
  if (f == nullptr) return false;
  char line[256];
  size_t nameLength = std::strlen(name);
  bool found = false;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    // The colon keeps a longer field name with the same beginning from matching.
    if (std::strncmp(line, name, nameLength) == 0 && line[nameLength] == ':') {
      // strtoull skips the blanks and stops before "kB": a field of 4 kB gives 4096.
      bytes = std::strtoull(line + nameLength + 1, nullptr, 10) * 1024u;
      found = true;
      break;
    }
  }
  std::fclose(f);
  return found;
}
}  // namespace

bool GSystem::QueryOSVersion(int& platformId, int& major, int& minor) {
  // Callers compare against Windows releases; this platform stands for a current NT release,
  // newer than every release they single out.
  platformId = kPlatformNT;
  // Version 10.0 fits neither the 5.x nor the 6.0 case of OSVersionCode, which therefore answers
  // kOSOtherNT, 3000.
  major = 10;
  minor = 0;
  return true;
}

bool GSystem::IsServerOS() { return false; }

bool GSystem::GetComputerName(GString& name) {
  char host[HOST_NAME_MAX + 2];
  if (gethostname(host, sizeof host) != 0) {
    name.Clear();
    return false;
  }
  // gethostname need not terminate a name it had to cut, and strlen below relies on the
  // terminator.
  host[sizeof host - 1] = '\0';
  name.Set(host, static_cast<int>(std::strlen(host)), GEncoding::GetSystem());
  return true;
}

long GSystem::GetUserID() { return static_cast<long>(geteuid()); }

bool GSystem::GetUserName(GString& name) {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when it knows no limit; 16384 bytes are then the first try.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry;
  passwd* result = nullptr;
  int err;
  // ERANGE means the buffer was too small for the entry, so it doubles until the entry fits.
  while ((err = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result)) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  // A user id without a password entry gives no error but a null result, so both are checked.
  if (err != 0 || result == nullptr || result->pw_name == nullptr) {
    name.Clear();
    return false;
  }
  // pw_name points into the local buffer, so the name has to be taken over before returning.
  name.Set(result->pw_name, static_cast<int>(std::strlen(result->pw_name)), GEncoding::GetSystem());
  return true;
}

void GSystem::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  // 1500 milliseconds become 1 second and 500000000 nanoseconds, which keeps the nanoseconds below
  // the full second nanosleep demands.
  timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // When a signal interrupts the pause, nanosleep stores the remaining time in left, so the loop
  // sleeps only the rest.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

bool GSystem::IsJapaneseCodePage() { return GCodePageRegistry::Get().GetSystemCodePage() == 932; }

bool GSystem::IsWow64() {
  if (sizeof(void*) != 4) return false;
  utsname names;
  if (uname(&names) != 0) return false;
  return std::strcmp(names.machine, "x86_64") == 0 || std::strcmp(names.machine, "aarch64") == 0;
}

bool GSystem::GetModuleFileName(GBuffer& path, const void* addressInModule) {
  path.SetLength(0);
  std::string file;
  if (addressInModule != nullptr) {
    ModuleSearch search{reinterpret_cast<uintptr_t>(addressInModule), false, std::string()};
    dl_iterate_phdr(&FindModule, &search);
    if (!search.found) return false;
    // The program itself is listed without a name; a library by the name it was loaded with.
    if (!search.name.empty()) {
      // realpath allocates the result, hence the free; when it fails, the name as loaded is used,
      // and freeing null does nothing.
      char* resolved = realpath(search.name.c_str(), nullptr);
      file = resolved != nullptr ? resolved : search.name;
      free(resolved);
    }
  }
  // The file is still empty when no address was given or the address lies in the program itself;
  // both mean the running program.
  if (file.empty() && !PPosixReadExecutableLink("/proc/self/exe", file)) return false;
  ToUnits(file, path);
  return true;
}

bool GSystem::ReadEthernetAddresses(GTable<GBuffer>& addresses) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // Entries may come without an address; those of the AF_PACKET family carry the hardware
    // address.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET) continue;
    const sockaddr_ll* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    int type = link->sll_hatype == ARPHRD_ETHER ? kEthernetInterfaceType : -1;
    // sll_addr has room for eight bytes, so a larger stated length must not be read in full.
    GBuffer address(link->sll_addr, link->sll_halen <= 8 ? link->sll_halen : 8);
    if (IsEthernetAddress(type, address)) addresses.Append(address);
  }
  freeifaddrs(list);
  return true;
}

bool GSystem::GetMemoryStatus(MemoryStatus& status) {
  status = MemoryStatus{};
  struct sysinfo info;
  if (sysinfo(&info) != 0) return false;
  uint64_t unit = info.mem_unit != 0 ? info.mem_unit : 1;
  // The kernel counts in units of mem_unit bytes. Widening before the multiplication keeps a
  // 32-bit build from overflowing at 4 GiB.
  status.totalPhysical = uint64_t(info.totalram) * unit;
  // Where the kernel gives no MemAvailable line, free memory plus buffers serves as the estimate.
  if (!ReadKilobyteField("/proc/meminfo", "MemAvailable", status.availablePhysical)) {
    status.availablePhysical = (uint64_t(info.freeram) + info.bufferram) * unit;
  }
  status.totalSwap = uint64_t(info.totalswap) * unit;
  status.freeSwap = uint64_t(info.freeswap) * unit;
  return true;
}
