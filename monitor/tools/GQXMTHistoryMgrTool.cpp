/*
 * Holds the monitor's copy of the processing history and tells observers when its view, filter or
 * load state changes. Entries go into the store, while the chosen tree path and its value set the
 * store's filter. mBusy records why the repeater signal is needed: entries still expected, a store
 * still filtering, or a time window that entries grow out of. Receive works through those reasons
 * at each tick, and the subscription ends once none is left. The last-viewed date and the filter
 * values are read from the user preferences at construction and written back at destruction.
 */
#include "monitor/tools/GQXMTHistoryMgrTool.h"

#include <unistd.h>

#include <algorithm>

#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GPrivateFolder.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/signal/GLibrarySignals.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsStore.h"
#include "base/process/GProcess.h"
#include "base/string/GBuffer.h"
#include "common/job/GQXCLogHistory.h"
#include "common/job/GQXCLogMessage.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTHistoryExport.h"
#include "monitor/tools/GQXMTHistoryStore.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTToolRegistry.h"
#include "monitor/tools/GQXMTTools.h"
#include "soap/frame/GQXCDebugOutput.h"

namespace {

constexpr char kLastViewedKey[] = "LastSpecialEventViewed";
constexpr char kFilterGroup[] = "HistoryFilter";
constexpr char kLogFileName[] = "Corvane Quarrix Server.log";
constexpr char kTextTestFileName[] = "CorvaneQX4TextTest.txt";
constexpr int kSecondsText = 41103340;
constexpr int kNotPdfText = 40720627;
constexpr int kQuarantinedText = 40700025;

void Line(GString text) {
  text += GString("\n");
  GQXCDebugOutput::Write(text);
}

GString PdfDate(const GDateTime& date) {
  GString text;
  date.ToPdfDateString(text);
  return text;
}

// Serves as "never": it stands in when no last-viewed date is stored, and as the start when the
// complete event history is asked for.
void January1980(GDateTime& date) { date = GDateTime(1, 1, 1980, 0, 0, 0, true); }

// The desktop's opener for the file, else the one for plain text, started with the file as its
// one argument (no shell).
void OpenInViewer(const GPathName& logFile) {
  GPathName program;
  try {
    GFindExecutable(logFile, program);
  } catch (const GException&) {
    // Cleared so that the test below sees a failed search and an empty result as the same case.
    program.Clear();
  }
  if (program.IsEmpty()) {
    // The second search needs a file with the plain text extension, so one is created next to the
    // log file. Its creation stands outside the try block; an error there goes on to the caller,
    // and ReceiveSpecialEventsLog catches it.
    GPathName probe(logFile);
    probe.SetLeafName(GString(kTextTestFileName));
    GCreateNewFile(probe);
    try {
      GFindExecutable(probe, program);
    } catch (const GException&) {
      program.Clear();
    }
  }
  if (program.IsEmpty()) {
    Line(GString("GQXMTHistoryMgrTool::ReceiveSpecialEventsLog -- Didn't find app to open the logfile!"));
    return;
  }
  GOpenWith(logFile, program);
}

// Returns a reference so that SetViewer can replace the function in place. The static is set at
// the first call, so there is no dependence on the order in which other statics are built.
GQXMTHistoryMgrTool::Viewer& CurrentViewer() {
  static GQXMTHistoryMgrTool::Viewer viewer = &OpenInViewer;
  return viewer;
}

GQXMTTools* Tools() { return GetMonitorTools(); }

}  // namespace

