#include "engine/GQXJMHistoryJournal.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "GQXCSoapH.h"
#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/digest/GMD5.h"
#include "base/error/GException.h"
#include "base/error/GThrowHelpers.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpareFiles.h"
#include "base/file/GSpecialFolders.h"
#include "base/holder/GAutoPtr.h"
#include "base/path/GPathName.h"
#include "base/stream/GFileInputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/string/GUTF8String.h"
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

GPathName Folder() { return GPathName(GGetSpecialFolderPath(kQXCFolderServer), GString("History In Progress")); }

// A row the logger took leaves its file behind under one of these names, for the next row to
// fill: rows come and go one a job, and a file made and deleted for each costs more than the row.
// Only rows that carry their check fill them, so that a power loss that shows a spare's earlier
// bytes under a new row's name always shows a row that tells it is another's.
const std::vector<GString>& Spares() {
  static const std::vector<GString> spares = GSpareNames(".checked.qxh", 4);
  return spares;
}

// The spares of engines before the check, whose rows do not carry it: never filled again.
bool IsUncheckedSpare(const std::string& name) {
  static const std::vector<GString> earlier = GSpareNames(".qxh", 4);
  for (const GString& spare : earlier)
    if (name == std::string(spare.ToUTF8().CStr())) return true;
  return false;
}

// Each row's file ends in "<!-- QXRow <sequence> Job <id> MD5 <digest of what comes before> -->",
// an XML comment, so the file stays one XML record. A power loss can give a row's name to bytes
// that are not the row (what a reused file held, part of the row): the row is then found to be
// another's or torn when it is read. A row without the line was kept by an engine before it and
// is read as it stands.
const char kCheckOpening[] = "<!-- QXRow ";
const char kCheckClosing[] = " -->\n";

std::string CheckLine(const std::string& xml, long long sequence, int32_t job) {
  char line[160];
  std::snprintf(line, sizeof line, "%s%012lld Job %d MD5 %s%s", kCheckOpening, sequence, static_cast<int>(job),
                GMD5HexDigest(xml.data(), xml.size()).c_str(), kCheckClosing);
  return line;
}

bool IsRowName(const std::string& name) {
  return name.size() > sizeof kRowPrefix + sizeof kExtension && name.compare(0, sizeof kRowPrefix - 1, kRowPrefix) == 0 &&
         name.compare(name.size() - (sizeof kExtension - 1), sizeof kExtension - 1, kExtension) == 0;
}

long long SequenceOf(const std::string& name) { return std::strtoll(name.c_str() + sizeof kRowPrefix - 1, nullptr, 10); }

int32_t JobOf(const std::string& name) {
  const size_t infix = name.rfind(kJobInfix);
  if (infix == std::string::npos) return -1;
  return static_cast<int32_t>(std::strtol(name.c_str() + infix + sizeof kJobInfix - 1, nullptr, 10));
}

// The journal's state; only this process writes into the folder, so the folder is listed once
// (again when the server's data folder is another) and the names are kept here from then on.
std::recursive_mutex gLock;
// The folder the names below are of; empty until it has been listed.
std::string gListed;
// The kept rows' names, oldest first; the row on its way to the logger stays first until the
// logger took it.
std::deque<std::string> gNames;
long long gNextSequence = 1;
// The rows up to this sequence number have their names synced to the disk.
long long gSyncedThrough = 0;
// The rows this process wrote, by name, while the logger has not taken them: the sender need not
// read back what it has just written. Up to a bound; beyond it (a logger away for long) rows are
// read from their files.
std::map<std::string, GQXCSoap::GQXCgSoapLogHistory> gWritten;
constexpr size_t kMaxRowsInMemory = 256;
// The rows this process kept without syncing them: their jobs' records of their ends stand in for
// them on the disk until the logger took them.
std::set<std::string> gUnsynced;
// The kept row of each job, by its job.
std::unordered_map<int32_t, std::string> gRowOfJob;
// Rows the folder had no room for (its disk full), oldest first, in the form they are written in:
// they wait here and go into the folder, in order, once there is room. Their jobs' records of
// their ends stand in for them on the disk meanwhile, as for a row kept without a sync.
struct HeldRow {
  int32_t job = -1;
  std::string text;
  GQXCSoap::GQXCgSoapLogHistory row;
};
std::deque<HeldRow> gHeld;
// Whether the logger answered the last row sent with a refusal (it could not store it) rather
// than taking it or not answering at all.
bool gRefused = false;

// What reading a row's file gave.
enum class Read { kRow, kNotARow, kNotRead };

