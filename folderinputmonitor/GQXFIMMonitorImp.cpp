/*
 * Collects file changes from the watched input folders and delivers them to the engine in order. A
 * pass or an update of the job folders gathers records into a change set, which is cut into calls
 * by size and sent; whatever fails to go out waits in mPendingNotifies. That queue governs the
 * passes: while it holds anything, a pass tries to deliver instead of looking at folders. The
 * table of input folders owns its objects, so they are deleted here when they are taken out.
 */
#include "folderinputmonitor/GQXFIMMonitorImp.h"

#include <cstdio>
#include <string>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/holder/GAutoPtr.h"
#include "base/path/GPathName.h"
#include "base/time/GDateTime.h"
#include "common/hotfolder/JobFolderData.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "folderinputmonitor/GQXFIMWatchedInputFolder.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"
#include "soap/convert/GQXCFolderConverters.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXCgSoapServerBase.h"
#include "soap/frame/GQXEProxy.h"

namespace {

constexpr int kErrorWatchingFolder = 40700000;
constexpr int kEngineMissedChange = 40700004;
constexpr int kFailedToWatchFolder = 40700026;
constexpr int kFailedToDeleteFolder = 40700027;

GQXFIMMonitorImp* gMonitor = nullptr;

// Bytes a path may take on the wire: every byte escaped at worst ("&amp;" for '&'), and the
// element around it.
std::size_t PathBytes(const GPathName& path) {
  // An upper estimate instead of the real encoded size: a path of 100 bytes counts as 6 * 100 + 64
  // = 664.
  return 6 * static_cast<std::size_t>(path.GetInternalString().ToUTF8().Length()) + 64;
}

std::size_t RecordOverhead(const FileUpdateData& record) {
  return 6 * static_cast<std::size_t>(record.mUID.Length()) + 256;
}

void LogChangeSet(const GQXFIMMonitorImp::ChangeSet& changes) {
  // Leaves before the text is built, so an inactive debug stream costs no formatting.
  if (!GQXCDebugStream::Get().IsActive()) return;
  GQXCDumpStream text;
  text << " NotifyChangedFolders: ";
  for (const FileUpdateData& record : changes) GQXCDumpPrinters::WriteChangedFolder(text, record);
  GQXCDebugStream::Get() << text.GetText() << "\n";
}

void LogMessage(int id, const GString& argument) {
  GQXCDataString message(id);
  message.AddString(argument);
  GQXCLogSupport::Log(message);
}

void LogMessage(int id, const GPathName& argument) {
  GQXCDataString message(id);
  message.AddPathName(argument);
  GQXCLogSupport::Log(message);
}

void AppendChange(const GString& uid, const GTable<GPathName>& added, const GTable<GPathName>& removed,
                  GQXFIMMonitorImp::ChangeSet& changes) {
  // A folder without changes leaves no record, so callers can take an empty change set to mean
  // that there is nothing to send.
  if (added.Count() == 0 && removed.Count() == 0) return;
  FileUpdateData record;
  record.mUID = uid.ToUTF8();
  record.mNewFiles.CopyFrom(added);
  record.mDeletedFiles.CopyFrom(removed);
  changes.push_back(record);
}

}  // namespace

GQXFIMMonitorImp* GetMonitorImp() { return gMonitor; }

void SetMonitorImp(GQXFIMMonitorImp* monitor) { gMonitor = monitor; }

// Half of what this program's own SOAP servers accept as a request, which leaves room for what the
// estimate does not count.
std::size_t GQXFIMMonitorImp::GetDefaultMaxCallBytes() { return GQXCgSoapServerBase::kMaxRequestBytes / 2; }

GQXFIMMonitorImp::GQXFIMMonitorImp() : mInputFolders(7), mMaxCallBytes(GetDefaultMaxCallBytes()) {}

GQXFIMMonitorImp::~GQXFIMMonitorImp() { Clear(); }

GQXFIMWatchedInputFolder* GQXFIMMonitorImp::FindInputFolder(const GString& uid) const {
  // Find gives a pointer to the stored pointer, null for an unknown UID, hence the second
  // dereference.
  GQXFIMWatchedInputFolder* const* found = mInputFolders.Find(uid);
  return found != nullptr ? *found : nullptr;
}

