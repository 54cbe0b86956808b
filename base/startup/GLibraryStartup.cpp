/*
 * Brings the library's process-wide services up and takes them down under two counts, one for the
 * library and one for the platform layer below it. The first library start takes one platform
 * start and the last library stop gives it back, so a layer that holds its own platform start
 * keeps those services alive. The stop steps run roughly in the reverse order of the start steps.
 * The counts are plain integers without a lock, which is why starts and stops belong on one
 * thread.
 */
#include "base/startup/GLibraryStartup.h"

#include "base/debug/GLogSettings.h"
#include "base/encoding/GCodePageRegistry.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/file/GFileKind.h"
#include "base/file/GRegistryFileKindDescriber.h"
#include "base/file/GSpecialFolders.h"
#include "base/ipc/GIPCDispatcher.h"
#include "base/ipc/GIPCNames.h"
#include "base/locale/GBaseStringTables.h"
#include "base/locale/GLanguageRegistry.h"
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
int sLibraryLife = 0;
int sPlatformCount = 0;
GIdleMemoryTrimmer* sIdleTrimmer = nullptr;

// Flushes and frees every preference level; a failure to write must not stop the shut-down.
void StopPreferences() {
  // Without the catch, a failed flush would leave GLibraryShutdown before the encodings and the
  // platform services are taken down.
  try {
    GPrefs::Shutdown();
  } catch (const GException&) {
    // Swallowed: shut-down always completes.
  }
}

}  // namespace

int GGetLibraryStartCount() { return sLibraryCount; }
int GGetLibraryLife() { return sLibraryLife; }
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
  // The test for 0 comes first, so an unmatched stop cannot drive the count to -1.
  if (sPlatformCount == 0 || --sPlatformCount > 0) return;
  GSystemInfo::Set(nullptr);
  GClipboard::Set(nullptr);
  GSetProcessServices(nullptr);
  GCodePageRegistry::Set(nullptr);
  GSetFileKindDescriber(nullptr);
}

bool GLibraryStartup() {
  if (sLibraryCount++ > 0) return true;
  // Raised ahead of the steps, so a start that returns false below also begins a new life.
  ++sLibraryLife;
  if (!GSystem::IsWindows4OrLater()) return false;
  if (!GPlatformStartup()) return false;
  // The 8-bit encodings build their tables as they are made and installed.
  GInstallEncodings();
  GDeferredSignalQueue::Create();
  sIdleTrimmer = new GIdleMemoryTrimmer();
  GProgress::Set(new GProgress());
  GLogSettings::Set(new GLogSettings());
  GLocalization::Init();
  GLanguageRegistry::Set(new GLanguageRegistry());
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
    // Comes before GUninstallEncodings, because the preference files were given an encoding at the
    // start and may be written here.
    StopPreferences();
    GClearFileKinds();
    GClearSpecialFolderPaths();
    // The destructor unsubscribes, so no later idle signal reaches the trimmer.
    delete sIdleTrimmer;
    sIdleTrimmer = nullptr;
    GLocalization::ForgetDeferredStringFiles();
    GDeferredSignalQueue::Destroy();
    GLanguageRegistry::Set(nullptr);
    GLocalization::Shutdown();
    GLogSettings::Set(nullptr);
    GProgress::Set(nullptr);
    GUninstallEncodings();
    GPlatformShutdown();
  }
  // Stands after the steps so that blocks they freed into the caches are purged too.
  GAllocator::Instance().Purge(-1);
}