// The row's text without its check line, or empty when the line tells that the text is not the
// row of that name (another row's bytes, or torn). A text without the line is a row of an engine
// before the check, taken as it stands.
std::string CheckedText(const std::string& text, const std::string& name) {
  const size_t at = text.rfind(kCheckOpening);
  if (at == std::string::npos) return text;
  const std::string xml = text.substr(0, at);
  if (text.compare(at, std::string::npos, CheckLine(xml, SequenceOf(name), JobOf(name))) != 0) {
    GQXCDebugStream::Get() << "GQXJMHistoryJournal: " << name << " does not hold its own row: "
                           << text.substr(at, 80) << std::endl;
    return std::string();
  }
  return xml;
}

Read ReadRow(const GPathName& file, GQXCSoap::GQXCgSoapLogHistory& row) {
  try {
    GFileInputStream in(file);
    if (in.GetSize() > kMaxFileBytes) return Read::kNotARow;
    std::string text;
    GBuffer chunk;
    while (in.Read(chunk, 65536) > 0) text.append(chunk.CStr(), static_cast<size_t>(chunk.Length()));
    std::istringstream xml(CheckedText(text, GUTF8String(file.GetLeafName())));
    return GQXCReadRecordXml(xml, row) ? Read::kRow : Read::kNotARow;
  } catch (const GException&) {
    return Read::kNotRead;
  }
}

void ForgetRow(const std::string& name) {
  auto kept = std::find(gNames.begin(), gNames.end(), name);
  if (kept != gNames.end()) gNames.erase(kept);
  gWritten.erase(name);
  gUnsynced.erase(name);
  const auto ofJob = gRowOfJob.find(JobOf(name));
  if (ofJob != gRowOfJob.end() && ofJob->second == name) gRowOfJob.erase(ofJob);
}

// A row kept without a sync that a power loss tore or swapped for other bytes: its job's record of
// its end stands in for it, and the job is finished again from that record. The file becomes a
// spare. Under gLock.
bool DropTorn(std::string name) {
  const int32_t job = JobOf(name);
  if (job < 0 || !GQXCFinishedJobs::Exists(job)) return false;
  GQXCDebugStream::Get() << "GQXJMHistoryJournal: row " << name << " torn or not its own; job " << job
                         << " is finished again from its record" << std::endl;
  try {
    GRetireFileToSpare(Folder(), GString::FromUTF8(name.c_str()), Spares());
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXJMHistoryJournal: " << name << " not set aside: " << exception << std::endl;
    return false;
  }
  ForgetRow(name);
  return true;
}

// Lists the folder once: the kept rows, and the half-written rows an engine that was killed
// left and the spares of an earlier engine, which go.
void Load() {
  const GPathName folder = Folder();
  const std::string listed = GUTF8String(folder.GetInternalString());
  if (listed == gListed) return;
  gNames.clear();
  gWritten.clear();
  gUnsynced.clear();
  gRowOfJob.clear();
  gNextSequence = 1;
  gSyncedThrough = 0;
  std::vector<std::string> names;
  if (IsExistingFolder(folder)) {
    GDirectoryIterator listing;
    listing.Start(folder, GDirectoryIterator::kFiles | GDirectoryIterator::kHidden, 0);
    GPathName file;
    std::vector<GPathName> halfWritten;
    while (listing.Next(file)) {
      const std::string name = GUTF8String(file.GetLeafName());
      if (IsRowName(name)) names.push_back(name);
      // Spares of an engine before the check go too, as nothing fills them again.
      else if (IsUncheckedSpare(name)) halfWritten.push_back(file);
      // A row is written to ".<name>.<n>.tmp" and renamed: one found before this process wrote
      // a row is what an engine killed in the middle of the write left, and its job's row comes
      // again from the processor's record of the job's end.
      else if (name.size() > 4 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0)
        halfWritten.push_back(file);
    }
    for (const GPathName& debris : halfWritten) {
      try {
        GDeleteFile(debris);
      } catch (const GException& exception) {
        GQXCDebugStream::Get() << "GQXJMHistoryJournal: " << debris << " not removed: " << exception << std::endl;
      }
    }
  }
  std::sort(names.begin(), names.end());
  if (!names.empty()) gNextSequence = SequenceOf(names.back()) + 1;
  gNames.assign(names.begin(), names.end());
  gListed = listed;
  // A row whose job's record is still there may have been kept without a sync and torn by a
  // power loss; one that does not read is set aside, and its job finished again from the record.
  for (const std::string& name : names) {
    const int32_t job = JobOf(name);
    gRowOfJob[job] = name;
    if (job < 0 || !GQXCFinishedJobs::Exists(job)) continue;
    GQXCSoap::GQXCgSoapLogHistory row;
    const Read read = ReadRow(GPathName(folder, GString::FromUTF8(name.c_str())), row);
    if (read == Read::kNotARow)
      DropTorn(name);
    else if (read == Read::kRow && gWritten.size() < kMaxRowsInMemory)
      gWritten[name] = row;
  }
}

