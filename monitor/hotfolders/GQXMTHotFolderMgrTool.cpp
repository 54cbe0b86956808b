/*
 * Keeps the list of hot folders, hands out editors for them and sends finished definitions to the
 * engine through the SOAP tool. The list itself changes in UpdateHotFolders and
 * RemoveHotFolderData; new, copied and imported definitions are only sent off, and get a row when
 * UpdateHotFolders is called with them. Editors work apart from the list, and mEditorMap ties an
 * editor's serial to its row, which decides whether a submission is an edit or an addition. Export
 * and import go through folders in the temporary processing folder.
 */
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"

#include <algorithm>

#include "base/error/GException.h"
#include "base/file/GAccessRights.h"
#include "base/file/GFileSystem.h"
#include "base/file/GFolderRemoval.h"
#include "base/file/GDirectoryIterator.h"
#include "base/locale/GLocalization.h"
#include "base/signal/GLibrarySignals.h"
#include "common/settings/GQXCPreferences.h"
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/hotfolders/GQXMTZipFile.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTToolRegistry.h"
#include "monitor/tools/GQXMTTools.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/records/GQXCFileManageSupport.h"

namespace {

constexpr int kSubmitFailed = 41104200;
constexpr int kNewHotFolderName = 41100020;
constexpr int kCopyWord = 41100021;
constexpr int kColumnTitles[] = {41100001, 41100002, 41100003, 41100004};
// Priority texts, low to high.
constexpr int kPriorityTexts[] = {41100012, 41100011, 41100010};
// The folder inside the archive that holds the export. ImportHotFolder looks for the same name
// after unpacking, so a change here would shut out archives written before.
constexpr const char* kExportFolderName = "HotfolderExport";

void Line(const GString& text) {
  GString line(text);
  line += GString("\n");
  GQXCDebugOutput::Write(line);
}

GString Quoted(const GException& exception) {
  GString description;
  exception.GetDescription(description);
  GString text("\"");
  text += description;
  text += GString("\"");
  return text;
}

GQXMTSOAPTool* SoapTool() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr ? tools->mSOAPTool : nullptr;
}

GQXMTToolRegistry* Registry() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr ? tools->mToolRegistry : nullptr;
}

// A missing SOAP tool counts as a failed submission, so callers have one case to handle.
bool Add(const std::vector<GQXCDataExtended>& definitions) {
  GQXMTSOAPTool* soap = SoapTool();
  return soap != nullptr && soap->Add(definitions);
}

// The definition as it goes to the engine: the editor's copy with its current errors and warnings.
GQXCDataExtended Committed(const GQXMTHotFolderEditor& editor) {
  GQXCDataExtended definition(editor.GetData());
  // Without an error tool the copy keeps the ids that came with the data.
  if (const GQXMTEditorErrorTool* errors = editor.GetErrorTool()) {
    definition.SetErrorStringIDs(errors->GetErrors());
    definition.SetWarningStringIDs(errors->GetWarnings());
  }
  return definition;
}

// Deletes the folders it holds when it goes, so that every way out of an export cleans up.
class FolderCleanup {
 public:
  FolderCleanup() = default;
  FolderCleanup(const FolderCleanup&) = delete;
  FolderCleanup& operator=(const FolderCleanup&) = delete;
  ~FolderCleanup() {
    for (const GPathName& folder : mFolders) {
      // Nothing may leave a destructor as an exception, or the program would end. With one try for
      // each folder, a failure does not keep the next folder from being deleted.
      try {
        GDeleteFolderTree(folder, -1, GDirectoryIterator::kFolders | GDirectoryIterator::kHidden);
      } catch (const GException&) {
        // What could not be deleted stays in the temporary folder, which the cleaner empties.
      }
    }
  }
  void Add(const GPathName& folder) { mFolders.push_back(folder); }

 private:
  std::vector<GPathName> mFolders;
};

