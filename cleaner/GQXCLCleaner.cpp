/*
 * Deletes recorded output files of hot folders by the clean-up rules. AddCleanHotFolderData sends
 * finished files through RecordGroup to AddFile, which stores them in the kind's dictionary,
 * cleans that one folder if its kind is selected, and flushes; RunCleaner takes whole dictionaries
 * through CleanDictionary instead. Both paths meet in Clean, which works on one folder's record
 * and asks IsActiveFolder before it deletes. The hot folder statuses must therefore be known
 * before a full pass, or the records of their folders are emptied. Changes mark the record and its
 * dictionary dirty for the next Flush.
 */
#include "cleaner/GQXCLCleaner.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "base/time/GDateTime.h"
#include "cleaner/GQXCLSafeRemoval.h"
#include "common/hotfolder/GQXCCleanHotFolderData.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"

namespace {

constexpr int kInitialTableSize = 7;
constexpr int kFolderBusyCode = 40014;
constexpr int kDirNotEmpty = 145;
constexpr int kSharingViolation = 32;
constexpr int kSecondsPerDay = 86400;

GQXCLCleaner* gCleaner = nullptr;

// The folder types of a hot folder that receive each kind.
const int kReportFolders[] = {1, 4, 7, 10, 13, 16, 19};
// These are indices for GetFolderPath of a status. No index stands in two of the tables, so a slot
// belongs to one kind at most, though two slots may hold the same path.
const int kNonPdfFolders[] = {17};
const int kProcessedFolders[] = {0, 3, 6, 9, 12, 18};
const int kOriginalFolders[] = {2, 5, 8, 11, 14, 20};

template <class T>
bool Contains(const GTable<T>& table, const T& value) {
  for (const T& item : table) {
    if (item == value) return true;
  }
  return false;
}

template <class T>
void AppendUnique(GTable<T>& table, const T& value) {
  if (!Contains(table, value)) table.Append(value);
}

// Whole days since the date; a date in the future counts as now, never as old.
int64_t AgeInDays(const GDateTime& now, const GDateTime& date) {
  // The quotient is cut, not rounded: 86399 seconds give 0 days and 172800 give 2.
  const double seconds = now.SecondsBetween(date);
  if (seconds <= 0) return 0;
  return static_cast<int64_t>(seconds / kSecondsPerDay);
}

// Tells the failures that are normal when removing a folder that may still be in use. The code is
// compared before the cast, because it is what shows that the exception carries a Win32 error.
bool IsQuietFolderError(const GException& exception) {
  if (exception.GetCode() == kFolderBusyCode) return true;
  if (exception.GetCode() != PWin32SystemException::kCode) return false;
  const int error = static_cast<const PWin32SystemException&>(exception).GetWin32Error();
  return error == kDirNotEmpty || error == kSharingViolation;
}

// True when the folder went; a failure is traced unless it only says the folder is in use.
bool TryRemoveFolder(const GPathName& folder, const GPathName& subFolder) {
  // The exception ends here, so one folder that cannot be removed does not stop the others from
  // being tried.
  try {
    GQXCLDeleteEmptyFolderBelow(folder, subFolder);
    return true;
  } catch (const GException& exception) {
    if (!IsQuietFolderError(exception)) {
      GString description;
      exception.GetDescription(description);
      GQXCDebugStream::Get() << "GQXCLCleaner: error removing folder " << subFolder << ":\"" << description << "\".\n";
    }
    return false;
  }
}

}  // namespace

// A copy of one record entry. Clean sorts and shortens its list of these while DeleteEntry changes
// the record itself, so neither disturbs the other.
struct GQXCLCleaner::WorkItem {
  GPathName path;
  GQXCLFileEntry entry;
};

GQXCLCleaner::GQXCLCleaner()
    : mReportCleanData(GQXCCleanUpData::kReports),
      mNonPdfCleanData(GQXCCleanUpData::kNonPdf),
      mOriginalPdfCleanData(GQXCCleanUpData::kOriginal),
      mProcessedPdfCleanData(GQXCCleanUpData::kProcessed),
      mHotFolderStatuses(kInitialTableSize) {
  // No hot folder status is known yet at this point, so loading only restores records; nothing is
  // cleaned until a file is added or a pass is run.
  mReportCleanData.Load();
  mNonPdfCleanData.Load();
  mOriginalPdfCleanData.Load();
  mProcessedPdfCleanData.Load();
}

