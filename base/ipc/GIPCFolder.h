#pragma once

class GBuffer;
class GString;

// Where named mutexes and shared memory live: files in one folder per user, so that objects of
// one user are never reached by the processes of another. The folder is the environment
// variable QX_IPC_DIR when set, else "quarrix-ipc" in $XDG_RUNTIME_DIR, else
// "/tmp/quarrix-ipc-<uid>". It is made with mode 0700 and refused unless it is a real folder
// owned by the user that no one else may enter.
//
// A namespace prefix becomes a sub-folder ("Global\" -> "Global", "Session\3\" -> "Session/3");
// the rest of the name becomes the file name, every byte outside A-Z, a-z, 0-9, '_' and '-'
// written as %XX, so that no name can climb out of its folder or clash with a file suffix.
class GIPCFolder {
 public:
  static const char* const kEnvironmentVariable;

  // Raises 40162 for an empty name or one whose file name would be too long.
  static void MapName(const GString& fullName, const char* suffix, GBuffer& folder, GBuffer& file);
  // The absolute UTF-8 path of the object's file; makes the folders it lies in. root receives
  // the folder that the path lies in, for the guard lock of later steps on the file.
  static GBuffer ObjectPath(const GString& fullName, const char* suffix, GBuffer& root);
  // The checked folder (made when missing), as an absolute UTF-8 path.
  static GBuffer Root();
};
