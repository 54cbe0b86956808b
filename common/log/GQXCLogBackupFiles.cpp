#include "common/log/GQXCLogBackupFiles.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/error/GThrowHelpers.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/process/GProcessServices.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GFileInputStream.h"
#include "base/stream/GStringInputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"

namespace {
constexpr int kNumberRange = 10000;
constexpr int kAlreadyExists = 183;
constexpr int kUniqueNameFailed = 40063;
// A back-up file holds one message; anything much larger is not one of ours.
constexpr int64_t kMaxFileBytes = 4 * 1048576;

// The next number for a unique name: the first one is drawn at random once per process, then
// they follow one by one, wrapping after 9999.
int NextNumber() {
  static std::mutex lock;
  static int next = -1;
  std::lock_guard<std::mutex> hold(lock);
  if (next < 0) {
    std::minstd_rand random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    next = static_cast<int>(random() % kNumberRange);
  }
  int number = next;
  next = (next + 1) % kNumberRange;
  return number;
}

// "Log " + the program's base name + the process id: who wrote the file.
GString NamePrefix() {
  GString prefix("Log ");
  GProcessServices* services = GGetProcessServices();
  if (services != nullptr) {
    prefix += services->GetApplicationPath().GetBaseName();
    prefix += GString(services->GetCurrentProcessID());
  }
  return prefix;
}

}  // namespace

GPathName GQXCLogBackupFiles::GetFolder() {
  // Before the common layer has registered the server folder this is a relative path, which every
  // file operation refuses.
  return GPathName(GGetSpecialFolderPath(kQXCFolderServer), GString("Logs In Progress"));
}

void GQXCLogBackupFiles::Store(const GQXCDataString& message) {
  GPathName folder = GetFolder();
  ThrowIfRelativePath(folder);
  GCreateFolder(folder);
  GBuffer bytes;
  {
    GBufferWriter out(bytes);
    GQXCLogSupport::WriteDataString(message, out);
  }
  GString prefix = NamePrefix();
  for (int tries = 0; tries < kNumberRange; ++tries) {
    char digits[16];
    std::snprintf(digits, sizeof digits, " %04d", NextNumber());
    GString leaf = prefix;
    leaf += GString(digits);
    leaf += GString(".log");
    // The file appears under its final name only once it is complete: a replay in another
    // process must never read, send and remove a half-written message.
    try {
      GWriteFileAtomically(folder, leaf, bytes, false);
      return;
    } catch (const PWin32SystemException& e) {
      if (e.GetWin32Error() != kAlreadyExists) throw;
    }
  }
  throw GSimpleException(kUniqueNameFailed);
}

void GQXCLogBackupFiles::List(GTable<GPathName>& files) {
  GPathName folder = GetFolder();
  if (!IsExistingFolder(folder)) return;
  GDirectoryIterator listing;
  listing.Start(folder, GDirectoryIterator::kFiles, 0);
  GPathName file;
  while (listing.Next(file)) files.Append(file);
}

bool GQXCLogBackupFiles::Read(const GPathName& file, GQXCDataString& message) {
  GFileInputStream in(file);
  if (in.GetSize() > kMaxFileBytes) return false;
  GBuffer bytes;
  GBuffer chunk;
  while (in.Read(chunk, 65536) > 0) bytes += chunk;
  GStringInputStream text(bytes);
  return GQXCLogSupport::ReadDataString(text, message) > 0;
}

bool GQXCLogBackupFiles::Remove(const GPathName& file) {
  try {
    return GDeleteFile(file);
  } catch (const GException&) {
    return false;
  }
}

bool GQXCLogBackupFiles::Claim(const GPathName& file, GPathName& claimed) {
  GString leaf(".");
  leaf += file.GetLeafName();
  leaf += GString(".sending");
  GPathName path = file;
  try {
    GRename(path, leaf);
  } catch (const GException&) {
    return false;
  }
  claimed = path;
  return true;
}

bool GQXCLogBackupFiles::Unclaim(const GPathName& claimed, const GPathName& file) {
  GPathName path = claimed;
  try {
    GRename(path, file.GetLeafName());
    return true;
  } catch (const GException&) {
    return false;
  }
}