// Syncs the folder's names when the row's may not be on the disk yet. One sync covers every row
// kept by then, so that the rows of a burst share it, and it is made here on the sending thread:
// the main loop, which keeps the rows, never waits for it.
void SyncNameOf(const std::string& name) {
  long long upTo = 0;
  {
    std::lock_guard<std::recursive_mutex> hold(gLock);
    // No name: every row kept so far.
    const long long wanted = name.empty() ? gNextSequence - 1 : SequenceOf(name);
    if (wanted > gSyncedThrough) upTo = gNextSequence - 1;
  }
  if (upTo == 0) return;
  GSyncFolder(Folder());
  std::lock_guard<std::recursive_mutex> hold(gLock);
  gSyncedThrough = std::max(gSyncedThrough, upTo);
}

// Writes the row into the folder as the newest kept row. Under gLock; GException when it cannot.
void WriteRow(int32_t jobID, const std::string& xml, const GQXCSoap::GQXCgSoapLogHistory& row) {
  const GPathName folder = Folder();
  if (gNames.empty() && !IsExistingFolder(folder)) GCreateFolder(folder);
  char leaf[96];
  // The number is used up also when the write fails, so that a name in the way is not met again.
  const long long sequence = gNextSequence++;
  std::snprintf(leaf, sizeof leaf, "%s%012lld%s%d%s", kRowPrefix, sequence, kJobInfix, static_cast<int>(jobID),
                kExtension);
  const std::string text = xml + CheckLine(xml, sequence, jobID);
  // A job its processor ended has that processor's record of its end on the disk until the logger
  // took the row, and a power loss is made good from there: the row needs no sync. Any other row
  // has its bytes synced here and its name by the sender before it goes (SyncNameOf).
  const bool backed = jobID >= 0 && GQXCFinishedJobs::Exists(jobID);
  GWriteFileThroughSpare(folder, GString(leaf), GBuffer(text.data(), static_cast<int>(text.size())), Spares(), false,
                         backed ? GSpareSync::kNone : GSpareSync::kBytes);
  gNames.push_back(leaf);
  gRowOfJob[jobID] = leaf;
  if (backed) gUnsynced.insert(leaf);
  if (gWritten.size() < kMaxRowsInMemory) gWritten[leaf] = row;
}

// Writes the held rows into the folder, oldest first; GException from the first that still finds
// no room, which stays held with those after it. Under gLock.
void KeepHeld() {
  while (!gHeld.empty()) {
    Load();
    WriteRow(gHeld.front().job, gHeld.front().text, gHeld.front().row);
    gHeld.pop_front();
  }
}

// Calls the logger with the row; true when it took it. Whether it refused the row is noted.
bool Deliver(const GQXCSoap::GQXCgSoapLogHistory& row, int left) {
  GQXCProxyManager* proxies = GetProxyManager();
  GAutoPtr<GQXLogProxy> proxy;
  if (proxies != nullptr) proxy = proxies->GetLoggerProxy();
  int ignored = 0;
  const int sent = proxy.Get() == nullptr ? SOAP_EOF : proxy->LogHistory(row, ignored);
  {
    std::lock_guard<std::recursive_mutex> hold(gLock);
    // A fault the logger sent, as opposed to no answer (a time-out, a closed connection).
    gRefused = sent == SOAP_SVR_FAULT || sent == SOAP_CLI_FAULT || sent == SOAP_FAULT;
  }
  if (sent == SOAP_OK) return true;
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  debug << "++ JobManager: Exception while trying to send GQXCLogServices::LogHistory ";
  if (proxy.Get() != nullptr) debug << GQXCSoapText::FaultText(proxy.Get());
  debug << "; " << left << " rows kept" << std::endl;
  return false;
}

// What became of one row.
enum class Outcome { kTaken, kNoneLeft, kNotTaken };

