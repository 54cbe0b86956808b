#pragma once

class GString;

// What the special folders need to know of the process's environment.
class PPosixSpecialFolders {
 public:
  // The value of QX_ROOT; false when it is unset or empty.
  static bool GetRootOverride(GString& out);
  // $HOME when it is an absolute path, else the user database's home folder; false when neither.
  static bool GetHomeFolder(GString& out);
  // The name of the user the process runs as (its numeric id when the user database lacks it).
  static void GetUserName(GString& out);
  // "quarrix-debug" in $XDG_RUNTIME_DIR when that is an absolute path, else
  // "/tmp/quarrix-debug-<uid>", as UTF-8 text.
  static void GetUserDebugFolder(GString& out);
};