GQXCLCleaner::~GQXCLCleaner() {
  GQXCLCleanDataDict* dictionaries[] = {&mReportCleanData, &mNonPdfCleanData, &mOriginalPdfCleanData,
                                        &mProcessedPdfCleanData};
  for (GQXCLCleanDataDict* dictionary : dictionaries) {
    if (dictionary->IsDirty()) dictionary->Flush();
  }
}

GQXCLCleanDataDict& GQXCLCleaner::GetDictionary(int32_t kind) {
  switch (kind) {
    case GQXCCleanUpData::kReports:
      return mReportCleanData;
    case GQXCCleanUpData::kNonPdf:
      return mNonPdfCleanData;
    case GQXCCleanUpData::kOriginal:
      return mOriginalPdfCleanData;
    // Processed is also the answer for a value that is none of the four kinds, whereas
    // GetActiveFolders logs such a value and yields no folders.
    default:
      return mProcessedPdfCleanData;
  }
}

// Only replaces the rules. They take effect at the next AddFile or RunCleaner.
void GQXCLCleaner::SetCleanUpData(const GQXCCleanUpData& data) { mCleanUpData.Assign(data); }

void GQXCLCleaner::UpdateHotFolderStatus(const GQXCHotFolderStatus& status) {
  if (status.IsEnabled()) {
    mHotFolderStatuses.Insert(status.GetHotFolderID(), status);
  } else {
    // Once its status is gone, a hot folder's output folders count as inactive unless another
    // enabled hot folder names them too, and the next pass with a rule on forgets their files.
    mHotFolderStatuses.Remove(status.GetHotFolderID());
  }
}

void GQXCLCleaner::RecordGroup(GQXCLCleanDataDict& dictionary, const GPathName& folder, const GPathName& relative) {
  if (folder.IsEmpty() || relative.IsEmpty()) return;
  GPathName file;
  try {
    // Joining the two parts may throw on a malformed name. The cleared path then takes the same
    // refusal branch as a name that leads outside.
    file = GPathName(folder, relative.GetInternalString());
  } catch (const GException&) {
    file.Clear();
  }
  // A name that leads out of its folder is never recorded: the cleaner would delete that file.
  if (file.IsEmpty() || !GQXCLIsInsideFolder(file, folder)) {
    GQXCDebugStream::Get() << "GQXCLCleaner: refused to record " << relative << " in " << folder << "\n";
    return;
  }
  // A file that is already gone is skipped without a trace.
  if (GSafeFileExists(file)) AddFile(dictionary, folder, file);
}

void GQXCLCleaner::AddCleanHotFolderData(const GQXCCleanHotFolderData& data) {
  // Both report files share one parent folder. The other three groups rely on the same empty test
  // inside RecordGroup.
  if (!data.mReportFolderParent.IsEmpty()) {
    RecordGroup(mReportCleanData, data.mReportFolderParent, data.mPdfReportFileRelative);
    RecordGroup(mReportCleanData, data.mReportFolderParent, data.mXmlReportFileRelative);
  }
  RecordGroup(mNonPdfCleanData, data.mNonPdfFolderParent, data.mNonPdfFileRelative);
  RecordGroup(mOriginalPdfCleanData, data.mOriginalPdfFolderParent, data.mOriginalPdfFileRelative);
  RecordGroup(mProcessedPdfCleanData, data.mProcessedPdfFolderParent, data.mProcessedPdfFileRelative);
}

void GQXCLCleaner::AddFile(GQXCLCleanDataDict& dictionary, const GPathName& folder, const GPathName& file) {
  GQXCLCleanData& record = dictionary.FindOrAdd(folder);
  GQXCLFileEntry entry;
  // The entry is filled from the file as it is now and replaces the one stored under the same
  // path, so a file written again does not count twice.
  entry.Refresh(dictionary.GetFileType(), file);
  record.SetEntry(file, entry);
  record.SetDirty(true);
  dictionary.SetDirty(true);
  // The new file takes part in this clean: with a count limit of 0 it is deleted at once if its
  // folder is active. Clean's result is not needed, as both dirty marks are already set. Files of
  // kinds that are not cleaned are still recorded, so selecting the kind later covers them.
  if ((mCleanUpData.GetDeleteFileTypes() & dictionary.GetFileType()) != 0) Clean(record, folder);
  dictionary.Flush();
}

