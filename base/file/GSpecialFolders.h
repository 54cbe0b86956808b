#pragma once

class GPathName;

// The machine's and the user's well-known folders. All of them lie under one root folder, "/"
// unless the environment variable QX_ROOT names another, so that tests and a user's own run are
// isolated and need no root rights:
//   common application data  <root>/var/lib/quarrix
//   program files            <root>/opt
//   Windows folder           <root>/usr
//   system folder            <root>/usr/bin
//   user's home              <root>/home/<user> with QX_ROOT, else $HOME
//   application data         <home>/.config
//   documents, desktop       <home>/Documents, <home>/Desktop
// Temporary files go to $TMPDIR or /tmp.

// Shell folder numbers of GGetSpecialFolder.
enum {
  kCSIDLPersonal = 5,
  kCSIDLDesktopDirectory = 16,
  kCSIDLAppData = 26,
  kCSIDLCommonAppData = 35,
  kCSIDLWindows = 36,
  kCSIDLSystem = 37,
  kCSIDLProgramFiles = 38,
};

// Numbered special folders: a process-wide table. The built-in numbers (-7 to -1, 7, 11, 21, 22,
// 23, 33, 35) are computed the first time they are asked for; any other number not registered
// gives the empty path. Safe to use from any thread.
GPathName GGetSpecialFolderPath(int number);
// Registers a folder under a number, replacing what the number had.
void GSetSpecialFolderPath(int number, const GPathName& path);
// Forgets every entry, so that the next request computes the built-in folders again.
void GClearSpecialFolderPaths();

// The root folder under which the special folders lie.
void GGetRootFolder(GPathName& out);
// Raises PWin32SystemException when the system cannot tell.
void GGetCurrentFolder(GPathName& out);
// Never raises.
void GGetTempFolder(GPathName& out);
// The folder of a shell folder number, created when missing; 40072 for an unknown number or a
// folder that cannot be created.
void GGetSpecialFolder(int csidl, GPathName& out);
void GGetMyDocumentsFolder(GPathName& out);
void GGetDesktopFolder(GPathName& out);
void GGetAppDataFolder(GPathName& out);
void GGetCommonAppDataFolder(GPathName& out);
void GGetWindowsFolder(GPathName& out);
void GGetSystemFolder(GPathName& out);
void GGetProgramFilesFolder(GPathName& out);
// "Resources" beside the program file that holds the base library.
void GGetResourcesFolder(GPathName& out);
// The user's private folder for debug files: "quarrix-debug" in $XDG_RUNTIME_DIR, else
// "/tmp/quarrix-debug-<uid>". It is made when missing and refused (GMakePrivateFolder's
// exception) unless it is the user's own folder, not a link, that no one else may enter: the
// traces hold what the processes do, and trace settings found there are obeyed.
void GGetUserDebugFolder(GPathName& out);
// "CorvaneDebug" in the user's private debug folder. The folder is checked as GGetUserDebugFolder
// does, but not made: while it does not exist the path is empty, as nothing can lie in it (and
// a folder someone else makes later is never taken for it).
void GGetDebugFolder(GPathName& out);