// The path {0} leads to leaf 0, so the tool starts without a filter.
GQXMTHistoryMgrTool::GQXMTHistoryMgrTool()
    : mUseCount(0),
      mExpectedCount(0),
      mStore(new GQXMTHistoryStore),
      mTree(BuildHistoryFilterTree()),
      mPath{0},
      mNewEvents(false),
      mLoadState(eReady),
      mBusy(0),
      mTicking(false) {
  const GString viewed = GPrefs::GetValueAt(GPrefs::kUserLevel, GBuffer(kMonitorLocalPrefsGroup), GBuffer(kLastViewedKey));
  if (!viewed.IsEmpty() && mLastViewed.ParsePdfDate(viewed.ToUTF8()) != 0) {
    GString line("GQXMTHistoryMgrTool: Get last viewed special events: ");
    line += viewed;
    Line(line);
  } else {
    Line(GString("GQXMTHistoryMgrTool: Get last viewed special events: not yet viewed"));
    // With this early date, any later event date reported by the server counts as new.
    January1980(mLastViewed);
  }
  for (int kind = 0; kind < kHistoryFilterKindCount; ++kind) {
    const char* key = GetHistoryFilterKey(kind);
    // Several kinds share a key, so each key is read just once; kinds without a key have no value
    // to remember.
    if (key == nullptr || mValues.Contains(GString(key))) continue;
    mValues.Insert(GString(key), GPrefs::GetValueAt(GPrefs::kUserLevel, GBuffer(kFilterGroup), GBuffer(key)));
  }
  if (GQXMTComponentStatusTool* status = GetComponentStatusTool()) status->GSubject::Attach(this);
}

// The signal and the status tool are let go first, so neither can call into the tool while it is
// being taken down. Errors from saving are caught because an exception leaving a destructor ends
// the program.
GQXMTHistoryMgrTool::~GQXMTHistoryMgrTool() {
  SetTicking(false);
  if (GQXMTComponentStatusTool* status = GetComponentStatusTool()) status->GSubject::Detach(this);
  try {
    SavePreferences();
  } catch (const GException&) {
    // The values are written again at the next end.
  }
}

void GQXMTHistoryMgrTool::SavePreferences() {
  // Without a user level there is nowhere to write, and the Flush at the end would go through a
  // null pointer.
  if (GPrefs::GetLevel(GPrefs::kUserLevel) == nullptr) return;
  const GString viewed = PdfDate(mLastViewed);
  GString line("GQXMTHistoryMgrTool: Set last viewed special events: ");
  line += viewed;
  Line(line);
  GPrefs::SetString(GPrefs::kUserLevel, GBuffer(kMonitorLocalPrefsGroup), GBuffer(kLastViewedKey), viewed);
  GHashTableIterator<GString, GString> each(mValues);
  while (each.Next()) {
    // An empty value is not written, so the preference stored under that key stays as it is.
    if (each.Value().IsEmpty()) continue;
    GPrefs::SetString(GPrefs::kUserLevel, GBuffer(kFilterGroup), each.Key().ToUTF8(), each.Value());
  }
  GPrefs::GetLevel(GPrefs::kUserLevel)->Flush();
}

// Uses are counted: the first one registers the tool and the last StopUse removes it, with nested
// pairs in between having no effect on the registry.
void GQXMTHistoryMgrTool::StartUse() {
  if (mUseCount++ != 0) return;
  if (Tools() != nullptr && Tools()->mToolRegistry != nullptr)
    Tools()->mToolRegistry->Register(this, GQXMTSOAPTool::eHistoryMgr);
}

void GQXMTHistoryMgrTool::StopUse() {
  // The test for 0 comes before the decrement, so a surplus call does nothing and the count never
  // goes below zero.
  if (mUseCount == 0 || --mUseCount != 0) return;
  if (Tools() != nullptr && Tools()->mToolRegistry != nullptr)
    Tools()->mToolRegistry->Unregister(GQXMTSOAPTool::eHistoryMgr);
}

void GQXMTHistoryMgrTool::SetExpectedCount(int count) {
  mExpectedCount = count;
  UpdateLoadState(true);
}

// The whole batch is added before observers hear of it, so they refresh once per batch and not
// once per entry.
void GQXMTHistoryMgrTool::AddLogs(const std::vector<GQXCLogHistory>& entries) {
  for (const GQXCLogHistory& entry : entries) mStore->Add(entry);
  UpdateLoadState(false);
  Notify(eViewChanged);
}

void GQXMTHistoryMgrTool::RemoveLogs(const GTable<int64_t>& uniqueIDs) {
  for (int64_t id : uniqueIDs) mStore->Remove(id);
  // The expected count has to drop with the entries. If 100 are expected and held and 3 are
  // removed, 97 of 97 is still complete; with the old count the tool would go back to retrieving.
  mExpectedCount -= uniqueIDs.Count();
  ApplyFilter();
}