// The split of a name at its last blank: the part before, and the number after it when the name
// ends in one (with the number written back exactly as it stands).
bool SplitNumber(const GString& name, GString& head, int& number) {
  GString text(name);
  const int blank = text.FindLastChar(u' ', text.UnitLength());
  head = blank < 0 ? GString() : text.Mid(0, blank);
  GString tail = blank < 0 ? text : text.Mid(blank + 1);
  number = tail.ToInt();
  GString rebuilt(head);
  if (blank >= 0) rebuilt += GString(" ");
  rebuilt += GString(number);
  // Comparing the rebuilt text rejects tails that are not plain numbers: "Folder 7" splits into
  // "Folder" and 7, while "Folder 07" would come back as "Folder 7" and fails. A bare "7" passes
  // with an empty head.
  return rebuilt == name;
}

GString Concat(const GString& a, const GString& b) {
  GString text(a);
  text += b;
  return text;
}

}  // namespace

GQXMTHotFolderMgrTool::GQXMTHotFolderMgrTool() : mReceiver(this), mSubscribed(false), mRegistered(false) {}

GQXMTHotFolderMgrTool::~GQXMTHotFolderMgrTool() {
  if (mSubscribed) mReceiver.Unsubscribe(kRepeaterSignal);
  if (mRegistered)
    if (GQXMTToolRegistry* registry = Registry()) registry->Unregister(GQXMTSOAPTool::eMainHotFolderView);
  mEntries.clear();
}

// May be called repeatedly, since each step has its own flag. While there is no registry
// mRegistered stays false, and the next call tries again.
void GQXMTHotFolderMgrTool::Activate() {
  if (!mRegistered) {
    if (GQXMTToolRegistry* registry = Registry()) {
      mRegistered = true;
      registry->Register(this, GQXMTSOAPTool::eMainHotFolderView);
    }
  }
  if (!mSubscribed) {
    mReceiver.Subscribe(kRepeaterSignal);
    mSubscribed = true;
  }
}

// Stops the repeater signal only. The registration stays until the destructor.
void GQXMTHotFolderMgrTool::Deactivate() {
  if (!mSubscribed) return;
  mReceiver.Unsubscribe(kRepeaterSignal);
  mSubscribed = false;
}

// --- From the engine ---------------------------------------------------------------------------

int GQXMTHotFolderMgrTool::FindEntry(const GString& id) const {
  for (size_t i = 0; i < mEntries.size(); ++i)
    if (mEntries[i].mID == id) return static_cast<int>(i);
  return -1;
}

// A known id gets a new editor in its old row, which keeps its pending count and leaves the
// indices in mEditorMap valid. An unknown id is appended.
void GQXMTHotFolderMgrTool::UpdateHotFolders(const GQXMTHotFolderTable& hotFolders) {
  for (const auto& hotFolder : hotFolders) {
    GString line("UPDATE HF name ");
    line += hotFolder.second.GetName();
    Line(line);
    GCountedRef<GQXMTHotFolderEditor> editor(
        new GQXMTHotFolderEditor(hotFolder.second, GQXMTHotFolderEditor::TakeSerial()));
    const int index = FindEntry(hotFolder.first);
    if (index >= 0) {
      mEntries[static_cast<size_t>(index)].mEditor = editor;
      // The notification code carries the row: eEntryChanged plus the index.
      Notify(eEntryChanged + index);
      continue;
    }
    HotFolderListEntry entry;
    entry.mEditor = editor;
    entry.mID = hotFolder.first;
    mEntries.push_back(entry);
    Notify(eEntryChanged + GetCount() - 1);
  }
}