void GQXFIMMonitorImp::CheckFolders() {
  // The pass ends here even when everything was delivered; the folders are looked at again in the
  // next one. Changes made meanwhile stay on disk to be found then, so the queue does not grow
  // from passes while the engine is away.
  if (!mPendingNotifies.empty()) {
    SendPendingNotifies();
    return;
  }
  ChangeSet changes;
  GTable<GPathName> added;
  GTable<GPathName> removed;
  GTable<GPathName> replaced;
  for (GHashTableIterator<GString, GQXFIMWatchedInputFolder*> it(mInputFolders); it.Next();) {
    GQXFIMWatchedInputFolder* folder = it.Value();
    try {
      folder->CheckForChanges(added, removed, &replaced);
      AppendChange(it.Key(), added, removed, changes);
      // The engine takes the records in order: the new file under a known name comes after the
      // removal of the one it replaced.
      AppendChange(it.Key(), replaced, GTable<GPathName>(), changes);
      // Comes after the records are appended, so an exception from here does not lose the changes
      // already found.
      folder->RemoveEmptySubFolders();
    } catch (const GException& exception) {
      // Caught per folder: one that cannot be read is logged and the others are still checked.
      GQXCDebugStream::Get() << "GQXFIMMonitorImp::CheckFolders " << exception << "\n";
      LogMessage(kErrorWatchingFolder, folder->GetJobFolderData().mPath);
    }
  }
  if (!changes.empty()) NotifyChangedFolders(changes);
}

// Fills calls up to the estimated limit and keeps the order of records and paths. With a limit of
// 1000, a single record with a UID of 4 bytes (280) and paths of 50 bytes (364 each), the first
// path makes 644; the second would make 1008 and so opens a new call.
void GQXFIMMonitorImp::Split(const ChangeSet& changes, std::deque<ChangeSet>& calls) const {
  ChangeSet call;
  std::size_t callBytes = 0;
  // Closes the current call and starts an empty one. Without content it adds nothing, so no empty
  // call is queued.
  auto flush = [&] {
    if (!call.empty()) calls.push_back(call);
    call.clear();
    callBytes = 0;
  };
  for (const FileUpdateData& record : changes) {
    FileUpdateData part;
    part.mUID = record.mUID;
    std::size_t partBytes = RecordOverhead(record);
    if (callBytes + partBytes > mMaxCallBytes) flush();
    // A record too large for one call is cut into records of the same job folder.
    auto addPaths = [&](const GTable<GPathName>& paths, bool newFiles) {
      for (int i = 0; i < paths.Count(); ++i) {
        const std::size_t bytes = PathBytes(paths[i]);
        // The count test lets a part without paths take its first one whatever its size. A path
        // larger than the limit therefore still goes out, and no record without paths is cut off.
        if (callBytes + partBytes + bytes > mMaxCallBytes && (part.mNewFiles.Count() + part.mDeletedFiles.Count()) > 0) {
          call.push_back(part);
          flush();
          part.mNewFiles.RemoveAll();
          part.mDeletedFiles.RemoveAll();
          // The new part repeats the UID, so its overhead is counted again.
          partBytes = RecordOverhead(record);
        }
        (newFiles ? part.mNewFiles : part.mDeletedFiles).Append(paths[i]);
        partBytes += bytes;
      }
    };
    // New files go before deleted ones, so a cut record lists its additions in the earlier parts.
    addPaths(record.mNewFiles, true);
    addPaths(record.mDeletedFiles, false);
    call.push_back(part);
    callBytes += partBytes;
  }
  flush();
}

bool GQXFIMMonitorImp::Send(const ChangeSet& call) {
  LogChangeSet(call);
  // Stands as the reason in the log when there is no proxy manager; a failed call replaces it with
  // its own fault text.
  GString fault("no proxy manager");
  if (GQXCProxyManager* manager = GetProxyManager()) {
    GAutoPtr<GQXEProxy> proxy = manager->GetEngineProxy();
    std::vector<GQXCSoap::GQXCgSoapFileUpdates> wire(call.size());
    for (std::size_t i = 0; i < call.size(); ++i) FileUpdateDataToSoap(call[i], wire[i]);
    int unused = 0;
    if (proxy->NotifyChangedFolders(wire, unused) == SOAP_OK) return true;
    fault = GQXCSoapText::FaultText(proxy.Get());
  }
  GQXCDebugStream::Get() << "GQXFIMMonitorImp: failed to notify changed folders " << fault << "\n";
  GQXCLogSupport::Log(GQXCDataString(kEngineMissedChange));
  // The call itself is not stored here: keeping it for another try is up to the caller.
  return false;
}

bool GQXFIMMonitorImp::SendPendingNotifies() {
  GQXCRunningServices* services = GetRunningServices();
  // Without a running engine nothing is tried, so no failure is logged on each pass. The answer is
  // false even when the queue is empty, which makes NotifyChangedFolders queue its calls.
  if (services == nullptr || !services->Contains(GBuffer(GQXCServiceNames::kEngine), GBuffer())) return false;
  while (!mPendingNotifies.empty()) {
    if (!Send(mPendingNotifies.front())) return false;
    // Removed only after a successful send, so a failed call stays in front and is the first to be
    // tried again.
    mPendingNotifies.pop_front();
  }
  return true;
}