void GQXCLCleaner::GetActiveFolders(int32_t kind, GTable<GPathName>& out) {
  out.RemoveAll();
  const int* indices = nullptr;
  int count = 0;
  switch (kind) {
    case GQXCCleanUpData::kReports:
      indices = kReportFolders;
      count = static_cast<int>(sizeof(kReportFolders) / sizeof(int));
      break;
    case GQXCCleanUpData::kNonPdf:
      indices = kNonPdfFolders;
      count = 1;
      break;
    case GQXCCleanUpData::kProcessed:
      indices = kProcessedFolders;
      count = static_cast<int>(sizeof(kProcessedFolders) / sizeof(int));
      break;
    case GQXCCleanUpData::kOriginal:
      indices = kOriginalFolders;
      count = static_cast<int>(sizeof(kOriginalFolders) / sizeof(int));
      break;
    default:
      GQXCLogSupport::LogIllegalValue("GQXCLCleaner::GetActiveFolders", "inFileType", kind);
      return;
  }
  GTable<GString> disabled;
  GHashTableIterator<GString, GQXCHotFolderStatus> it(mHotFolderStatuses);
  while (it.Next()) {
    const GQXCHotFolderStatus& status = it.Value();
    // Ids are collected and removed after the loop, because removing entries would change the
    // table under its iterator.
    if (!status.IsEnabled()) {
      disabled.Append(it.Key());
      continue;
    }
    for (int i = 0; i < count; ++i) {
      const GPathName& path = status.GetFolderPath(indices[i]);
      if (!path.IsEmpty()) AppendUnique(out, path);
    }
  }
  for (const GString& id : disabled) mHotFolderStatuses.Remove(id);
}

// The list is built anew on each call, so a status change counts at once. The match is on the
// whole path: a sub-folder of an output folder is not active by itself.
bool GQXCLCleaner::IsActiveFolder(int32_t kind, const GPathName& folder) {
  GTable<GPathName> active;
  GetActiveFolders(kind, active);
  return Contains(active, folder);
}

bool GQXCLCleaner::CleanDictionary(GQXCLCleanDataDict& dictionary, const GTable<GPathName>& activeFolders) {
  // With all three rules off even inactive folders keep their records, so switching a rule on
  // later still finds the files.
  if (!mCleanUpData.GetDeleteDaysCheck() && !mCleanUpData.GetDeleteNumberCheck() && !mCleanUpData.GetDeleteMBCheck())
    return false;
  bool changed = false;
  GQXCLCleanDataDict::FolderTable& folders = dictionary.GetFolders();
  // Walking by slot is possible because the loop changes records but neither adds nor removes
  // folders, so the positions stay put.
  for (int pos = 0; pos < folders.Capacity(); ++pos) {
    if (!folders.IsSlotOccupied(pos)) continue;
    const GPathName folder = folders.SlotKey(pos);
    GQXCLCleanData* record = folders.Find(folder);
    bool recordChanged = false;
    if (!Contains(activeFolders, folder)) {
      // Only the entries go. The files stay on disk and are no longer cleaned, even if the folder
      // becomes active again, unless they are recorded anew.
      recordChanged = record->RemoveAllEntries();
    } else {
      recordChanged = Clean(*record, folder);
    }
    if (recordChanged) {
      record->SetDirty(true);
      changed = true;
    }
  }
  if (changed) dictionary.SetDirty(true);
  return changed;
}

bool GQXCLCleaner::DeleteEntry(GQXCLCleanData& record, const GPathName& folder, const GPathName& file) {
  try {
    // Thrown into the handler below, so a relative path is logged like any failed deletion.
    if (file.IsRelative()) throw GSimpleException(40068);
    GQXCLDeleteFileBelow(folder, file);
    // The entry goes only after the file did. After a failure it stays in the record and the next
    // pass tries again.
    record.RemoveEntry(file);
    return true;
  } catch (const GException& exception) {
    GQXCDataString message(kMsgDeleteFailed);
    message.AddString(file.GetNativePath());
    message.AddStringID(exception.GetCode());
    GQXCLogSupport::Log(message);
    return false;
  }
}

