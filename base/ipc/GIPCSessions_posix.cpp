/*
 * Finds the login session of this process in /proc and lists the sessions that have a folder below
 * the IPC root. Whatever cannot be read as a session id falls back to the global session or is
 * left out of the list.
 */
#include "base/ipc/GIPCSessions.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <dirent.h>

#include "base/container/GTable.h"
#include "base/ipc/GIPCFolder.h"
#include "base/string/GBuffer.h"

namespace {
// An unset audit session reads as 4294967295.
int ReadSessionID() {
  FILE* file = std::fopen("/proc/self/sessionid", "re");
  if (file == nullptr) return GIPCSessions::kGlobalSession;
  unsigned long long id = 0;
  int fields = std::fscanf(file, "%llu", &id);
  std::fclose(file);
  // The unset value 4294967295 is caught by the upper limit, which also keeps the cast to int in
  // range.
  if (fields != 1 || id >= 0x7fffffffULL) return GIPCSessions::kGlobalSession;
  return static_cast<int>(id);
}

bool ParseDecimal(const char* text, int& value) {
  // strtol would accept leading spaces and signs; asking for a digit first refuses them, and with
  // them the entries "." and "..".
  if (text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  long parsed = std::strtol(text, &end, 10);
  if (errno != 0 || *end != 0 || parsed > 0x7fffffffL) return false;
  value = static_cast<int>(parsed);
  return true;
}
}  // namespace

int GIPCSessions::GetCurrentSessionID() {
  // The static is set once, even when several threads make the first call together.
  static const int id = ReadSessionID();
  return id;
}

void GIPCSessions::GetSessionIDs(GTable<int>& ids) {
  ids.RemoveAll();
  ids.Append(kGlobalSession);
  GBuffer root = GIPCFolder::Root();
  std::string folder(root.Data(), root.Length());
  folder += "/Session";
  // Without a Session folder opendir gives null, and the list holds just -1 and the current
  // session.
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      int id;
      if (ParseDecimal(entry->d_name, id) && !ids.Contains(id)) ids.Append(id);
    }
    closedir(dir);
  }
  int current = GetCurrentSessionID();
  if (!ids.Contains(current)) ids.Append(current);
}
