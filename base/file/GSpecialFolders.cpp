/*
 * Works out the well-known folders and keeps the numbered ones in a process-wide table. A numbered
 * request looks in the table first and computes and stores the path only on a miss, often through
 * the shell folder functions, which create missing folders. Environment changes therefore reach a
 * stored number only after GClearSpecialFolderPaths, while the unnumbered functions work their
 * path out on each call. The debug folders bypass the table and are checked on each request.
 */
#include "base/file/GSpecialFolders.h"

#include <string>

#include "base/container/GHashTable.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GPrivateFolder.h"
#include "base/file/PPosixFileSystem.h"
#include "base/file/PPosixSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/process/GProcess.h"
#include "base/thread/GCriticalSection.h"
#include "base/thread/GCriticalSectionLock.h"

namespace {
constexpr int kNotFound = 40010;
constexpr int kShellError = 40072;

using FolderTable = GHashTable<int, GPathName>;

// The table is filled on demand from whichever thread asks first, so it is guarded; entries are
// handed out as copies, never as pointers into slots that move when the table grows.
GCriticalSection& TableSection() {
  static GCriticalSection section;
  return section;
}

FolderTable& Table() {
  static FolderTable table;
  return table;
}

// A root override beats $HOME: with QX_ROOT=/tmp/t the result is /tmp/t/home/<user>. Without an
// override, the same "home" path under "/" is used only when no home folder can be found.
void GetHomeFolder(GPathName& out) {
  GString text;
  GString user;
  if (!PPosixSpecialFolders::GetRootOverride(text) && PPosixSpecialFolders::GetHomeFolder(text)) {
    out = GPathName(text);
    return;
  }
  GGetRootFolder(out);
  PPosixSpecialFolders::GetUserName(user);
  out.AppendString("home");
  out.AppendString(user);
}

// Goes through the table, so a folder registered for the parent number is honoured: with 11 set to
// /x, number 7 becomes /x/CMap. This re-enters GGetSpecialFolderPath on a thread that already
// holds the lock, so the section must allow nested locking.
void ChildOf(int number, const char* leaf, GPathName& out) {
  out = GGetSpecialFolderPath(number);
  out.AppendString(leaf);
}

void ComputeBuiltIn(int number, GPathName& out) {
  out.Clear();
  switch (number) {
    case -1:
      GGetWindowsFolder(out);
      break;
    case -2:
      GGetTempFolder(out);
      break;
    case -3:
      GGetCommonAppDataFolder(out);
      break;
    case -4:
      GGetAppDataFolder(out);
      break;
    case -5:
      GGetApplicationPath(out);
      break;
    case -6:
      GGetModulePath(out);
      break;
    case -7:
      GGetSystemFolder(out);
      break;
    case 7:
      ChildOf(11, "CMap", out);
      break;
    case 11:
      GGetResourcesFolder(out);
      break;
    case 21:
      ChildOf(11, "FontMetrics", out);
      break;
    case 22:
      ChildOf(11, "lng", out);
      break;
    case 23:
      ChildOf(11, "ICC", out);
      break;
    case 33:
      GGetCommonAppDataFolder(out);
      out.AppendString("Corvane Prefs Folder");
      break;
    case 35:
      GGetAppDataFolder(out);
      out.AppendString("Corvane Prefs Folder");
      break;
    default:
      break;  // stored empty, so that a later registration replaces it
  }
}
}  // namespace

GPathName GGetSpecialFolderPath(int number) {
  GCriticalSectionLock lock(TableSection());
  GPathName found;
  if (Table().Lookup(number, found)) return found;
  GPathName computed;
  // When this throws, nothing has been stored, and the next request computes the path again.
  ComputeBuiltIn(number, computed);
  Table().Insert(number, computed);
  if (!Table().Lookup(number, found)) throw GSimpleException(kNotFound);
  return found;
}

// Numbers already computed from this one keep their old path: registering 11 after 7 was asked for
// leaves 7 unchanged. Register parents first, or clear the table before registering.
void GSetSpecialFolderPath(int number, const GPathName& path) {
  GCriticalSectionLock lock(TableSection());
  Table().Insert(number, path);
}

