#include "engine/GQXEGlobals.h"

#include <climits>
#include <memory>
#include <mutex>
#include <string>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/file/GFile.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/settings/GQXCPreferences.h"
#include "engine/GQXEPreferences.h"

namespace {

std::unique_ptr<GQXCPreferences>& Preferences() {
  static std::unique_ptr<GQXCPreferences> preferences;
  return preferences;
}

GString& LockPassword() {
  static GString password;
  return password;
}

// Job ids come from blocks reserved in a file of the server's data folder before any id of the
// block is used, so no id is handed out twice across engine runs: a final status that arrives late
// from before a crash can never complete a job of the next run.
constexpr int32_t kJobIDBlock = 1000;
const char kJobIDFile[] = "EngineJobIDs.txt";

std::mutex gJobIDLock;
int32_t gNextJobID = 0;  // 0: the reserved bound is read at the next id
int32_t gReservedUpTo = 0;

// The first id no earlier run may have used, or 1 without a readable file.
int32_t ReadReservedBound() {
  try {
    GFile file(GPathName(GGetSpecialFolderPath(kQXCFolderServer), GString(kJobIDFile)));
    file.Open(GFile::kRead);
    GBuffer bytes;
    file.Read(bytes, 16);
    int64_t value = 0;
    int digits = 0;
    for (int i = 0; i < bytes.Length() && bytes.ByteAt(i) >= '0' && bytes.ByteAt(i) <= '9'; ++i, ++digits)
      value = value * 10 + (bytes.ByteAt(i) - '0');
    if (digits > 0 && digits <= 10 && value >= 1 && value <= INT32_MAX) return static_cast<int32_t>(value);
    GQXCDebugStream::Get() << "Engine: " << kJobIDFile << " holds no job id; ids start at 1" << std::endl;
  } catch (const GException&) {
    // No file yet: the first run of this server.
  }
  return 1;
}

void WriteReservedBound(int32_t bound) {
  const std::string text = std::to_string(bound) + "\n";
  try {
    GWriteFileAtomically(GGetSpecialFolderPath(kQXCFolderServer), GString(kJobIDFile),
                         GBuffer(text.data(), static_cast<int>(text.size())), true);
  } catch (const GException&) {
    // The ids stay unique within this run; only a later run could meet them again.
    GQXCDebugStream::Get() << "Engine: the job ids up to " << bound << " could not be reserved in " << kJobIDFile
                           << std::endl;
  }
}

}  // namespace

GQXCPreferences* GetPreferences() { return Preferences().get(); }

void SetPreferences(GQXCPreferences* preferences) { Preferences().reset(preferences); }

const GString& GetLockPassword() {
  if (const GQXEPreferences* preferences = GetEnginePreferences()) return preferences->GetLockPassword();
  return LockPassword();
}

void SetLockPassword(const GString& password) {
  if (GQXEPreferences* preferences = GetEnginePreferences()) {
    preferences->SetLockPassword(password);
    return;
  }
  LockPassword() = password;
}

int32_t TakeNextJobID() {
  std::lock_guard<std::mutex> lock(gJobIDLock);
  if (gNextJobID == 0) gNextJobID = gReservedUpTo = ReadReservedBound();
  if (gNextJobID >= gReservedUpTo) {
    if (gNextJobID > INT32_MAX - kJobIDBlock) gNextJobID = 1;
    gReservedUpTo = gNextJobID + kJobIDBlock;
    WriteReservedBound(gReservedUpTo);
  }
  return gNextJobID++;
}

void ResetJobIDCounter() {
  std::lock_guard<std::mutex> lock(gJobIDLock);
  gNextJobID = gReservedUpTo = 0;
}