// Sends the oldest kept row that reads after the one named by `after` (empty: from the first).
// `after` is then the row looked at, so that rows left unreadable are passed over.
Outcome SendOne(std::string& after, int& left) {
  std::string name;
  GPathName file;
  GQXCSoap::GQXCgSoapLogHistory row;
  bool known = false;
  bool unsynced = false;
  {
    std::lock_guard<std::recursive_mutex> hold(gLock);
    Load();
    auto next = gNames.begin();
    if (!after.empty()) next = std::upper_bound(gNames.begin(), gNames.end(), after);
    if (next == gNames.end()) return Outcome::kNoneLeft;
    name = *next;
    left = static_cast<int>(gNames.end() - next);
    file = GPathName(Folder(), GString::FromUTF8(name.c_str()));
    const auto written = gWritten.find(name);
    if (written != gWritten.end()) {
      row = written->second;
      known = true;
    }
    unsynced = gUnsynced.count(name) != 0;
  }
  after = name;
  if (!known) {
    const Read read = ReadRow(file, row);
    if (read != Read::kRow) {
      std::lock_guard<std::recursive_mutex> hold(gLock);
      if (!GFileExists(file)) {
        // Taken away by someone else: nothing is left to send.
        ForgetRow(name);
        return Outcome::kTaken;
      }
      if (read == Read::kNotARow && DropTorn(name)) return Outcome::kTaken;
      // A file that does not read is left for the operator and does not hold up the rows after it.
      GQXCDebugStream::Get() << "GQXJMHistoryJournal: unreadable row " << file << " left in place" << std::endl;
      return Outcome::kTaken;
    }
  }
  if (GetProxyManager() == nullptr) return Outcome::kNotTaken;
  // A synced row's name reaches the disk before it goes, once for all rows kept by then; a row
  // kept without a sync has its job's record on the disk instead.
  if (!unsynced) SyncNameOf(name);
  if (!Deliver(row, left)) return Outcome::kNotTaken;
  // The logger has the row: the record of the job's end that its processor kept, which stood in
  // for the row, goes with it. Both under the lock, so that whoever holds the journal and finds
  // the record finds the row too, and the job is not finished a second time.
  std::lock_guard<std::recursive_mutex> hold(gLock);
  const int32_t job = JobOf(name);
  if (job >= 0) GQXCFinishedJobs::Remove(job);
  try {
    GRetireFileToSpare(Folder(), GString::FromUTF8(name.c_str()), Spares());
  } catch (const GException& exception) {
    // Sent again by the next engine and found identical by the logger.
    GQXCDebugStream::Get() << "GQXJMHistoryJournal: " << file << " not removed: " << exception << std::endl;
  }
  ForgetRow(name);
  return Outcome::kTaken;
}

// Sends the oldest row that waits in memory for room in the folder: a logger that has room takes
// it from there. Its job's record goes with it, under the lock, as for a kept row. Should the row
// have gone into the folder meanwhile, it is sent again from there, and the logger, which finds
// it identical, stores it once.
Outcome SendHeld() {
  HeldRow next;
  int left = 0;
  {
    std::lock_guard<std::recursive_mutex> hold(gLock);
    if (gHeld.empty()) return Outcome::kNoneLeft;
    next = gHeld.front();
    left = static_cast<int>(gHeld.size());
  }
  if (!Deliver(next.row, left)) return Outcome::kNotTaken;
  std::lock_guard<std::recursive_mutex> hold(gLock);
  if (!gHeld.empty() && gHeld.front().job == next.job && gHeld.front().text == next.text) gHeld.pop_front();
  if (next.job >= 0 && gRowOfJob.count(next.job) == 0) GQXCFinishedJobs::Remove(next.job);
  return Outcome::kTaken;
}

// One sender at a time: a row goes once, and the rows go in the order kept.
std::mutex gSending;

// Sends up to maxRows rows after `after` (see SendOne).
Outcome SendRows(int maxRows, std::string& after) {
  std::lock_guard<std::mutex> sending(gSending);
  {
    // The held rows are newer than the kept ones: they go into the folder first and out after.
    std::lock_guard<std::recursive_mutex> hold(gLock);
    try {
      KeepHeld();
    } catch (const GException& exception) {
      GQXCDebugStream::Get() << "GQXJMHistoryJournal: " << gHeld.size() << " rows wait for room: " << exception
                             << std::endl;
    }
  }
  int left = 0;
  for (int sent = 0; sent < maxRows; ++sent) {
    Outcome outcome;
    try {
      outcome = SendOne(after, left);
      // The rows without room are newer than every kept one.
      if (outcome == Outcome::kNoneLeft) outcome = SendHeld();
    } catch (const GException& exception) {
      GQXCDebugStream::Get() << "GQXJMHistoryJournal: the kept rows cannot be sent: " << exception << std::endl;
      return Outcome::kNotTaken;
    }
    if (outcome != Outcome::kTaken) return outcome;
  }
  return Outcome::kTaken;
}

