/*
 * Turns change events from the editor and the preferences tool into two sorted lists of
 * configuration problems. Update filters the events and hands them to CheckDataIntegrity, which
 * queues them in mPending, lets the library fill part 0 when the queue calls for it, fills part 1
 * from the common checks, and has Merge rebuild mErrors and mWarnings from both parts. Because the
 * parts are kept separately, a change that the library does not read can reuse its last result.
 * Suspend and Resume bracket a batch of edits so that it ends in a single check.
 */
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"

#include <algorithm>

#include "base/error/GException.h"
#include "base/string/GString.h"
#include "common/check/GQXCCheckDataintegrity.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/job/GQXLPJob.h"
#include "soap/frame/GQXCDebugOutput.h"

namespace {

void Line(const char* text) {
  GString line(text);
  line += GString("\n");
  GQXCDebugOutput::Write(line);
}

// The monitor's order of importance: the PDF profile and action lists first, then the base and
// input folders, the output folders outcome by outcome, reports, notification, colour profiles,
// font folders and the mail server.
constexpr int32_t kOrder[] = {
    40720002, 40720000, 40720001, 40720150, 40720151, 40720061, 40720062, 40720010, 40720011, 40720012, 40720013,
    40720014, 40720015, 40720016, 40720017, 40720018, 40720019, 40720020, 40720021, 40720022, 40720023, 40720024,
    40720025, 40720026, 40720027, 40720036, 40720028, 40720035, 40720029, 40720030, 40720031, 40720032, 40720033,
    40720034, 40720037, 40720038, 40720039, 40720040, 40720041, 40720042, 40720043, 40720044, 40720045, 40720046,
    40720047, 40720048, 40720049, 40720050, 40720051, 40720052, 40720053, 40720170, 40720171, 40720161, 40720160,
    40720110, 40720111, 40720112, 40720113, 40720120, 40720121, 40720122, 40720123, 40720130, 40720131, 40720132,
    40720133, 40720003, 40720162, 40720163, 40720164, 40720165, 40720004};
// The order number is the position in the table, so an id added or dropped shifts the number of
// each one after it.
static_assert(sizeof kOrder / sizeof kOrder[0] == 73, "the order table holds 73 messages");

// Library messages shown in the monitor's own words.
constexpr std::pair<int32_t, int32_t> kReplacements[] = {
    {10003605, 40720002}, {10002213, 41102030}, {10003606, 10003608}};

// The editor's properties that can change what a check finds.
constexpr int kCheckedProperties[] = {10, 11, 16, 18, 19, 21, 22, 25, 26, 28, 29, 30, 32, 33, 35,
                                      36, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50};
// Those that the PDF library reads, of the editor and of the preferences tool.
constexpr int kLibraryEditorProperties[] = {10, 14, 16, 18, 19, 21, 22, 23, 24, 36, 38, 39};
// Update starts a check for any event of the preferences tool, but among those events only these
// call for the library as well.
constexpr int kLibraryPrefsProperties[] = {10, 15, 17, 32, 35, 42, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};

template <size_t N>
bool In(const int (&set)[N], int value) {
  return std::find(std::begin(set), std::end(set), value) != std::end(set);
}

GString Readable(const GQXCDataString& message) {
  GString text;
  message.GetReadableString(text);
  return text;
}

// Walks backwards so that removing an entry does not shift those still to be visited, and appends
// after the walk. Three hits give three new messages, which carry the new id alone; CleanAndSort
// reduces them to one later.
void Replace(GTable<GQXCDataString>& list, int32_t from, int32_t to) {
  int removed = 0;
  for (int i = list.Count() - 1; i >= 0; --i) {
    if (list[i].GetStringID() != from) continue;
    list.RemoveAt(i);
    ++removed;
  }
  for (int i = 0; i < removed; ++i) list.Append(GQXCDataString(to));
}

// The start index protects the entry being compared: a caller at index i passes i + 1 to keep that
// entry and drop later ones with the same text.
void RemoveText(GTable<GQXCDataString>& list, int from, const GString& text) {
  for (int i = list.Count() - 1; i >= from; --i)
    if (Readable(list[i]) == text) list.RemoveAt(i);
}

// Ids in the order table come before those outside it, and ids outside it compare by number. For
// example, 40720002 (order 1) precedes 40720000 (order 2), and both precede 10003608, which has
// order 0.
bool Before(const GQXCDataString& a, const GQXCDataString& b) {
  const int orderA = GQXMTEditorErrorTool::OrderOf(a.GetStringID());
  const int orderB = GQXMTEditorErrorTool::OrderOf(b.GetStringID());
  if (orderA != 0 && orderB != 0) return orderA < orderB;
  if (orderA != 0 || orderB != 0) return orderA != 0;
  return a.GetStringID() < b.GetStringID();
}

void Sort(GTable<GQXCDataString>& list) {
  std::vector<GQXCDataString> sorted(list.begin(), list.end());
  std::sort(sorted.begin(), sorted.end(), Before);
  list.RemoveAll();
  for (const GQXCDataString& message : sorted) list.Append(message);
}

// Compares position by position, which works as a test for change because CleanAndSort has put
// both lists into the same order.
bool SameLists(const GTable<GQXCDataString>& a, const GTable<GQXCDataString>& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (!a[i].Equals(b[i])) return false;
  return true;
}

void Copy(const GTable<GQXCDataString>& from, GTable<GQXCDataString>& to) { to.CopyFrom(from); }

// An index out of range returns false and leaves the outputs untouched; a valid one also resets
// flag and help.
bool TextAt(const GTable<GQXCDataString>& list, int index, GString& text, bool& flag, GString& help) {
  if (index < 0 || index >= list.Count()) return false;
  list[index].GetReadableString(text);
  flag = false;
  help.Clear();
  return true;
}

}  // namespace