void GQXFIMMonitorImp::NotifyChangedFolders(const ChangeSet& changes) {
  std::deque<ChangeSet> calls;
  Split(changes, calls);
  // New calls are sent directly only once the queue is empty; otherwise they would overtake older
  // changes. If the second of three calls fails, the first is done, and the second and third are
  // queued in that order.
  if (SendPendingNotifies()) {
    while (!calls.empty() && Send(calls.front())) calls.pop_front();
  }
  for (ChangeSet& call : calls) mPendingNotifies.push_back(call);
}

void GQXFIMMonitorImp::UpdateJobFolders(const GTable<JobFolderData>& folders, bool force) {
  GQXCDumpStream text;
  text << "GQXCSoap::FolderInputMonitorService::UpdateJobFolders";
  for (int i = 0; i < folders.Count(); ++i) GQXCDumpPrinters::WriteJobFolder(text, folders[i]);
  GQXCDebugStream::Get() << text.GetText() << "\n";

  ChangeSet changes;
  GTable<GPathName> added;
  GTable<GPathName> removed;
  // Runs from the last record to the first. If a new UID appears twice, the later record creates
  // the folder and the earlier one is then applied to it as an update.
  for (int i = folders.Count() - 1; i >= 0; --i) {
    const JobFolderData& data = folders[i];
    try {
      GQXFIMWatchedInputFolder* folder = FindInputFolder(data.mUID);
      if (folder == nullptr) {
        // The table takes ownership. A new folder adds nothing to this change set. If its
        // construction raises, nothing is inserted and the failure is logged with the path.
        mInputFolders.Insert(data.mUID, new GQXFIMWatchedInputFolder(data));
        continue;
      }
      folder->Update(data, added, removed, force);
      AppendChange(data.mUID, added, removed, changes);
    } catch (const GException& exception) {
      GQXCDebugStream::Get() << "Coulnd't update a folder " << exception << "\n";
      LogMessage(kFailedToWatchFolder, data.mPath);
    }
  }
  // Sent after the loop, so the changes of folders that could be updated go out even when another
  // one failed.
  if (!changes.empty()) NotifyChangedFolders(changes);
}

void GQXFIMMonitorImp::RemoveJobFolder(const GString& uid) {
  GQXFIMWatchedInputFolder* folder = FindInputFolder(uid);
  if (folder == nullptr) return;
  // Taken out before it is deleted, so the table never holds a pointer to a dead folder. An
  // unknown UID was already passed over above.
  mInputFolders.Remove(uid);
  delete folder;
}

void GQXFIMMonitorImp::RemoveJobFolders(const GTable<GString>& uids) {
  GString now;
  GDateTime().ToPdfDateString(now);
  GQXCDebugStream& out = GQXCDebugStream::Get();
  out << "GQXIMSoapServer::RemoveJobFolders " << now;
  for (int i = 0; i < uids.Count(); ++i) out << "\n\t" << uids[i];
  out << "\n";
  // The full list is written to the debug stream before this loop starts, so it is there even when
  // a removal fails.
  for (int i = 0; i < uids.Count(); ++i) {
    try {
      RemoveJobFolder(uids[i]);
    } catch (const GException& exception) {
      GQXCDebugStream::Get() << "Coulnd't delete a folder from the watched folders! " << exception << "\n";
      LogMessage(kFailedToDeleteFolder, uids[i]);
    }
  }
}

// The table does not delete what it points to, so the objects go first and their entries right
// after. Waiting changes are dropped without being sent. The destructor relies on this too.
void GQXFIMMonitorImp::Clear() {
  for (GHashTableIterator<GString, GQXFIMWatchedInputFolder*> it(mInputFolders); it.Next();) delete it.Value();
  mInputFolders.RemoveAll();
  mPendingNotifies.clear();
}

// Writes the core's address, each input folder under its UID and the number of waiting calls; it
// changes nothing and contacts no service.
void GQXFIMMonitorImp::Dump(GQXCDumpStream& out) const {
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
  out << "\nGQXFIMMonitorImp\n------------------\nAddress = " << address << "\nmInputFolders = ";
  for (GHashTableIterator<GString, GQXFIMWatchedInputFolder*> it(mInputFolders); it.Next();) {
    out << "\n\t" << it.Key() << " - ";
    it.Value()->Dump(out);
  }
  out << "\nmPendingNotifies.size = " << static_cast<int>(mPendingNotifies.size()) << "\n";
}