void GQXMTHistoryMgrTool::GetFilter(std::vector<int>& path, GString& value) const {
  path = mPath;
  value = GetFilterValue(mPath);
}

// The value belongs to the preference key and not to the path, so two leaves with a common key
// return the same text. A path that leads nowhere or stops at a choice gives an empty value.
GString GQXMTHistoryMgrTool::GetFilterValue(const std::vector<int>& path) const {
  const HistoryFilterNode* node = mTree.Follow(path);
  if (node == nullptr) return GString();
  const char* key = GetHistoryFilterKey(node->mLeafNumber);
  GString value;
  if (key != nullptr) mValues.Lookup(GString(key), value);
  return value;
}

int GQXMTHistoryMgrTool::GetFilterKind() const {
  const HistoryFilterNode* node = mTree.Follow(mPath);
  return node != nullptr ? node->mLeafNumber : kHistoryFilterNone;
}

// Switches to the value last used for that leaf, so going from "begins" to "contains" keeps the
// typed text.
void GQXMTHistoryMgrTool::SelectFilterPath(const std::vector<int>& path) { SelectFilter(path, GetFilterValue(path)); }

void GQXMTHistoryMgrTool::SelectFilter(const std::vector<int>& path, const GString& value) {
  // Choosing the current filter again returns early, which spares the store a new run over its
  // entries.
  if (path == mPath && value == GetFilterValue(mPath)) return;
  mPath = path;
  if (const HistoryFilterNode* node = mTree.Follow(path))
    if (const char* key = GetHistoryFilterKey(node->mLeafNumber)) mValues.Insert(GString(key), value);
  ApplyFilter();
  const int kind = GetFilterKind();
  if (kind >= kHistoryFilterWithinDays && kind <= kHistoryFilterWithinMinutes) {
    mBusy |= eTimeWindow;
    // The filter was applied just now, so the first check for entries that grew too old can wait a
    // full interval.
    mLastWindowCheck = GDateTime();
    SetTicking(true);
  } else {
    mBusy &= ~eTimeWindow;
    // The signal may still be wanted for arriving entries or a filter run, so it is given up only
    // when no reason is left.
    if (mBusy == 0) SetTicking(false);
  }
}

// The filter is set first, so that UpdateLoadState sees whether the store is now filtering before
// observers ask for the state.
void GQXMTHistoryMgrTool::ApplyFilter() {
  mStore->SetFilter(GetFilterKind(), GetFilterValue(mPath));
  UpdateLoadState(false);
  Notify(eFilterApplied);
}

// The branches follow the ranges of filter kinds, and whatever matches none of them gets the text
// for no filter. That includes a name filter with an empty value, whose condition fails.
void GQXMTHistoryMgrTool::GetFilterDescription(GString& text) const {
  const int kind = GetFilterKind();
  const GString value = GetFilterValue(mPath);
  if (kind == kHistoryFilterLastFiles) {
    text = GGetString(41103300);
    text.Format(value);
  } else if (kind >= kHistoryFilterWithinDays && kind <= kHistoryFilterWithinMinutes) {
    // Indexed by the distance from the first window kind, so the order has to be days, hours,
    // minutes.
    static const int kUnits[] = {41103245, 41103244, 41103243};
    text = GGetString(41103301);
    text.Format(value, GGetString(kUnits[kind - kHistoryFilterWithinDays]));
  } else if (kind == kHistoryFilterBefore || kind == kHistoryFilterAfter) {
    text = GGetString(kind == kHistoryFilterBefore ? 41103302 : 41103303);
    text.Format(value);
  } else if (kind >= kHistoryFilterJobBegins && kind <= kHistoryFilterFolderContains && !value.IsEmpty()) {
    // A name filter without a text lets every entry through: it is no filter to the reader.
    const bool begins = kind == kHistoryFilterJobBegins || kind == kHistoryFilterFolderBegins;
    text = GGetString(kind <= kHistoryFilterJobContains ? 41103306 : 41103308);
    text.Format(value, GGetString(begins ? 41103304 : 41103305));
  } else if (kind >= kHistoryFilterHighest && kind < kHistoryFilterWithoutEvents) {
    static const int kGroups[] = {41103255, 41103256, 41103257};
    static const int kLevels[] = {41103228, 41103227, 41103226, 41103246, 41103225, 41103224, 41103247};
    // The 21 severity kinds form three groups of seven. Kind 29 lies 18 past the first, which
    // gives group 2 and level 4, so ids 41103257 and 41103225.
    const int group = (kind - kHistoryFilterHighest) / 7;
    text = GGetString(41100318);
    text.Format(GGetString(kGroups[group]), GGetString(kLevels[(kind - kHistoryFilterHighest) % 7]));
  } else if (kind == kHistoryFilterWithoutEvents || kind == kHistoryFilterWithEvents) {
    text = GGetString(kind == kHistoryFilterWithoutEvents ? 41103230 : 41103248);
  } else {
    text = GGetString(41103210);
  }
  GString mark("%1");
  GString none;
  while (text.Find(mark) >= 0) text.ReplaceAll(0, mark, none);
}