// Returns the position plus one, which keeps 0 free for unknown ids: 40720002 gives 1 and
// 40720004, the last entry, gives 73.
int GQXMTEditorErrorTool::OrderOf(int32_t stringID) {
  for (size_t i = 0; i < sizeof kOrder / sizeof kOrder[0]; ++i)
    if (kOrder[i] == stringID) return static_cast<int>(i) + 1;
  return 0;
}

void GQXMTEditorErrorTool::CleanAndSort(GTable<GQXCDataString>& errors, GTable<GQXCDataString>& warnings) {
  // Replacement comes before the duplicate search, because a replaced message may read the same as
  // one that is already in the list.
  for (const auto& replacement : kReplacements) {
    Replace(errors, replacement.first, replacement.second);
    Replace(warnings, replacement.first, replacement.second);
  }
  // Count() is read again on each pass, since RemoveText shortens the list during the loop.
  for (int i = 0; i < errors.Count(); ++i) {
    const GString text = Readable(errors[i]);
    RemoveText(errors, i + 1, text);
    RemoveText(warnings, 0, text);
  }
  for (int i = 0; i < warnings.Count(); ++i) RemoveText(warnings, i + 1, Readable(warnings[i]));
  Sort(errors);
  Sort(warnings);
}

GQXMTEditorErrorTool::GQXMTEditorErrorTool(GQXMTHotFolderEditor* editor, const GTable<GQXCDataString>& errors,
                                           const GTable<GQXCDataString>& warnings)
    : mEditor(editor), mChecked(false), mSuspendCount(0) {
  // The stored lists go into the merged lists and not into the parts, so the first completed check
  // replaces them. Until then mChecked is false, which makes that check include the library.
  Copy(errors, mErrors);
  Copy(warnings, mWarnings);
  CleanAndSort(mErrors, mWarnings);
  Attach();
}

GQXMTEditorErrorTool::GQXMTEditorErrorTool(const GQXMTEditorErrorTool& other, GQXMTHotFolderEditor* editor)
    : mEditor(editor), mChecked(other.mChecked), mSuspendCount(other.mSuspendCount) {
  // The parts are copied along with the merged lists because mChecked may already be true; the
  // copy can then merge again without a new library run.
  for (int part = 0; part < 2; ++part) {
    Copy(other.mErrorParts[part], mErrorParts[part]);
    Copy(other.mWarningParts[part], mWarningParts[part]);
  }
  Copy(other.mErrors, mErrors);
  Copy(other.mWarnings, mWarnings);
  Attach();
}

GQXMTEditorErrorTool::~GQXMTEditorErrorTool() {
  if (GQXMTPrefsMgrTool* prefs = GetPrefsMgrTool()) prefs->GSubject::Detach(this);
  if (mEditor != nullptr) mEditor->GSubject::Detach(this);
}

void GQXMTEditorErrorTool::Attach() {
  if (GQXMTPrefsMgrTool* prefs = GetPrefsMgrTool()) prefs->GSubject::Attach(this);
  if (mEditor != nullptr) mEditor->GSubject::Attach(this);
}

// An editor event outside kCheckedProperties is dropped here and does not reach the queue, while
// the preferences tool's events go through unfiltered.
void GQXMTEditorErrorTool::Update(GSubject* subject, int event) {
  if (subject == mEditor && mEditor != nullptr) {
    if (In(kCheckedProperties, event)) CheckDataIntegrity(subject, event);
    return;
  }
  if (subject != nullptr && subject == GetPrefsMgrTool()) CheckDataIntegrity(subject, event);
}

void GQXMTEditorErrorTool::Resume() {
  // The guard keeps a surplus Resume from taking the counter below zero.
  if (mSuspendCount > 0) --mSuspendCount;
  if (mSuspendCount == 0 && !mPending.empty()) CheckDataIntegrity(nullptr, 0);
}

bool GQXMTEditorErrorTool::NeedsLibraryValidation() const {
  if (!mChecked) return true;
  GSubject* prefs = GetPrefsMgrTool();
  // One matching change is enough. The subject is compared as well as the number, because the same
  // property number stands in both lists, 10 for example, and belongs to a different subject in
  // each.
  for (const auto& change : mPending) {
    if (change.first == mEditor && In(kLibraryEditorProperties, change.second)) return true;
    if (change.first != nullptr && change.first == prefs && In(kLibraryPrefsProperties, change.second)) return true;
  }
  return false;
}

