#include "engine/GQXJMHistoryJournal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/error/GThrowHelpers.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/holder/GAutoPtr.h"
#include "base/path/GPathName.h"
#include "base/stream/GFileInputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/init/GQXCCommonLayer.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXLogProxy.h"
#include "soap/records/GQXCFinishedJobs.h"
#include "soap/records/GQXCRecordXml.h"

namespace {

// "Row_<sequence, 12 digits>_Job_<id>.qxh": the names sort in the order the rows were kept.
const char kRowPrefix[] = "Row_";
const char kJobInfix[] = "_Job_";
const char kExtension[] = ".qxh";
constexpr int64_t kMaxFileBytes = 16 * 1048576;

// The next sequence number; -1 until the folder has been looked at.
long long gNextSequence = -1;
// Whether this process has removed the half-written rows an engine that was killed left.
bool gSwept = false;

GPathName Folder() { return GPathName(GGetSpecialFolderPath(kQXCFolderServer), GString("History In Progress")); }

std::string Utf8(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

bool IsRowName(const std::string& name) {
  return name.size() > sizeof kRowPrefix + sizeof kExtension && name.compare(0, sizeof kRowPrefix - 1, kRowPrefix) == 0 &&
         name.compare(name.size() - (sizeof kExtension - 1), sizeof kExtension - 1, kExtension) == 0;
}

// The kept rows' names, oldest first.
std::vector<std::string> KeptNames() {
  std::vector<std::string> names;
  const GPathName folder = Folder();
  if (!IsExistingFolder(folder)) return names;
  GDirectoryIterator listing;
  listing.Start(folder, gSwept ? GDirectoryIterator::kFiles : GDirectoryIterator::kFiles | GDirectoryIterator::kHidden, 0);
  GPathName file;
  std::vector<GPathName> halfWritten;
  while (listing.Next(file)) {
    const std::string name = Utf8(file.GetLeafName());
    if (IsRowName(name)) names.push_back(name);
    // A row is written to ".<name>.<n>.tmp" and renamed: one found before this process wrote a
    // row is what an engine killed in the middle of the write left, and its job's row comes again
    // from the processor's record of the job's end.
    else if (!gSwept && name.size() > 4 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0)
      halfWritten.push_back(file);
  }
  for (const GPathName& debris : halfWritten) {
    try {
      GDeleteFile(debris);
    } catch (const GException& exception) {
      GQXCDebugStream::Get() << "GQXJMHistoryJournal: " << debris << " not removed: " << exception << std::endl;
    }
  }
  gSwept = true;
  std::sort(names.begin(), names.end());
  return names;
}

long long NextSequence() {
  if (gNextSequence < 0) {
    gNextSequence = 1;
    const std::vector<std::string> names = KeptNames();
    if (!names.empty()) {
      const std::string& last = names.back();
      gNextSequence = std::strtoll(last.c_str() + sizeof kRowPrefix - 1, nullptr, 10) + 1;
    }
  }
  return gNextSequence++;
}

bool ReadRow(const GPathName& file, GQXCSoap::GQXCgSoapLogHistory& row) {
  try {
    GFileInputStream in(file);
    if (in.GetSize() > kMaxFileBytes) return false;
    std::string text;
    GBuffer chunk;
    while (in.Read(chunk, 65536) > 0) text.append(chunk.CStr(), static_cast<size_t>(chunk.Length()));
    std::istringstream xml(text);
    return GQXCReadRecordXml(xml, row);
  } catch (const GException&) {
    return false;
  }
}

}  // namespace

void GQXJMHistoryJournal::Keep(int32_t jobID, const GQXCSoap::GQXCgSoapLogHistory& row) {
  std::ostringstream xml;
  if (GQXCWriteRecordXml(row, xml, false) != SOAP_OK) throw GSimpleException(GException::kGeneralError);
  const std::string text = xml.str();
  const GPathName folder = Folder();
  ThrowIfRelativePath(folder);
  if (!IsExistingFolder(folder)) GCreateFolder(folder);
  char leaf[96];
  std::snprintf(leaf, sizeof leaf, "%s%012lld%s%d%s", kRowPrefix, NextSequence(), kJobInfix, static_cast<int>(jobID),
                kExtension);
  GWriteFileAtomically(folder, GString(leaf), GBuffer(text.data(), static_cast<int>(text.size())), false);
}

bool GQXJMHistoryJournal::SendKept(int maxRows) {
  std::vector<std::string> names;
  try {
    names = KeptNames();
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXJMHistoryJournal: the kept rows cannot be listed: " << exception << std::endl;
    return false;
  }
  if (names.empty()) return true;
  GQXCProxyManager* proxies = GetProxyManager();
  if (proxies == nullptr) return false;
  const GPathName folder = Folder();
  int sent = 0;
  for (const std::string& name : names) {
    if (sent == maxRows) return false;
    const GPathName file(folder, GString::FromUTF8(name.c_str()));
    GQXCSoap::GQXCgSoapLogHistory row;
    if (!ReadRow(file, row)) {
      // Written whole, so never half a row; a file that does not read is left for the operator
      // and does not hold up the rows after it.
      GQXCDebugStream::Get() << "GQXJMHistoryJournal: unreadable row " << file << " left in place" << std::endl;
      continue;
    }
    // The row stands for its job's end: a record of that end its processor kept (left by an
    // engine that ended before it removed it) must not finish the job a second time once the
    // row is gone.
    const size_t infix = name.rfind(kJobInfix);
    if (infix != std::string::npos)
      GQXCFinishedJobs::Remove(static_cast<int32_t>(std::strtol(name.c_str() + infix + sizeof kJobInfix - 1, nullptr, 10)));
    GAutoPtr<GQXLogProxy> proxy = proxies->GetLoggerProxy();
    int ignored = 0;
    if (proxy.Get() == nullptr || proxy->LogHistory(row, ignored) != SOAP_OK) {
      GQXCDebugStream& debug = GQXCDebugStream::Get();
      debug << "++ JobManager: Exception while trying to send GQXCLogServices::LogHistory ";
      if (proxy.Get() != nullptr) debug << GQXCSoapText::FaultText(proxy.Get());
      debug << "; " << static_cast<int>(names.size()) - sent << " rows kept" << std::endl;
      return false;
    }
    ++sent;
    try {
      GDeleteFile(file);
    } catch (const GException& exception) {
      // Sent again later and found identical by the logger.
      GQXCDebugStream::Get() << "GQXJMHistoryJournal: " << file << " not removed: " << exception << std::endl;
    }
  }
  return true;
}

bool GQXJMHistoryJournal::HasRowOf(int32_t jobID) {
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, "%s%d%s", kJobInfix, static_cast<int>(jobID), kExtension);
  const std::string end(suffix);
  try {
    for (const std::string& name : KeptNames())
      if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0) return true;
  } catch (const GException&) {
  }
  return false;
}

int GQXJMHistoryJournal::CountKept() {
  try {
    return static_cast<int>(KeptNames().size());
  } catch (const GException&) {
    return 0;
  }
}
