#include <langinfo.h>
#include <locale.h>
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
bool IsX86With32Bits(const char* machine) { return machine[0] == 'i' && std::strcmp(machine + 2, "86") == 0; }

// The value of the first "name : value" line of /proc/cpuinfo with that name, or an empty text.
std::string CpuInfoText(const char* name) {
  FILE* f = std::fopen("/proc/cpuinfo", "re");
  if (f == nullptr) return std::string();
  char line[512];
  size_t nameLength = std::strlen(name);
  std::string value;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, name, nameLength) != 0) continue;
    const char* rest = line + nameLength;
    while (*rest == ' ' || *rest == '\t') ++rest;
    if (*rest != ':') continue;
    ++rest;
    while (*rest == ' ' || *rest == '\t') ++rest;
    value = rest;
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
    break;
  }
  std::fclose(f);
  return value;
}

// The character set of the locale the environment names (LC_ALL, LC_CTYPE, LANG), asked without
// changing the process's own locale, which other threads use.
std::string LocaleCharacterSet() {
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) locale = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return std::string();
  std::string name = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return name;
}

GString Local(const std::string& value) {
  return GString(value.data(), static_cast<int>(value.size()), GEncoding::GetSystem());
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
  if (IsX86With32Bits(names.machine)) machine = "i386";
  return "/usr/lib/" + machine + "-linux-gnu";
}
}  // namespace

void PPosixSystemInfoImp::WriteProcessorInfo(GString& text) {
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  AppendLine(text, "Num Processors:", static_cast<uint64_t>(processors > 0 ? processors : 1));
  // The machine as uname names it ("x86_64", "aarch64"), which is what a package or a bug
  // report of this system asks for.
  utsname names;
  const bool named = uname(&names) == 0;
  AppendLine(text, "Processor Architecture:", Local(named ? names.machine : "unknown"));
  const std::string model = CpuInfoText("model name");
  AppendLine(text, "Processor Model:", Local(model.empty() ? "unknown" : model));
  if (GSystem::IsWow64()) AppendText(text, GString("Running as a 32-bit program on a 64-bit kernel\n"));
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
  AppendLine(text, "Distribution:", Local(distribution.empty() ? "unknown" : distribution));
  AppendLine(text, "Kernel:", Local(kernel.empty() ? "unknown" : kernel));
  AppendLine(text, "Architecture:", Local(machine.empty() ? "unknown" : machine));
  // The user's locale may name another character set than the one the program reads system texts
  // in (the report's "Encoding:"); file names made under it then read wrongly.
  const std::string characterSet = LocaleCharacterSet();
  AppendLine(text, "Locale Encoding:", Local(characterSet.empty() ? "unknown" : characterSet));
  AppendSectionEnd(text);
}

void PPosixSystemInfoImp::WriteMemoryInfo(GString& text) {
  GSystem::MemoryStatus status;
  GSystem::GetMemoryStatus(status);
  AppendLine(text, "Memory Total physical:", status.totalPhysical);
  AppendLine(text, "Memory Available physical:", status.availablePhysical);
  AppendLine(text, "Memory Total swap:", status.totalSwap);
  AppendLine(text, "Memory Free swap:", status.freeSwap);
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
