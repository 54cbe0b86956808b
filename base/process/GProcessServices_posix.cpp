/*
 * Answers questions about processes from /proc and those about memory from GSystem. The two
 * listings share ForEachProcess, which walks the numeric folders of /proc, filters them and hands
 * the id and the executable's file name to a visitor. The queries about one process read its
 * status file directly. Processes may end during a walk, so an entry that vanishes between two
 * steps is skipped and does not stop the listing.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/process/GProcess.h"
#include "base/process/PPosixProcessServicesImp.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"
#include "base/system/PPosixProcFS.h"

namespace {
// The defaults stand when a line is missing from the status file: -1 equals no valid process id,
// so the queries about one process then answer false, while '?' passes as live.
struct ProcessStatus {
  char state = '?';
  int threadGroup = -1;
};

// State and thread group of /proc/<pid>/status; false when the process does not exist.
bool ReadProcessStatus(int pid, ProcessStatus& status) {
  char file[64];
  std::snprintf(file, sizeof file, "/proc/%d/status", pid);
  FILE* f = std::fopen(file, "re");
  if (f == nullptr) return false;
  char line[256];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, "State:", 6) == 0) {
      const char* p = line + 6;
      while (*p == ' ' || *p == '\t') ++p;
      // For a line such as "State:", a tab and "S (sleeping)" this keeps the 'S'.
      status.state = *p;
    } else if (std::strncmp(line, "Tgid:", 5) == 0) {
      status.threadGroup = std::atoi(line + 5);
    }
  }
  std::fclose(f);
  return true;
}

bool IsLive(const ProcessStatus& status) {
  // Z: ended, not yet waited for; X: being removed.
  return status.state != 'Z' && status.state != 'X';
}

int ParsePid(const char* name) {
  // Drops the named entries of /proc, such as "self", before any number is parsed.
  if (*name < '1' || *name > '9') return -1;
  char* end = nullptr;
  long pid = std::strtol(name, &end, 10);
  // The whole name must be a number: "12a" stops at the 'a' and gives -1. The upper bound keeps
  // the cast to int lossless.
  return *end == '\0' && pid > 0 && pid <= 0x7FFFFFFF ? static_cast<int>(pid) : -1;
}
}  // namespace

uint32_t PPosixProcessServicesImp::GetTotalPhysicalMemory() {
  GSystem::MemoryStatus status;
  GSystem::GetMemoryStatus(status);
  return SaturateTo32Bits(status.totalPhysical);
}

uint32_t PPosixProcessServicesImp::GetAvailablePhysicalMemory() {
  GSystem::MemoryStatus status;
  GSystem::GetMemoryStatus(status);
  return SaturateTo32Bits(status.availablePhysical);
}

// Free memory is reported as the same figure as available memory.
uint32_t PPosixProcessServicesImp::GetFreePhysicalMemory() { return GetAvailablePhysicalMemory(); }

template <class Visit>
void PPosixProcessServicesImp::ForEachProcess(bool currentUser, Visit visit) {
  DIR* proc = opendir("/proc");
  // Without /proc nothing is visited, and the callers' tables, emptied beforehand, stay empty.
  if (proc == nullptr) return;
  const uid_t user = geteuid();
  while (dirent* entry = readdir(proc)) {
    int pid = ParsePid(entry->d_name);
    if (pid < 0) continue;
    std::string folder = std::string("/proc/") + entry->d_name;
    if (currentUser) {
      struct stat info;
      // The folder normally belongs to the effective user of its process, hence the comparison
      // with geteuid.
      if (stat(folder.c_str(), &info) != 0 || info.st_uid != user) continue;
    }
    ProcessStatus status;
    if (!ReadProcessStatus(pid, status) || !IsLive(status)) continue;
    std::string executable;
    // Kernel threads have no executable, and the link of another user's process may be unreadable;
    // neither is visited.
    if (!PPosixReadExecutableLink((folder + "/exe").c_str(), executable)) continue;
    size_t slash = executable.rfind('/');
    std::string leaf = slash == std::string::npos ? executable : executable.substr(slash + 1);
    // An executable /usr/bin/python3 is passed on as "python3".
    visit(pid, GString::FromUTF8(leaf.data(), static_cast<int>(leaf.size())));
  }
  closedir(proc);
}

void PPosixProcessServicesImp::FindProcessIDs(const GString& name, GTable<int>& ids, bool currentUser) {
  ids.RemoveAll();
  ForEachProcess(currentUser, [&](int pid, const GString& leaf) {
    if (GStringEqual(leaf, name)) ids.Append(pid);
  });
}

void PPosixProcessServicesImp::ListProcessNames(GTable<GString>& names, bool currentUser) {
  names.RemoveAll();
  // One entry for each process, so a program that runs three times is listed three times.
  ForEachProcess(currentUser, [&](int, const GString& leaf) { names.Append(leaf); });
}

int PPosixProcessServicesImp::GetCurrentProcessID() { return static_cast<int>(getpid()); }

bool PPosixProcessServicesImp::IsProcessRunning(int processID) {
  if (processID <= 0) return false;
  // For thread 105 of process 100 the status gives thread group 100, so 105 is not reported as
  // running.
  ProcessStatus status;
  // /proc also answers for a thread id, which names no process.
  return ReadProcessStatus(processID, status) && status.threadGroup == processID && IsLive(status);
}

// A stopped process has not ended: IsProcessRunning still answers true for it, since IsLive
// rejects only Z and X.
bool PPosixProcessServicesImp::IsProcessStopped(int processID) {
  if (processID <= 0) return false;
  ProcessStatus status;
  // T: stopped by a signal; t: stopped by a debugger.
  return ReadProcessStatus(processID, status) && status.threadGroup == processID &&
         (status.state == 'T' || status.state == 't');
}

// Needs no /proc walk; the path comes from the same function that the rest of the program can call
// directly.
GPathName PPosixProcessServicesImp::GetApplicationPath() {
  GPathName path;
  GGetApplicationPath(path);
  return path;
}