// Sends the kept rows whenever woken, one row at a time, oldest first. A row the logger did not
// take waits for the next wake (a new row, or the engine's regular look at finished jobs).
class Sender {
 public:
  Sender() : mThread([this] { Run(); }) {}
  ~Sender() {
    {
      std::lock_guard<std::mutex> hold(mLock);
      mStop = true;
    }
    mChanged.notify_all();
    mThread.join();
  }
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;

  void Wake() {
    {
      std::lock_guard<std::mutex> hold(mLock);
      mWoken = true;
    }
    mChanged.notify_all();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> hold(mLock);
    for (;;) {
      mChanged.wait(hold, [this] { return mStop || mWoken; });
      if (mStop) return;
      mWoken = false;
      hold.unlock();
      // A row at a time, so that an end asked meanwhile waits for one call at most.
      std::string after;
      for (;;) {
        Outcome outcome = Outcome::kNotTaken;
        try {
          outcome = SendRows(1, after);
        } catch (...) {
          // Nothing may end the sender; the rows stay kept.
        }
        if (outcome != Outcome::kTaken || Stopping()) break;
      }
      hold.lock();
    }
  }

  bool Stopping() {
    std::lock_guard<std::mutex> hold(mLock);
    return mStop;
  }

  std::mutex mLock;
  std::condition_variable mChanged;
  bool mWoken = false;
  bool mStop = false;
  // Last: the thread starts once everything it uses is made.
  std::thread mThread;
};

std::unique_ptr<Sender> gSender;

}  // namespace

void GQXJMHistoryJournal::Keep(int32_t jobID, const GQXCSoap::GQXCgSoapLogHistory& row) {
  std::ostringstream xml;
  if (GQXCWriteRecordXml(row, xml, false) != SOAP_OK) throw GSimpleException(GException::kGeneralError);
  ThrowIfRelativePath(Folder());
  std::lock_guard<std::recursive_mutex> hold(gLock);
  // Behind rows that wait for room a row waits too: the rows go out in the order kept.
  gHeld.push_back(HeldRow{jobID, xml.str(), row});
  KeepHeld();
}

bool GQXJMHistoryJournal::SendKept(int maxRows) {
  std::string after;
  if (SendRows(maxRows, after) != Outcome::kNoneLeft) return false;
  std::lock_guard<std::recursive_mutex> hold(gLock);
  return gHeld.empty();
}

void GQXJMHistoryJournal::Send() {
  if (gSender != nullptr)
    gSender->Wake();
  else
    SendKept();
}

void GQXJMHistoryJournal::SetSendsInBackground(bool background) {
  if (background && gSender == nullptr) gSender.reset(new Sender);
  if (!background) gSender.reset();
}

bool GQXJMHistoryJournal::HasRowOf(int32_t jobID) {
  try {
    std::lock_guard<std::recursive_mutex> hold(gLock);
    for (const HeldRow& held : gHeld)
      if (held.job == jobID) return true;
    Load();
    return gRowOfJob.count(jobID) != 0;
  } catch (const GException&) {
  }
  return false;
}

void GQXJMHistoryJournal::Forget() {
  std::lock_guard<std::recursive_mutex> hold(gLock);
  // A last chance for the rows that wait for room; those left go with this process, and their
  // jobs are finished again by the next engine from their processors' records.
  try {
    KeepHeld();
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXJMHistoryJournal: " << gHeld.size() << " rows found no room and are given up: "
                           << exception << std::endl;
  }
  gHeld.clear();
  gRefused = false;
  gListed.clear();
  gNames.clear();
  gWritten.clear();
  gUnsynced.clear();
  gRowOfJob.clear();
}

int GQXJMHistoryJournal::CountKept() {
  try {
    std::lock_guard<std::recursive_mutex> hold(gLock);
    Load();
    return static_cast<int>(gNames.size() + gHeld.size());
  } catch (const GException&) {
    std::lock_guard<std::recursive_mutex> hold(gLock);
    return static_cast<int>(gHeld.size());
  }
}

int GQXJMHistoryJournal::CountHeld() {
  std::lock_guard<std::recursive_mutex> hold(gLock);
  return static_cast<int>(gHeld.size());
}

bool GQXJMHistoryJournal::IsRefused() {
  std::lock_guard<std::recursive_mutex> hold(gLock);
  return gRefused;
}

GPathName GQXJMHistoryJournal::GetFolder() { return Folder(); }

std::unique_lock<std::recursive_mutex> GQXJMHistoryJournal::Hold() { return std::unique_lock<std::recursive_mutex>(gLock); }