bool GQXMTEditorErrorTool::ValidateWithLibrary() {
  Line("GQXMTEditorErrorTool::GQXLPInterface");
  GQXLPInterface* library = GetLPInterface();
  if (library == nullptr || mEditor == nullptr) return false;
  // The library works on a job made for this call, so the language and job id filled in below do
  // not touch the editor's definition.
  GQXLPJob job;
  job.GetProcessData().Assign(mEditor->GetData());
  if (job.GetLanguage().IsEmpty())
    if (GQXMTPrefsMgrTool* prefs = GetPrefsMgrTool()) job.SetLanguage(prefs->GetServerLanguage());
  if (job.GetJobID() == 0) job.SetJobID(-1);
  try {
    if (!library->ValidateConfiguration(job)) return false;
  } catch (const GException&) {
    return false;
  }
  // Reached only after a successful validation, so a failed run leaves the previous library result
  // in part 0.
  Copy(job.GetErrors(), mErrorParts[0]);
  Copy(job.GetWarnings(), mWarningParts[0]);
  Line("GQXMTEditorErrorTool::GQXLPInterface done");
  return true;
}

void GQXMTEditorErrorTool::CheckDataIntegrity(GSubject* subject, int property) {
  // Queued before the suspension test, so a change made while suspended is remembered for Resume.
  if (subject != nullptr) mPending.emplace_back(subject, property);
  if (mSuspendCount > 0) return;
  GTable<GQXCDataString> errorsBefore;
  GTable<GQXCDataString> warningsBefore;
  Copy(mErrors, errorsBefore);
  Copy(mWarnings, warningsBefore);
  // A validation that could not run leaves everything as it was; the pending changes make the
  // next check try again.
  if (NeedsLibraryValidation() && !ValidateWithLibrary()) return;
  Line("GQXMTEditorErrorTool::CheckDataIntegrity");
  // Part 1 is rebuilt on each check that gets this far; without an editor it stays empty.
  mErrorParts[1].RemoveAll();
  mWarningParts[1].RemoveAll();
  if (mEditor != nullptr) {
    GQXMTPrefsMgrTool* prefs = GetPrefsMgrTool();
    uint8_t inputFolderExists = 0;
    try {
      GQXCCheckDataintegrity::CheckAll(mEditor->GetData(), prefs != nullptr ? &prefs->GetEditedPreferences() : nullptr,
                                       mEditor->GetFoldersToCreate(), mErrorParts[1], mWarningParts[1],
                                       inputFolderExists);
    } catch (const GException&) {
      // An unreadable ICC profile stops the checks; what they found before stays.
    }
  }
  Line("GQXMTEditorErrorTool::CheckDataIntegrity done");
  // Set only after both sources have had their turn. Clearing the queue earlier would lose the
  // reason for a library run that could not take place.
  mChecked = true;
  mPending.clear();
  Merge();
  if (!SameLists(mErrors, errorsBefore) || !SameLists(mWarnings, warningsBefore)) Notify(eListsChanged);
}

// Joins library and common messages and cleans the result. The parts themselves stay uncleaned, so
// duplicates between them are found anew on each merge.
void GQXMTEditorErrorTool::Merge() {
  mErrors.RemoveAll();
  mWarnings.RemoveAll();
  for (int part = 0; part < 2; ++part) {
    mErrors.AppendRange(mErrorParts[part].Data(), mErrorParts[part].Count());
    mWarnings.AppendRange(mWarningParts[part].Data(), mWarningParts[part].Count());
  }
  CleanAndSort(mErrors, mWarnings);
}

int GQXMTEditorErrorTool::GetProblemFlags() const {
  // Errors and warnings together give 3, and two empty lists give 0.
  return (mErrors.IsEmpty() ? 0 : 1) | (mWarnings.IsEmpty() ? 0 : 2);
}

bool GQXMTEditorErrorTool::GetErrorText(int index, GString& text, bool& flag, GString& help) const {
  return TextAt(mErrors, index, text, flag, help);
}

bool GQXMTEditorErrorTool::GetWarningText(int index, GString& text, bool& flag, GString& help) const {
  return TextAt(mWarnings, index, text, flag, help);
}

// Index 0 is the most important entry because the lists are sorted. With no problem at all, only
// kind is written.
bool GQXMTEditorErrorTool::GetFirstProblem(GString& text, bool& flag, GString& help, int& kind) const {
  if (TextAt(mErrors, 0, text, flag, help)) {
    kind = eError;
    return true;
  }
  if (TextAt(mWarnings, 0, text, flag, help)) {
    kind = eWarning;
    return true;
  }
  kind = eNoProblem;
  return false;
}

bool GQXMTEditorErrorTool::IsClean(GString& text) const {
  if (mErrors.IsEmpty() && mWarnings.IsEmpty()) return true;
  text.Clear();
  return false;
}