// Works out both reasons for being busy from the store and keeps mBusy, the signal and mLoadState
// in line with them. With notify false the caller sends its own notification afterwards.
void GQXMTHistoryMgrTool::UpdateLoadState(bool notify) {
  int state = eReady;
  if (mStore->GetEntryCount() < mExpectedCount) {
    mBusy |= eArriving;
    SetTicking(true);
    state = eRetrieving;
  } else {
    mBusy &= ~eArriving;
    if (mBusy == 0) SetTicking(false);
  }
  if (mStore->IsFiltering()) {
    mBusy |= eStoreFiltering;
    SetTicking(true);
    // Retrieving takes precedence in the reported state, though both bits can be set at once and
    // each keeps the ticks going.
    if (state == eReady) state = eFiltering;
  } else {
    mBusy &= ~eStoreFiltering;
    if (mBusy == 0) SetTicking(false);
  }
  mLoadState = state;
  if (notify) Notify(eLoadStateChanged);
}

void GQXMTHistoryMgrTool::GetLoadState(int& state, double& fraction) const {
  state = mLoadState;
  if (state == eRetrieving) {
    // With 50 of 200 entries held this gives 0.25. The state dates from the last update while the
    // counts are read now, so the result is capped at 1.
    fraction = mExpectedCount > 0 ? static_cast<double>(mStore->GetEntryCount()) / mExpectedCount : 1.0;
    if (fraction > 1.0) fraction = 1.0;
  } else if (state == eFiltering) {
    const int held = mStore->GetEntryCount();
    fraction = held > 0 ? static_cast<double>(mStore->GetViewCount()) / held : 1.0;
  } else {
    fraction = 1.0;
  }
}

int GQXMTHistoryMgrTool::GetDisplayedCount() const { return mStore->GetViewCount(); }

// The key is the field's number in the view, from 0 to 22, and the position in the list decides
// which title it gets. The order differs from that of the text export, which runs through the same
// ids in ascending order.
void GQXMTHistoryMgrTool::GetColumnTitles(GHashTable<int, GString>& titles) const {
  static const int kIDs[] = {41103401, 41103402, 41103405, 41103407, 41103408, 41103400, 41103403, 41103404,
                             41103406, 41103409, 41103410, 41103411, 41103412, 41103413, 41103414, 41103415,
                             41103416, 41103417, 41103418, 41103419, 41103420, 41103421, 41103422};
  titles.RemoveAll();
  for (int field = 0; field < static_cast<int>(sizeof kIDs / sizeof kIDs[0]); ++field)
    titles.Insert(field, GGetString(kIDs[field]));
}

namespace {

// Minimum, sum and maximum of a run of numbers.
struct Spread {
  int count = 0;
  int64_t minimum = 0;
  int64_t maximum = 0;
  int64_t sum = 0;