void GQXMTHotFolderMgrTool::RemoveHotFolderData(const GTable<GString>& hotFolderIDs) {
  std::vector<int> removed;
  // Ends early once as many rows are found as there are ids.
  for (size_t i = 0; i < mEntries.size() && removed.size() < static_cast<size_t>(hotFolderIDs.Count()); ++i) {
    if (!hotFolderIDs.Contains(mEntries[i].mID)) continue;
    GString line("DELETE HF index ");
    line += GString(static_cast<int>(i));
    Line(line);
    removed.push_back(static_cast<int>(i));
  }
  if (removed.empty()) return;
  // The searches in the mapping step below need ascending order.
  std::sort(removed.begin(), removed.end());
  // Erases from the back, so that the indices still to be erased do not shift.
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) mEntries.erase(mEntries.begin() + *it);
  std::map<int, int> remapped;
  // Open editors must follow their rows. With rows 1 and 3 removed, an editor of row 4 has two
  // removed rows below it and moves to row 2, while one of row 0 stays. An editor of row 3 loses
  // its mapping, so SubmitEditors would add its definition as a new hot folder.
  for (const auto& mapping : mEditorMap) {
    if (std::binary_search(removed.begin(), removed.end(), mapping.second)) continue;
    const int below =
        static_cast<int>(std::lower_bound(removed.begin(), removed.end(), mapping.second) - removed.begin());
    remapped[mapping.first] = mapping.second - below;
  }
  mEditorMap.swap(remapped);
  Notify(eListChanged);
}

void GQXMTHotFolderMgrTool::SetProcessControllerName(const GString& name) {
  if (name == mProcessController) return;
  mProcessController = name;
  Notify(eProcessControllerChanged);
}

void GQXMTHotFolderMgrTool::RefreshPendingFiles() {
  GQXMTSOAPTool* soap = SoapTool();
  if (soap == nullptr) return;
  GHashTable<GString, int> pending;
  soap->GetPendingFiles(pending);
  for (size_t i = 0; i < mEntries.size(); ++i) {
    int count = 0;
    // A hot folder the answer does not mention keeps its last count, and an unchanged count sends
    // no notification.
    if (!pending.Lookup(mEntries[i].mID, count) || count == mEntries[i].mPendingFiles) continue;
    mEntries[i].mPendingFiles = count;
    Notify(eEntryChanged + static_cast<int>(i));
  }
}

// --- Queries ------------------------------------------------------------------------------------

GString GQXMTHotFolderMgrTool::GetEntryId(int index) const {
  return index >= 0 && index < GetCount() ? mEntries[static_cast<size_t>(index)].mID : GString();
}

const GQXMTHotFolderEditor* GQXMTHotFolderMgrTool::GetEntryEditor(int index) const {
  return index >= 0 && index < GetCount() ? mEntries[static_cast<size_t>(index)].mEditor.Get() : nullptr;
}

int GQXMTHotFolderMgrTool::GetPendingFiles(int index) const {
  return index >= 0 && index < GetCount() ? mEntries[static_cast<size_t>(index)].mPendingFiles : 0;
}

// Appends the cells in the order of GetColumnTitles: status, priority, name, pending files. An
// invalid index appends nothing.
void GQXMTHotFolderMgrTool::GetRowTexts(int index, GTable<GString>& texts) const {
  const GQXMTHotFolderEditor* editor = GetEntryEditor(index);
  if (editor == nullptr) return;
  const bool errors = editor->GetErrorTool() != nullptr && editor->GetErrorTool()->GetErrorCount() > 0;
  const bool enabled = editor->IsActive();
  texts.Append(GString(errors ? (enabled ? "Error" : "ErrorStop") : (enabled ? "OK" : "Stop")));
  // The priority is used directly as an index, so it must be 0, 1 or 2.
  texts.Append(GGetString(kPriorityTexts[editor->GetPriority()]));
  texts.Append(editor->GetName());
  texts.Append(GString(GetPendingFiles(index)));
}

void GQXMTHotFolderMgrTool::GetColumnTitles(GTable<GString>& texts) {
  for (int id : kColumnTitles) texts.Append(GGetString(id));
}

