#include "common/log/GQXCLogBackupFiles.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

namespace {
const char kClaimSuffix[] = ".sending";

// ".<leaf>.<process id>.sending": the claim of a replay in that process.
GString ClaimLeaf(const GPathName& file) {
  GString leaf(".");
  leaf += file.GetLeafName();
  leaf += GString(".");
  leaf += GString(GGetProcessServices()->GetCurrentProcessID());
  leaf += GString(kClaimSuffix);
  return leaf;
}

// The back-up file's own name of a claim whose process has ended (killed while it sent the
// message), or empty: such a claim is given back, so that its message is sent by the next replay
// instead of lost.
std::string AbandonedClaimOf(const std::string& leaf) {
  const size_t suffix = sizeof kClaimSuffix - 1;
  if (leaf.size() <= suffix + 1 || leaf[0] != '.' || leaf.compare(leaf.size() - suffix, suffix, kClaimSuffix) != 0)
    return std::string();
  std::string rest = leaf.substr(1, leaf.size() - suffix - 1);
  const size_t dot = rest.rfind('.');
  if (dot == std::string::npos || dot + 1 == rest.size()) return std::string();
  const std::string digits = rest.substr(dot + 1);
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) return std::string();
  if (GGetProcessServices()->IsProcessRunning(std::stoi(digits))) return std::string();
  return rest.substr(0, dot);
}
}  // namespace

void GQXCLogBackupFiles::List(GTable<GPathName>& files) {
  GPathName folder = GetFolder();
  if (!IsExistingFolder(folder)) return;
  GDirectoryIterator listing;
  listing.Start(folder, GDirectoryIterator::kFiles | GDirectoryIterator::kHidden, 0);
  GPathName file;
  std::vector<std::pair<GPathName, GPathName>> abandoned;
  while (listing.Next(file)) {
    const GBuffer name = file.GetLeafName().ToUTF8();
    const std::string leaf(name.Length() == 0 ? "" : name.CStr(), static_cast<size_t>(name.Length()));
    if (leaf.empty() || leaf[0] != '.') {
      files.Append(file);
      continue;
    }
    const std::string own = AbandonedClaimOf(leaf);
    if (!own.empty()) abandoned.emplace_back(file, GPathName(folder, GString::FromUTF8(own.c_str())));
  }
  // Given back after the listing, which must not meet them twice.
  for (const auto& each : abandoned)
    if (Unclaim(each.first, each.second)) files.Append(each.second);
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
  const GString leaf = ClaimLeaf(file);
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