  void Add(int64_t value) {
    // The test for an empty run lets the first value replace the initial zeros; otherwise a run of
    // 5 and 8 would report a minimum of 0.
    if (count == 0 || value < minimum) minimum = value;
    if (count == 0 || value > maximum) maximum = value;
    sum += value;
    ++count;
  }
  GString Minimum() const { return GString(static_cast<long long>(minimum)); }
  GString Maximum() const { return GString(static_cast<long long>(maximum)); }
  // Without values the average is given as 0 and the division is not made.
  GString Average() const { return GString(count > 0 ? static_cast<double>(sum) / count : 0.0, 1); }
};

GString Seconds(const GString& value) {
  GString text = GGetString(kSecondsText);
  text.Format(value);
  return text;
}

bool IsQuarantined(const GQXCLogHistory& entry) {
  // Compares string ids and not texts, so the result does not depend on the language in use.
  for (const GQXCLogHistory::MessagePair& event : entry.mSpecialEvents)
    if (event.first.GetStringID() == kQuarantinedText) return true;
  return false;
}

}  // namespace

// Fills the table under the fixed keys 0 to 18: date, filter description, then the figures. It
// reads the history through a store reader in one pass, and works out the figures per hot folder
// afterwards from the counts gathered there.
void GQXMTHistoryMgrTool::ComputeStatistics(GHashTable<int, GString>& table) const {
  table.RemoveAll();
  GString today;
  GDateTime().FormatDate(today, false, GString());
  table.Insert(0, today);
  GString description;
  GetFilterDescription(description);
  table.Insert(1, description);

  GHashTable<GString, int> perFolder;
  Spread seconds;
  Spread pages;
  int entries = 0;
  int failed = 0;
  int succeeded = 0;
  int notPdf = 0;
  int quarantined = 0;
  {
    GQXMTHistoryStoreReader reader(*mStore);
    GQXCLogHistory entry;
    while (reader.Next(entry)) {
      ++entries;
      if (int* count = perFolder.Find(entry.mHotFolderName))
        ++*count;
      else
        perFolder.Insert(entry.mHotFolderName, 1);
      seconds.Add(entry.mSecondsProcessing);
      // A negative page count is left out, so it lowers neither the minimum nor the average.
      if (entry.mNrPages >= 0) pages.Add(entry.mNrPages);
      // Each entry falls into exactly one of the four groups, and the first match decides, so the
      // four figures add up to the number of entries. A quarantined entry with errors counts as
      // quarantined and not as failed.
      if (entry.mPreflightStatus.GetStringID() == kNotPdfText)
        ++notPdf;
      else if (IsQuarantined(entry))
        ++quarantined;
      else if (entry.mNrErrors > 0)
        ++failed;
      else
        ++succeeded;
    }
  }

  Spread folders;
  GString fewest;
  GString most;
  GHashTableIterator<GString, int> each(perFolder);
  while (each.Next()) {
    // On a tie the hot folder met first keeps its place.
    if (folders.count == 0 || each.Value() < folders.minimum) fewest = each.Key();
    if (folders.count == 0 || each.Value() > folders.maximum) most = each.Key();
    folders.Add(each.Value());
  }

  table.Insert(2, GString(entries));
  table.Insert(3, GString(perFolder.Count()));
  table.Insert(4, folders.Minimum());
  table.Insert(5, folders.Average());
  table.Insert(6, folders.Maximum());
  table.Insert(7, fewest);
  table.Insert(8, most);
  // Without entries the times are plain zeros, without their unit.
  table.Insert(9, entries > 0 ? Seconds(seconds.Minimum()) : GString("0"));
  table.Insert(10, entries > 0 ? Seconds(seconds.Average()) : GString("0.0"));
  table.Insert(11, entries > 0 ? Seconds(seconds.Maximum()) : GString("0"));
  table.Insert(12, pages.Minimum());
  table.Insert(13, pages.Average());
  table.Insert(14, pages.Maximum());
  table.Insert(15, GString(failed));
  table.Insert(16, GString(succeeded));
  table.Insert(17, GString(notPdf));
  table.Insert(18, GString(quarantined));
}