void GQXMTHotFolderMgrTool::GetStatusOrder(GTable<GString>& texts) {
  for (const char* status : {"OK", "Stop", "Error"}) texts.Append(GString(status));
}

void GQXMTHotFolderMgrTool::GetPriorityOrder(GTable<GString>& texts) {
  for (int id : kPriorityTexts) texts.Append(GGetString(id));
}

// Gives -1 for an editor without a row: a new or imported one, or one whose hot folder was removed
// or already submitted.
int GQXMTHotFolderMgrTool::GetEditorEntry(int serial) const {
  const auto found = mEditorMap.find(serial);
  return found == mEditorMap.end() ? -1 : found->second;
}

// --- Editors -------------------------------------------------------------------------------------

GQXMTHotFolderEditor* GQXMTHotFolderMgrTool::OpenEditor(int index) {
  const GQXMTHotFolderEditor* entry = GetEntryEditor(index);
  if (entry == nullptr) return nullptr;
  const int serial = GQXMTHotFolderEditor::TakeSerial();
  mEditorMap[serial] = index;
  return new GQXMTHotFolderEditor(*entry, serial);
}

// No mapping is made, so submitting this editor adds a hot folder.
GQXMTHotFolderEditor* GQXMTHotFolderMgrTool::NewHotFolder() {
  GQXCDataExtended definition;
  GTable<GString> used;
  MakeUniqueName(definition, used);
  GQXMTHotFolderEditor* editor = new GQXMTHotFolderEditor(definition, GQXMTHotFolderEditor::TakeSerial());
  // Checks everything at once, so that the errors of a fresh definition are known before the first
  // change.
  editor->GetErrorTool()->CheckDataIntegrity(editor, GQXMTHotFolderEditor::eHFE_All);
  return editor;
}

GQXMTHotFolderEditor* GQXMTHotFolderMgrTool::OpenImportedEditor(const GQXMTExpandedHotfolder& definition) {
  const int serial = GQXMTHotFolderEditor::TakeSerial();
  // emplace does not replace an existing entry, so an old one under this serial has to go first.
  mImported.erase(serial);
  mImported.emplace(serial, definition);
  GQXMTHotFolderEditor* editor = new GQXMTHotFolderEditor(definition, serial);
  editor->GetErrorTool()->CheckDataIntegrity(editor, GQXMTHotFolderEditor::eHFE_All);
  return editor;
}

void GQXMTHotFolderMgrTool::ReleaseEditor(int serial, GString& error) {
  error.Clear();
  mEditorMap.erase(serial);
  const auto imported = mImported.find(serial);
  if (imported == mImported.end()) return;
  if (!Add({GQXCDataExtended(imported->second)})) error = GGetString(kSubmitFailed);
}

// Sorts the editors by their mapping: those without a row are added, the others sent as edits
// under the id of their row. Null editors are skipped, and an empty list succeeds without a call
// to the engine.
bool GQXMTHotFolderMgrTool::SubmitEditors(const std::vector<GQXMTHotFolderEditor*>& editors, GString& error) {
  error.Clear();
  std::vector<GQXCDataExtended> added;
  GQXMTHotFolderTable edited;
  std::vector<int> editedSerials;
  for (GQXMTHotFolderEditor* editor : editors) {
    if (editor == nullptr) continue;
    const GQXCDataExtended definition = Committed(*editor);
    const auto mapped = mEditorMap.find(editor->GetSerial());
    if (mapped == mEditorMap.end()) {
      added.push_back(definition);
      continue;
    }
    edited.emplace_back(GetEntryId(mapped->second), definition);
    editedSerials.push_back(editor->GetSerial());
  }
  if (!added.empty() && !Add(added)) {
    error = GGetString(kSubmitFailed);
    return false;
  }
  if (!edited.empty()) {
    // An editor keeps its hot folder until the engine took the edit: after a failure the user
    // may press OK again, and that must edit the same hot folder, not add a second one.
    GQXMTSOAPTool* soap = SoapTool();
    if (soap == nullptr || !soap->Edit(edited)) {
      error = GGetString(kSubmitFailed);
      return false;
    }
    for (int serial : editedSerials) mEditorMap.erase(serial);
    // Shows the accepted edits in the list at once, without waiting for the engine to report them.
    UpdateHotFolders(edited);
  }
  return true;
}

