#pragma once

// The files behind named objects, shared by the mutex and the shared memory bodies. Windows
// drops a named object with its last handle; here every handle holds a shared flock on the
// object's file, so a file without a lock has no users left (they closed it or died) and is
// stale. Opening, finding a file stale and removing it all happen under the folder's guard
// lock, so no process can open a file that another is removing.
class GBuffer;

class PPosixIPCFile {
 public:
  // Holds the guard lock of an IPC folder (GIPCFolder::Root) for its lifetime.
  class Guard {
   public:
    explicit Guard(const GBuffer& root);
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    int mFile;
  };

  // Opens the file as one more user (the guard held). fresh is true when no other user had it:
  // a new file or a stale one. Without create, a missing or stale file gives -1 with errno
  // ENOENT (a stale one is removed).
  static int OpenUser(const char* path, bool create, bool& fresh);
  // Gives up one user (the guard held) and removes the files when it was the last user.
  // Returns false when closing failed (errno tells why).
  static bool CloseUser(int file, const char* path, const char* otherPath);
  // flock, tried again when a signal interrupts it.
  static int Flock(int file, int operation);
  // Closes a descriptor that a forked process inherited, without touching the parent's locks.
  static void CloseInherited(int file);

  // GCustomException 2450 with the system's text of the error, or the number when it has none.
  [[noreturn]] static void ThrowSystemError(int err);
};