// Turns view rows into entry ids and passes these to the SOAP tool. The store itself is not
// changed here; entries leave it through RemoveLogs.
void GQXMTHistoryMgrTool::RemoveFromHistory(const GTable<int>& selectedRows) {
  if (selectedRows.Count() == 0) return;
  GTable<int> rows;
  rows.CopyFrom(selectedRows);
  // Sorted so that one reader can collect all rows in a single forward pass. The copy is needed
  // because the caller's table is const.
  std::sort(rows.begin(), rows.end());
  GQXMTHistoryStoreReader reader(*mStore);
  GTable<int64_t> ids;
  GQXCLogHistory entry;
  int position = 0;
  for (int row : rows) {
    // position is the row the reader would return next, so the move covers just the gap. For rows
    // 2, 3 and 7 the moves are 2, 0 and 3.
    reader.Move(row - position);
    position = row;
    // Once a row lies beyond the end, so do the later ones in sorted order; the ids found so far
    // are still sent.
    if (!reader.Next(entry)) break;
    ++position;
    ids.Append(entry.mUniqueID);
  }
  if (Tools() != nullptr) Tools()->mSOAPTool->RemoveHistory(ids);
}

void GQXMTHistoryMgrTool::Export(const GPathName& path, int kind) { ExportHistory(*mStore, path, kind); }

void GQXMTHistoryMgrTool::AskSpecialEvents(bool complete) {
  GDateTime since;
  if (complete)
    January1980(since);
  else
    since.AddDays(-1);
  if (Tools() != nullptr) Tools()->mSOAPTool->AskSpecialEventHistory(since);
  // Asking counts as viewing: the flag is cleared and the date moved to now, so only events dated
  // later can raise the flag again.
  mNewEvents = false;
  mLastViewed = GDateTime();
  GString line("GQXMTHistoryMgrTool: Set last viewed special events to now: ");
  line += PdfDate(mLastViewed);
  Line(line);
}

void GQXMTHistoryMgrTool::ReceiveLastSpecialEventsDate(const GDateTime& date) {
  GString line("GQXMTHistoryMgrTool: Start blinking button if ");
  line += PdfDate(mLastViewed);
  line += GString(" < ");
  line += PdfDate(date);
  Line(line);
  // The flag is only ever raised here. An older date leaves it alone, and AskSpecialEvents clears
  // it.
  if (mLastViewed.Compare(date) < 0) mNewEvents = true;
}

GPathName GQXMTHistoryMgrTool::GetSpecialEventsFolder() {
  GPathName folder = GGetSpecialFolderPath(-2);
  // The user id in the name keeps the folders of several users apart: id 1000 gives
  // "quarrix-monitor-1000".
  std::string leaf = "quarrix-monitor-" + std::to_string(static_cast<long>(getuid()));
  folder.AppendString(leaf.c_str());
  // Fixed file names in the shared temporary folder could be planted by another user: they live
  // in a folder of this user's own.
  const GBuffer path = folder.GetInternalString().ToUTF8();
  GMakePrivateFolder(std::string(path.CStr(), static_cast<size_t>(path.Length())), "The special-event folder");
  return folder;
}

// Returns the former viewer so that a caller can put it back later. A null argument restores the
// desktop opener, which means the stored pointer is never null when it is called.
GQXMTHistoryMgrTool::Viewer GQXMTHistoryMgrTool::SetViewer(Viewer viewer) {
  Viewer previous = CurrentViewer();
  CurrentViewer() = viewer != nullptr ? viewer : &OpenInViewer;
  return previous;
}