bool GQXMTHotFolderMgrTool::SubmitEditor(GQXMTHotFolderEditor* editor, GString& error) {
  return SubmitEditors({editor}, error);
}

// --- Commands -------------------------------------------------------------------------------------

void GQXMTHotFolderMgrTool::DuplicateHotFolders(const GTable<int>& selection) {
  std::vector<int> indices(selection.begin(), selection.end());
  // Copies are named and sent in list order, whatever the order of the selection.
  std::sort(indices.begin(), indices.end());
  // Shared by all copies of this call. Their names are not in mEntries yet, so two copies could
  // otherwise be given the same one.
  GTable<GString> used;
  std::vector<GQXCDataExtended> copies;
  for (int index : indices) {
    const GQXMTHotFolderEditor* editor = GetEntryEditor(index);
    if (editor == nullptr) continue;
    GQXCDataExtended copy(editor->GetData());
    MakeCopyName(copy, used);
    // A copy is sent inactive even when its source is active.
    copy.SetActive(false);
    copies.push_back(copy);
  }
  if (!copies.empty()) Add(copies);
}

// Only asks the engine. The rows stay until RemoveHotFolderData is called with the ids.
void GQXMTHotFolderMgrTool::RemoveHotFolders(const GTable<int>& selection) {
  std::vector<int> indices(selection.begin(), selection.end());
  std::sort(indices.begin(), indices.end());
  GTable<GString> ids;
  for (int index : indices)
    if (index >= 0 && index < GetCount()) ids.Append(mEntries[static_cast<size_t>(index)].mID);
  if (ids.IsEmpty()) return;
  if (GQXMTSOAPTool* soap = SoapTool()) soap->Remove(ids);
}

bool GQXMTHotFolderMgrTool::AddHotFolders(const GTable<GQXMTExpandedHotfolder>& definitions) {
  std::vector<GQXCDataExtended> list;
  for (const GQXMTExpandedHotfolder& definition : definitions) list.push_back(definition);
  return Add(list);
}

// --- Names ----------------------------------------------------------------------------------------

bool GQXMTHotFolderMgrTool::IsNameInUse(const GTable<GString>& usedNames, const GString& name) const {
  if (usedNames.Contains(name)) return true;
  for (const HotFolderListEntry& entry : mEntries)
    if (entry.mEditor && entry.mEditor->GetName() == name) return true;
  return false;
}

// Counts on from a number at the end of the name: if "Folder 7" is in use, "Folder 8" is tried
// next. A name without a number continues with 2, so "Folder" becomes "Folder 2". A free name is
// kept.
void GQXMTHotFolderMgrTool::MakeUniqueName(GQXCDataExtended& definition, GTable<GString>& usedNames) const {
  GString name = definition.GetName();
  if (name.IsEmpty()) name = GGetString(kNewHotFolderName);
  if (IsNameInUse(usedNames, name)) {
    GString head;
    int counter = 0;
    GString stem;
    if (SplitNumber(name, head, counter)) {
      GString text(name);
      // A name that is only a number gets an empty stem, so "7" becomes "8" without a blank in
      // front.
      stem = head.IsEmpty() && text.FindChar(u' ') < 0 ? GString() : Concat(head, GString(" "));
    } else {
      counter = 1;
      stem = Concat(name, GString(" "));
    }
    do {
      ++counter;
      name = Concat(stem, GString(counter));
    } while (IsNameInUse(usedNames, name));
  }
  definition.SetName(name);
  usedNames.Append(name);
}