bool GQXCLCleaner::Clean(GQXCLCleanData& record, const GPathName& folder) {
  bool changed = false;
  GTable<GPathName> candidates;
  std::vector<WorkItem> work;
  GTable<GPathName> forgotten;
  {
    GHashTableIterator<GPathName, GQXCLFileEntry> it(record.GetFileData());
    while (it.Next()) {
      const GPathName& path = it.Key();
      if (!path.IsEmpty()) {
        // Parents are gathered before the existence test, so a sub-folder whose files were removed
        // by someone else is still a candidate. The output folder itself is left out.
        const GPathName parent = path.GetParent();
        if (parent != folder && GQXCLIsInsideFolder(parent, folder)) AppendUnique(candidates, parent);
      }
      // A path that does not lie below its folder came from a damaged or forged record: it is
      // forgotten like a vanished file, never deleted.
      if (path.IsEmpty() || !GQXCLIsInsideFolder(path, folder) || !GSafeFileExists(path)) {
        forgotten.Append(path);
        continue;
      }
      work.push_back(WorkItem{path, it.Value()});
    }
  }
  // Removal waits until the iterator above is out of scope. These entries also leave the total
  // size, so vanished files do not count against the size limit.
  for (const GPathName& path : forgotten) {
    record.RemoveEntry(path);
    changed = true;
  }

  // Deleting needs the folder to be an output folder of an enabled hot folder right now.
  if (!IsActiveFolder(record.GetFileType(), folder)) return changed;

  // Oldest first, which the count and size rules rely on to pick their victims from the front.
  std::stable_sort(work.begin(), work.end(), [](const WorkItem& a, const WorkItem& b) {
    return a.entry.GetDate().Compare(b.entry.GetDate()) < 0;
  });
  const GDateTime now = GQXCLFileEntry::Now();

  if (mCleanUpData.GetDeleteDaysCheck()) {
    const int64_t limit = mCleanUpData.GetDeleteDaysValue();
    // Going backwards keeps the indices still to be visited valid after an erase. With a limit of
    // 30, a file aged 30 days and 23 hours stays and one aged 31 days goes.
    for (size_t i = work.size(); i-- > 0;) {
      if (AgeInDays(now, work[i].entry.GetDate()) <= limit) continue;
      if (DeleteEntry(record, folder, work[i].path)) {
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }

  if (mCleanUpData.GetDeleteNumberCheck()) {
    const size_t keep = static_cast<size_t>(std::max<int32_t>(0, mCleanUpData.GetDeleteNumberValue()));
    if (work.size() > keep) {
      // With 5 files and a limit of 3 the excess is 2, so indices 1 and 0, the two oldest, are
      // tried. A file that cannot be deleted is not made up for by a newer one.
      const size_t excess = work.size() - keep;
      for (size_t i = excess; i-- > 0;) {
        if (DeleteEntry(record, folder, work[i].path)) {
          work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
          changed = true;
        }
      }
    }
  }

  if (mCleanUpData.GetDeleteMBCheck()) {
    // The product is 64-bit: 2048 MB give 2147483648 bytes, one more than a signed 32-bit value
    // holds.
    const int64_t limit = static_cast<int64_t>(std::max<int32_t>(0, mCleanUpData.GetDeleteMBValue())) * kBytesPerMB;
    if (record.GetTotalSize() > limit) {
      int64_t running = record.GetTotalSize();
      std::vector<GPathName> victims;
      // Takes the oldest files until the rest fits. With a limit of 10 MB and files of 4, 4 and 5
      // MB from old to new, the first brings 13 down to 9 and the loop stops with one victim.
      for (const WorkItem& item : work) {
        if (running <= limit) break;
        victims.push_back(item.path);
        running -= item.entry.GetSize();
      }
      changed = true;
      for (const GPathName& victim : victims) DeleteEntry(record, folder, victim);
    }
  }

  // Comes last, since the deletions above are what may have emptied the sub-folders.
  RemoveEmptySubFolders(folder, candidates);
  return changed;
}

void GQXCLCleaner::RemoveEmptySubFolders(const GPathName& folder, const GTable<GPathName>& candidates) {
  if (!mCleanUpData.GetDeleteEmptySubfoldersCheck() || candidates.Count() == 0) return;
  GTable<GPathName> parents;
  try {
    GDirectoryIterator walker;
    walker.Start(folder, GDirectoryIterator::kFolders, GDirectoryIterator::kFolders);
    GPathName visited;
    while (walker.Next(visited)) {
      // Only folders that held recorded files are tried; other empty sub-folders are left alone.
      if (!Contains(candidates, visited)) continue;
      if (!TryRemoveFolder(folder, visited)) continue;
      const GPathName parent = visited.GetParent();
      // A parent is noted here and tried after the walk. If the listing fails midway, the parents
      // found so far are still handled.
      if (parent != folder && GQXCLIsInsideFolder(parent, folder)) AppendUnique(parents, parent);
    }
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXCLCleaner: error listing folder " << folder << ": " << exception << "\n";
  }
  // Climbs one level per success: when a\b went in the walk, a is tried here, and its parent is
  // the output folder, which is not added.
  int index = 0;
  while (index < parents.Count()) {
    const GPathName current = parents[index];
    if (!TryRemoveFolder(folder, current)) {
      ++index;
      continue;
    }
    const GPathName parent = current.GetParent();
    if (parent != folder && GQXCLIsInsideFolder(parent, folder)) AppendUnique(parents, parent);
    // The next entry moves into this index, so the index does not advance. The new parent was
    // appended first and is reached later in the same loop.
    parents.RemoveAt(index);
  }
}

void GQXCLCleaner::RunCleaner() {
  const int32_t kinds[] = {GQXCCleanUpData::kReports, GQXCCleanUpData::kNonPdf, GQXCCleanUpData::kOriginal,
                           GQXCCleanUpData::kProcessed};
  for (int32_t kind : kinds) {
    // The setting is a bit mask of kinds. A kind that is not selected keeps its records untouched,
    // those of inactive folders included.
    if ((mCleanUpData.GetDeleteFileTypes() & kind) == 0) continue;
    GTable<GPathName> active;
    GetActiveFolders(kind, active);
    GQXCLCleanDataDict& dictionary = GetDictionary(kind);
    if (CleanDictionary(dictionary, active)) dictionary.Flush();
  }
}

void GQXCLCleaner::WriteDebugInfo(GQXCDumpStream& out) const {
  char address[32];
  std::snprintf(address, sizeof(address), "%p", static_cast<const void*>(this));
  out << "GQXCLCleaner\n------------\nAddress = " << address << "\n";
  out << "mCleanUpData = ";
  GQXCDumpPrinters::WriteCleanUpData(out, mCleanUpData);
  out << "mReportCleanData = ";
  mReportCleanData.WriteDebugInfo(out);
  out << "mNonPdfCleanData = ";
  mNonPdfCleanData.WriteDebugInfo(out);
  out << "mOriginalPdfCleanData = ";
  mOriginalPdfCleanData.WriteDebugInfo(out);
  out << "mProcessedPdfCleanData = ";
  mProcessedPdfCleanData.WriteDebugInfo(out);
  // Prints the statuses as stored, without dropping any, since this method is const.
  GHashTableIterator<GString, GQXCHotFolderStatus> it(mHotFolderStatuses);
  while (it.Next()) {
    const GQXCHotFolderStatus& status = it.Value();
    out << "\t" << it.Key() << " - mHotFolders = ";
    for (const GPathName& path : status.GetHotFolders()) out << "\n\t\t" << path.GetInternalString();
    out << "\nmID = " << status.GetHotFolderID() << "\nmIsEnabled = " << GString(status.IsEnabled() ? "true" : "false")
        << "\n";
  }
}

GQXCLCleaner* GetCleaner() { return gCleaner; }

void SetCleaner(GQXCLCleaner* cleaner) {
  GQXCLCleaner* previous = gCleaner;
  // The new pointer is in place before the old cleaner is deleted, so GetCleaner does not return
  // an object under destruction. Passing null destroys the current one, which writes its unwritten
  // dictionaries; passing the current one again changes nothing.
  gCleaner = cleaner;
  if (previous != nullptr && previous != cleaner) delete previous;
}
