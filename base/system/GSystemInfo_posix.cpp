#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/encoding/GEncoding.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"
#include "base/system/PPosixSystemInfoImp.h"

namespace {
// Processor architecture numbers and texts as the Windows report shows them.
constexpr int kArchitectureX86 = 0;
constexpr int kArchitectureIA64 = 6;
constexpr int kArchitectureX64 = 9;
constexpr int kArchitectureArm64 = 12;
constexpr int kArchitectureUnknown = 0xFFFF;

int ArchitectureNumber(const char* machine) {
  if (std::strcmp(machine, "x86_64") == 0) return kArchitectureX64;
  if (std::strcmp(machine, "aarch64") == 0) return kArchitectureArm64;
  if (std::strcmp(machine, "ia64") == 0) return kArchitectureIA64;
  if (machine[0] == 'i' && std::strcmp(machine + 2, "86") == 0) return kArchitectureX86;
  return kArchitectureUnknown;
}

const char* ArchitectureText(int number) {
  switch (number) {
    case kArchitectureX86:
      return "x86";
    case kArchitectureIA64:
      return "Intel Itanium Processor Family (IPF)";
    case kArchitectureX64:
      return "x64";
    case kArchitectureUnknown:
      return "Architecture not known by the OS";
    default:
      return "Architecture unknown";
  }
}

// The number of the first "name : value" line of /proc/cpuinfo with that name, or -1.
long CpuInfoNumber(const char* name) {
  FILE* f = std::fopen("/proc/cpuinfo", "re");
  if (f == nullptr) return -1;
  char line[512];
  size_t nameLength = std::strlen(name);
  long value = -1;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, name, nameLength) != 0) continue;
    const char* rest = line + nameLength;
    while (*rest == ' ' || *rest == '\t') ++rest;
    if (*rest != ':') continue;
    value = std::strtol(rest + 1, nullptr, 0);
    break;
  }
  std::fclose(f);
  return value;
}

// PRETTY_NAME of /etc/os-release, without its quotes.
std::string DistributionName() {
  FILE* f = std::fopen("/etc/os-release", "re");
  if (f == nullptr) return std::string();
  char line[512];
  std::string name;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, "PRETTY_NAME=", 12) != 0) continue;
    name = line + 12;
    while (!name.empty() && (name.back() == '\n' || name.back() == '"' || name.back() == '\'')) name.pop_back();
    if (!name.empty() && (name.front() == '"' || name.front() == '\'')) name.erase(0, 1);
    break;
  }
  std::fclose(f);
  return name;
}

bool IsRegularFile(const GPathName& path) {
  struct stat info;
  GBuffer utf8 = path.GetNativePath().ToUTF8();
  return stat(utf8.CStr(), &info) == 0 && S_ISREG(info.st_mode);
}

// The multiarch library folder of this machine ("/usr/lib/x86_64-linux-gnu").
std::string MultiarchLibraryFolder() {
  utsname names;
  if (uname(&names) != 0) return std::string();
  std::string machine = names.machine;
  if (ArchitectureNumber(names.machine) == kArchitectureX86) machine = "i386";
  return "/usr/lib/" + machine + "-linux-gnu";
}
}  // namespace

void PPosixSystemInfoImp::WriteProcessorInfo(GString& text) {
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  AppendLine(text, "Num Processors:", static_cast<uint64_t>(processors > 0 ? processors : 1));
  utsname names;
  int architecture = uname(&names) == 0 ? ArchitectureNumber(names.machine) : kArchitectureUnknown;
  AppendText(text, GString("Processor Architecture:\t"));
  AppendText(text, GString(architecture));
  AppendText(text, GString("  ("));
  AppendText(text, GString(ArchitectureText(architecture)));
  AppendText(text, GString(")\n"));
  // The x86 family is the processor level; model and stepping make the revision, as Windows
  // derives them from the same identification.
  long family = CpuInfoNumber("cpu family");
  long model = CpuInfoNumber("model");
  long stepping = CpuInfoNumber("stepping");
  AppendLine(text, "Processor Level:", static_cast<uint64_t>(family > 0 ? family : 0));
  uint64_t revision = model >= 0 && stepping >= 0 ? (uint64_t(model) << 8) | uint64_t(stepping & 0xFF) : 0;
  AppendLine(text, "Processor Revision:", revision);
  if (GSystem::IsWow64()) AppendText(text, GString("Running under Wow64\n"));
  AppendSectionEnd(text);
}

void PPosixSystemInfoImp::WriteOSInfo(GString& text) {
  // The system as its own tools name it: support reads the distribution, the kernel and the
  // machine, which the version numbers of another system would only hide.
  const std::string distribution = DistributionName();
  std::string kernel;
  std::string machine;
  utsname names;
  if (uname(&names) == 0) {
    kernel = std::string(names.sysname) + " " + names.release + " " + names.version;
    machine = names.machine;
  }
  const auto local = [](const std::string& value) {
    return GString(value.data(), static_cast<int>(value.size()), GEncoding::GetSystem());
  };
  AppendLine(text, "Distribution:", local(distribution.empty() ? "unknown" : distribution));
  AppendLine(text, "Kernel:", local(kernel.empty() ? "unknown" : kernel));
  AppendLine(text, "Architecture:", local(machine.empty() ? "unknown" : machine));
  AppendSectionEnd(text);
}

void PPosixSystemInfoImp::WriteMemoryInfo(GString& text) {
  GSystem::MemoryStatus status;
  GSystem::GetMemoryStatus(status);
  AppendLine(text, "Memory Total physical:", status.totalPhysical);
  AppendLine(text, "Memory Available physical:", status.availablePhysical);
  AppendLine(text, "Memory Total pagefile:", status.totalPageFile);
  AppendLine(text, "Memory Available pagefile:", status.availablePageFile);
  AppendLine(text, "Memory Total virtual:", status.totalVirtual);
  AppendLine(text, "Memory Available virtual:", status.availableVirtual);
  AppendSectionEnd(text);
}

GPathName PPosixSystemInfoImp::FindLibrary(const GPathName& folder, const GString& name) {
  const std::string systemFolders[] = {MultiarchLibraryFolder(), "/usr/lib", "/lib"};
  GPathName candidate(folder, name);
  candidate.SetExtension(GString("so"));
  if (IsRegularFile(candidate)) return candidate;
  for (const std::string& systemFolder : systemFolders) {
    if (systemFolder.empty()) continue;
    candidate = GPathName(GPathName(systemFolder.c_str()), name);
    candidate.SetExtension(GString("so"));
    if (IsRegularFile(candidate)) return candidate;
  }
  return GPathName();
}

GString PPosixSystemInfoImp::GetFileVersionText(const GPathName&) { return GString(""); }