// Assume the copy word is "copy". "A" becomes "A copy", and if that is in use, "A copy 1". "A copy
// 3" becomes "A copy 4", since its base already ends with the word. "A 3" becomes "A 3 copy",
// because that number belongs to the name and not to a copy.
void GQXMTHotFolderMgrTool::MakeCopyName(GQXCDataExtended& definition, GTable<GString>& usedNames) const {
  GString name = definition.GetName();
  if (IsNameInUse(usedNames, name)) {
    GString head;
    int counter = 0;
    GString base;
    GString text(name);
    if (text.FindChar(u' ') >= 0 && SplitNumber(name, head, counter)) {
      base = head;
    } else {
      base = name;
      counter = 0;
    }
    const GString copyWord = GGetString(kCopyWord);
    const GString suffix = Concat(GString(" "), copyWord);
    GString baseText(base);
    const int baseLength = baseText.UnitLength();
    const int suffixLength = GString(suffix).UnitLength();
    // The length is checked first, so that Mid is not given a negative start.
    const bool endsWithCopy = baseLength > GString(copyWord).UnitLength() && baseLength >= suffixLength &&
                              baseText.Mid(baseLength - suffixLength) == suffix;
    bool taken = false;
    if (!endsWithCopy) {
      const GString candidate = Concat(name, suffix);
      if (!IsNameInUse(usedNames, candidate)) {
        name = candidate;
        taken = true;
      } else {
        base = candidate;
        // The number split from the original name must not carry over: a taken "A 3 copy" goes on
        // with 1, not 4.
        counter = 0;
      }
    }
    if (!taken) {
      const GString stem = Concat(base, GString(" "));
      do {
        ++counter;
        name = Concat(stem, GString(counter));
      } while (IsNameInUse(usedNames, name));
    }
  }
  definition.SetName(name);
  usedNames.Append(name);
}

// --- Export and import ----------------------------------------------------------------------------

GPathName GQXMTHotFolderMgrTool::TempProcessingFolder() const {
  // Without the preferences tool the folder comes from default preferences.
  if (GQXMTPrefsMgrTool* prefs = GetPrefsMgrTool()) return prefs->GetTempProcessingFolder();
  GQXCPreferences defaults;
  return defaults.GetTempProcessingFolder();
}

// The result collects flags from the steps, and 0 means that each of them succeeded. Failing to
// prepare the folders ends the export at once, while trouble with single resources is noted and
// the rest still packed.
int GQXMTHotFolderMgrTool::ExportHotFolder(int index, const GPathName& target) {
  const GQXMTHotFolderEditor* editor = GetEntryEditor(index);
  if (editor == nullptr) return eNoFile;
  int result = 0;
  FolderCleanup cleanup;
  GPathName work;
  GPathName archiveFolder;
  try {
    const GPathName temp = TempProcessingFolder();
    GMakeUniquePath(GPathName(temp, GString("HotfolderExport_XXXX")), false, work);
    // Handed over at once, so this folder is also deleted when one of the next steps throws.
    cleanup.Add(work);
    // The archive is written beside the work folder, in a folder of its own, so that it never
    // packs itself.
    GMakeUniquePath(GPathName(temp, GString("HotfolderZip_XXXX")), false, archiveFolder);
    cleanup.Add(archiveFolder);
    const GPathName parent = target.GetParent();
    if (!IsExistingFolder(parent)) GCreateFolder(parent);
  } catch (const GException& exception) {
    GString line("GQXMTHotFolderMgrTool::ExportHotFolder: Failed to create folder: ");
    line += Quoted(exception);
    Line(line);
    return eNoFile;
  }
  const GQXCDataExtended& definition = editor->GetData();
  // The resource step gets this copy to change, which leaves the definition in the list untouched.
  GQXCDataExtended rewritten(definition);
  try {
    result |= GQXCFileManageSupport::CopyHotFolderResources(work, definition,
                                                            definition.GetOverrideGeneralColorSettings(), rewritten);
  } catch (const GException& exception) {
    GString line("GQXMTHotFolderMgrTool::ExportHotFolder: Failed to create folder: ");
    line += Quoted(exception);
    Line(line);
    result |= eNoFile;
  }
  result |= GQXCFileManageSupport::SaveDataExtendedToFolder(work, rewritten, definition);
  const GPathName archive(archiveFolder, GString("HotFolder.zip"));
  bool packed = false;
  {
    // The block ends the zip object before the archive is moved.
    GQXMTZipFile zip(archive);
    packed = zip.OpenFileToZip() && zip.AddFolderToZip(work, GPathName(kExportFolderName));
    // CloseZip stands first so that it runs even after packing failed. The other way round, &&
    // would skip it.
    packed = zip.CloseZip() && packed;
  }
  // Returns before the move, so a failed archive does not reach the target.
  if (!packed) return result | eArchiveFailed;
  try {
    GPathName moved;
    GMove(archive, target.GetParent(), target.GetLeafName(), moved, true);
  } catch (const GException& exception) {
    GString line("GQXMTHotFolderMgrTool::ExportHotfolder Error during moving: ");
    line += Quoted(exception);
    Line(line);
    result |= eArchiveFailed;
  }
  return result;
}