// Replaces the old log file with the received events and then shows it. Writing and opening have
// separate try blocks, so the debug output tells which of them failed, and a failed write returns
// before the viewer is started.
void GQXMTHistoryMgrTool::ReceiveSpecialEventsLog(const std::vector<GQXCLogMessage>& events) {
  GPathName folder;
  GPathName logFile;
  try {
    folder = GetSpecialEventsFolder();
    logFile = folder;
    logFile.AppendString(kLogFileName);
    if (GFileExists(logFile)) GTryDeleteFile(logFile);
    // The result of the deletion is judged by looking again: a file that is still there ends the
    // call, so the viewer is not started on old content.
    if (GFileExists(logFile)) {
      Line(GString("GQXMTHistoryMgrTool::ReceiveSpecialEventsLog -- Couldn't remove old logfile!"));
      return;
    }
    GString text;
    for (const GQXCLogMessage& event : events) {
      GString date;
      GString time;
      event.mDateTime.FormatDate(date, false, GString());
      event.mDateTime.FormatTime(time, false, GString());
      text += date;
      text += GString(" ");
      text += time;
      text += GString(" ");
      text += event.mMessage.ToString();
      text += GString("\r\n");
    }
    GWriteFileAtomically(folder, GString(kLogFileName), text.ToUTF8(), true);
  } catch (const GException&) {
    Line(GString("GQXMTHistoryMgrTool::ReceiveSpecialEventsLog -- Couldn't write out logfile!"));
    return;
  }
  try {
    CurrentViewer()(logFile);
  } catch (const GException&) {
    Line(GString("GQXMTHistoryMgrTool::ReceiveSpecialEventsLog -- Couldn't open the logfile, exception thrown"));
  }
}

void GQXMTHistoryMgrTool::SetTicking(bool on) {
  // Callers may ask for the same state repeatedly. The test lets just real changes through, so
  // each Subscribe is matched by one Unsubscribe.
  if (on == mTicking) return;
  if (on)
    Subscribe(kRepeaterSignal);
  else
    Unsubscribe(kRepeaterSignal);
  mTicking = on;
}

void GQXMTHistoryMgrTool::DropOutsideTimeWindow() {
  const int kind = GetFilterKind();
  // The wider the window unit, the rarer the check: every 10 minutes for days, every minute for
  // hours and every 3 seconds for minutes. Ticks in between return at the next test.
  const double interval = kind == kHistoryFilterWithinDays ? 600.0 : kind == kHistoryFilterWithinHours ? 60.0 : 3.0;
  // One moment serves for the whole pass, so all entries are measured against the same limit.
  const GDateTime now;
  if (now.SecondsBetween(mLastWindowCheck) < interval) return;
  const double window = HistoryFilterNumber(GetFilterValue(mPath)) * FilterUnitSeconds(kind);
  bool dropped = false;
  {
    GQXMTHistoryStoreReader reader(*mStore);
    GTable<int64_t> outside;
    GQXCLogHistory entry;
    while (reader.Next(entry))
      if (!(window > now.SecondsBetween(entry.mEndProcessing))) outside.Append(entry.mUniqueID);
    for (int64_t id : outside) mStore->UpdateView(id, false);
    dropped = outside.Count() > 0;
  }
  // Sent after the reader is gone, and only if something was dropped, so quiet checks cause no
  // redraw.
  if (dropped) Notify(eViewChanged);
  mLastWindowCheck = now;
}

void GQXMTHistoryMgrTool::Receive(int number, GEmptyMessage&) {
  if (number != kRepeaterSignal) return;
  // The three reasons are tested one by one because several can hold at the same tick.
  // UpdateLoadState may clear bits along the way, so the third test sees the state as it is by
  // then.
  if ((mBusy & eTimeWindow) != 0) DropOutsideTimeWindow();
  if ((mBusy & eArriving) != 0) UpdateLoadState(true);
  if ((mBusy & eStoreFiltering) != 0) {
    // The state first: a filter thread that ends between the two steps then still gets its last
    // entries shown, because the view is read after the tool saw it end.
    UpdateLoadState(true);
    Notify(eViewChanged);
  }
}

// Empties the history when the logger is no longer running; other subjects and events are ignored.
// The expected count stays as it was, so with a count above 0 the state becomes retrieving until
// entries arrive again.
void GQXMTHistoryMgrTool::Update(GSubject* subject, int event) {
  if (subject != GetComponentStatusTool()) return;
  if (event != GQXMTComponentStatusTool::eStatusEvent &&
      event != GQXMTComponentStatusTool::eComponentDownEvent + GQXMTComponentStatusTool::eLogger)
    return;
  if (GetComponentStatusTool()->IsComponentRunning(GQXMTComponentStatusTool::eLogger)) return;
  mStore->Clear();
  // Applies the same filter to the emptied store, which also renews the load state and tells
  // observers that the old rows are gone.
  ApplyFilter();
}