void GClearSpecialFolderPaths() {
  GCriticalSectionLock lock(TableSection());
  Table().RemoveAll();
}

void GGetRootFolder(GPathName& out) {
  GString root;
  if (!PPosixSpecialFolders::GetRootOverride(root)) root = "/";
  out.SetNativePath(root);
}

void GGetCurrentFolder(GPathName& out) {
  GString text;
  int error = PPosixFileSystem::GetCurrentFolder(text);
  if (error != 0) throw PWin32SystemException(error);
  out.SetNativePath(text);
}

void GGetTempFolder(GPathName& out) {
  GString text;
  PPosixFileSystem::GetTempFolder(text);
  out.SetNativePath(text);
}

// Chooses a base, home or root, and a path below it, then makes sure the folder exists. The
// caller's path is assigned last, so it is untouched when this throws.
void GGetSpecialFolder(int csidl, GPathName& out) {
  const char* below = nullptr;
  bool inHome = false;
  switch (csidl) {
    case kCSIDLPersonal:
      inHome = true;
      below = "Documents";
      break;
    case kCSIDLDesktopDirectory:
      inHome = true;
      below = "Desktop";
      break;
    case kCSIDLAppData:
      inHome = true;
      below = ".config";
      break;
    case kCSIDLCommonAppData:
      below = "var/lib/quarrix";
      break;
    case kCSIDLWindows:
      below = "usr";
      break;
    case kCSIDLSystem:
      below = "usr/bin";
      break;
    case kCSIDLProgramFiles:
      below = "opt";
      break;
    default:
      throw GSimpleException(kShellError);
  }
  GPathName folder;
  if (inHome) {
    GetHomeFolder(folder);
  } else {
    GGetRootFolder(folder);
  }
  folder.AppendString(below);
  try {
    if (!GFolderExists(folder)) GCreateFolder(folder);
  } catch (const GException&) {
    // Callers see one error number for a shell folder, whichever GException the file system
    // raised.
    throw GSimpleException(kShellError);
  }
  out = folder;
}

void GGetMyDocumentsFolder(GPathName& out) { GGetSpecialFolder(kCSIDLPersonal, out); }
void GGetDesktopFolder(GPathName& out) { GGetSpecialFolder(kCSIDLDesktopDirectory, out); }
void GGetAppDataFolder(GPathName& out) { GGetSpecialFolder(kCSIDLAppData, out); }
void GGetCommonAppDataFolder(GPathName& out) { GGetSpecialFolder(kCSIDLCommonAppData, out); }
void GGetWindowsFolder(GPathName& out) { GGetSpecialFolder(kCSIDLWindows, out); }
void GGetSystemFolder(GPathName& out) { GGetSpecialFolder(kCSIDLSystem, out); }
void GGetProgramFilesFolder(GPathName& out) { GGetSpecialFolder(kCSIDLProgramFiles, out); }

void GGetResourcesFolder(GPathName& out) {
  GPathName module;
  GGetModulePath(module);
  // For a module /opt/app/lib.so this gives /opt/app/Resources.
  out = module.GetParent();
  out.AppendString("Resources");
}

namespace {
const char kDebugFolderText[] = "The debug folder";

// Sets the path and also returns it as native bytes for the private folder check, so both describe
// the same folder. Nothing is checked here; that is left to the callers.
std::string UserDebugFolder(GPathName& out) {
  GString folder;
  PPosixSpecialFolders::GetUserDebugFolder(folder);
  out.SetNativePath(folder);
  GBuffer native = folder.ToUTF8();
  return std::string(native.CStr(), static_cast<size_t>(native.Length()));
}
}  // namespace

void GGetUserDebugFolder(GPathName& out) { GMakePrivateFolder(UserDebugFolder(out), kDebugFolderText); }

void GGetDebugFolder(GPathName& out) {
  // A missing folder gives false and an empty path; one that fails the check raises instead.
  // UserDebugFolder has already filled the path by then, hence the Clear.
  if (!GCheckPrivateFolder(UserDebugFolder(out), kDebugFolderText)) {
    out.Clear();
    return;
  }
  out.AppendString("CorvaneDebug");
}
