#pragma once

class GString;
template <class T>
class GTable;

// Sessions keep the shared memory of one login apart from that of another of the same user,
// as terminal-services sessions do. A session here is the login session of the kernel's audit
// (inherited by every process the login starts, whatever its process session); session -1 is
// the global namespace, used when the system cannot tell the session.
class GIPCSessions {
 public:
  static constexpr int kGlobalSession = -1;

  // Read once, on first use.
  static int GetCurrentSessionID();
  // -1 first, then every session that has objects in the IPC folder, and the current one.
  static void GetSessionIDs(GTable<int>& ids);
  // "Global\" for session -1, else "Session\<id>\".
  static GString GetSessionPrefix(int id);
  static GString GetCurrentSessionPrefix();
};