// Unpacks into a work folder and fills the definition from there. A missing or unreadable file
// gives eNoFile, and a failure to copy or unpack gives eArchiveFailed.
int GQXMTHotFolderMgrTool::ImportHotFolder(const GPathName& file, GQXMTExpandedHotfolder& definition) {
  try {
    bool readable = false;
    if (!GFileExists(file)) return eNoFile;
    GCheckAccess(file, kTrusteeCurrentUser, &readable, nullptr, nullptr);
    if (!readable) return eNoFile;
  } catch (const GException&) {
    return eNoFile;
  }
  GPathName work;
  GPathName copy;
  try {
    const GPathName temp = TempProcessingFolder();
    GMakeUniquePath(GPathName(temp, GString("HF_XXXXX")), false, work);
    // The copy takes its name from the work folder, so the two can be matched in the temporary
    // folder.
    GMakeUniquePath(GPathName(temp, Concat(work.GetLeafName(), GString("_XXXXX.chf"))), true, copy);
    GCopyFile(file, copy, true);
  } catch (const GException&) {
    return eArchiveFailed;
  }
  GQXMTZipFile zip(copy);
  const GPathName exported(work, GString(kExportFolderName));
  // An archive that unpacks well but lacks the export folder is refused too.
  if (!zip.Unzip(work) || !IsExistingFolder(exported)) return eArchiveFailed;
  // The definition goes on pointing into the unpacked folder, so the work folder is not deleted
  // here.
  definition.SetImportFolder(exported);
  GQXCFileManageSupport::OriginalNames names(definition.GetResourceNames());
  int result = GQXCFileManageSupport::GetDataExtendedFromFolder(exported, definition, names);
  // Missing resources are added to these two results only. Any other result is returned as it
  // came.
  if (result == 0 || result == 128) result |= definition.GetMissingResources();
  return result;
}

// --- The tools container's seams --------------------------------------------------------------

GQXMTHotFolderMgrTool* GetHotFolderMgrTool() {
  GQXMTTools* tools = GetMonitorTools();
  // The container holds the tool by another type, so the cast gives null if a different kind of
  // tool is installed.
  return tools != nullptr ? dynamic_cast<GQXMTHotFolderMgrTool*>(tools->mHotFolderMgrTool) : nullptr;
}

// Only hands over the factories. The hot folder tool is created when its factory is called.
void InstallMonitorToolFactories() {
  InstallPrefsMgrToolFactory();
  SetHotFolderMgrToolFactory([]() -> GQXMTHotFolderMgrToolBase* { return new GQXMTHotFolderMgrTool; });
}
