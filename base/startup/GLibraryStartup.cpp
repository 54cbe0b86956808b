#include "base/startup/GLibraryStartup.h"

#include "base/encoding/GCodePageRegistry.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/file/GFileKind.h"
#include "base/file/GRegistryFileKindDescriber.h"
#include "base/file/GSpecialFolders.h"
#include "base/ipc/GIPCDispatcher.h"
#include "base/ipc/GIPCNames.h"
#include "base/locale/GBaseStringTables.h"
#include "base/locale/GLocalization.h"
#include "base/memory/GAllocator.h"
#include "base/prefs/GPrefs.h"
#include "base/process/GProcessServices.h"
#include "base/process/PPosixProcessServicesImp.h"
#include "base/signal/GDeferredSignalQueue.h"
#include "base/startup/GIdleMemoryTrimmer.h"
#include "base/startup/GProgress.h"
#include "base/system/GClipboard.h"
#include "base/system/GSystem.h"
#include "base/system/GSystemInfo.h"
#include "base/system/PPosixClipboardImp.h"
#include "base/system/PPosixSystemInfoImp.h"
#include "base/text/GTextEscaping.h"

namespace {
int sLibraryCount = 0;
int sPlatformCount = 0;
GIdleMemoryTrimmer* sIdleTrimmer = nullptr;

// Steps whose services live in other parts of the library. Each names what it stands for; the
// ones without a body wait for their service to be merged.

// The log and assert settings (GLogSettings), which read the program's settings file.
void StartLogSettings() {
  // PENDING: create GLogSettings when the log and assert settings are merged.
}
void StopLogSettings() {
  // PENDING: delete GLogSettings when the log and assert settings are merged.
}

// The installed-language list (GLanguageRegistry).
void StartLanguageList() {
  // PENDING: create GLanguageRegistry when the installed-language list is merged.
}
void StopLanguageList() {
  // PENDING: delete GLanguageRegistry (it writes its list file) when it is merged.
}

// Flushes and frees every preference level; a failure to write must not stop the shut-down.
void StopPreferences() {
  try {
    GPrefs::Shutdown();
  } catch (const GException&) {
    // Swallowed: shut-down always completes.
  }
}

// The folder of deferred string table files.
void ForgetStringFileFolder() {
  // PENDING: forget the deferred string-file folder when the string table files are merged.
}
}  // namespace

int GGetLibraryStartCount() { return sLibraryCount; }
int GGetPlatformStartCount() { return sPlatformCount; }

bool GPlatformStartup() {
  if (sPlatformCount++ > 0) return true;
  GCodePageRegistry::Set(new GCodePageRegistry());
  GSetFileKindDescriber(new GRegistryFileKindDescriber());
  GSetProcessServices(new PPosixProcessServicesImp());
  GClipboard::Set(new PPosixClipboardImp());
  GSystemInfo::Set(new PPosixSystemInfoImp());
  GSetLineEndStyle(true, true);
  return true;
}

void GPlatformShutdown() {
  if (sPlatformCount == 0 || --sPlatformCount > 0) return;
  GSystemInfo::Set(nullptr);
  GClipboard::Set(nullptr);
  GSetProcessServices(nullptr);
  GCodePageRegistry::Set(nullptr);
  GSetFileKindDescriber(nullptr);
}

bool GLibraryStartup() {
  if (sLibraryCount++ > 0) return true;
  if (!GSystem::IsWindows4OrLater()) return false;
  if (!GPlatformStartup()) return false;
  // The 8-bit encodings build their tables as they are made and installed.
  GInstallEncodings();
  GDeferredSignalQueue::Create();
  sIdleTrimmer = new GIdleMemoryTrimmer();
  GProgress::Set(new GProgress());
  StartLogSettings();
  GLocalization::Init();
  StartLanguageList();
  GRegisterBaseStringTables();
  GPrefs::InitFileEncoding(GEncoding::GetUnicode());
  GRegisterFileKinds();
  GIPCNameTable::Create();
  GIPCDispatcher::AddReference();
  return true;
}

void GLibraryShutdown() {
  if (sLibraryCount > 0 && --sLibraryCount == 0) {
    GIPCDispatcher::ReleaseReference();
    GIPCNameTable::Destroy();
    StopPreferences();
    GClearFileKinds();
    GClearSpecialFolderPaths();
    delete sIdleTrimmer;
    sIdleTrimmer = nullptr;
    ForgetStringFileFolder();
    GDeferredSignalQueue::Destroy();
    StopLanguageList();
    GLocalization::Shutdown();
    StopLogSettings();
    GProgress::Set(nullptr);
    GUninstallEncodings();
    GPlatformShutdown();
  }
  GAllocator::Instance().Purge(-1);
}
