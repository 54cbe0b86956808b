// The folders of the hot folder editor: addressing by group and kind, the texts the Folders pane
// shows, the base folder, the follow rules and the missing folders.
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/locale/GLocalization.h"
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"

namespace {

using Data = GQXCDataExtended;

// The folder type of each group's processed, original and report folder.
constexpr int kTypes[7][3] = {
    {Data::kSuccessOutput, Data::kSuccessOriginal, Data::kSuccessLog},
    {Data::kFailureOutput, Data::kFailureOriginal, Data::kFailureLog},
    {Data::kNonCritFailureOutput, Data::kNonCritFailureOriginal, Data::kNonCritFailureLog},
    {Data::kWarningOutput, Data::kWarningOriginal, Data::kWarningLog},
    {Data::kFixOutput, Data::kFixOriginal, Data::kFixLog},
    {Data::kErrorOutput, Data::kErrorOriginal, Data::kErrorLog},
    {-1, Data::kNonPDFOriginal, Data::kNonPDFLog},
};

// The per-folder setters of the data model, so that the folders that follow others change with
// them.
struct FolderSetters {
  // One of the data model's folder types, the key SettersOf searches by.
  int type;
  void (Data::*path)(const GPathName&);
  void (Data::*relative)(bool);
};

// Holds every folder type named in kTypes plus the input folder. A new type needs a row here as
// well, because StoreFolderPath and StoreFolderRelative silently do nothing for a type without
// one.
const FolderSetters kSetters[] = {
    {Data::kSuccessOutput, &Data::SetSuccessOutputFolderPath, &Data::SetIsRelativeSuccessOutputFolderPath},
    {Data::kSuccessLog, &Data::SetSuccessLogFolderPath, &Data::SetIsRelativeSuccessLogFolderPath},
    {Data::kSuccessOriginal, &Data::SetSuccessOriginalFolderPath, &Data::SetIsRelativeSuccessOriginalFolderPath},
    {Data::kErrorOutput, &Data::SetErrorOutputFolderPath, &Data::SetIsRelativeErrorOutputFolderPath},
    {Data::kErrorLog, &Data::SetErrorLogFolderPath, &Data::SetIsRelativeErrorLogFolderPath},
    {Data::kErrorOriginal, &Data::SetErrorOriginalFolderPath, &Data::SetIsRelativeErrorOriginalFolderPath},
    {Data::kFailureOutput, &Data::SetFailureOutputFolderPath, &Data::SetIsRelativeFailureOutputFolderPath},
    {Data::kFailureLog, &Data::SetFailureLogFolderPath, &Data::SetIsRelativeFailureLogFolderPath},
    {Data::kFailureOriginal, &Data::SetFailureOriginalFolderPath, &Data::SetIsRelativeFailureOriginalFolderPath},
    {Data::kFixOutput, &Data::SetFixOutputFolderPath, &Data::SetIsRelativeFixOutputFolderPath},
    {Data::kFixLog, &Data::SetFixLogFolderPath, &Data::SetIsRelativeFixLogFolderPath},
    {Data::kFixOriginal, &Data::SetFixOriginalFolderPath, &Data::SetIsRelativeFixOriginalFolderPath},
    {Data::kWarningOutput, &Data::SetWarningOutputFolderPath, &Data::SetIsRelativeWarningOutputFolderPath},
    {Data::kWarningLog, &Data::SetWarningLogFolderPath, &Data::SetIsRelativeWarningLogFolderPath},
    {Data::kWarningOriginal, &Data::SetWarningOriginalFolderPath, &Data::SetIsRelativeWarningOriginalFolderPath},
    {Data::kNonPDFLog, &Data::SetNonPDFLogFolderPath, &Data::SetIsRelativeNonPDFLogFolderPath},
    {Data::kNonPDFOriginal, &Data::SetNonPDFOriginalFolderPath, &Data::SetIsRelativeNonPDFOriginalFolderPath},
    {Data::kNonCritFailureOutput, &Data::SetNonCritFailureOutputFolderPath,
     &Data::SetIsRelativeNonCritFailureOutputFolderPath},
    {Data::kNonCritFailureLog, &Data::SetNonCritFailureLogFolderPath, &Data::SetIsRelativeNonCritFailureLogFolderPath},
    {Data::kNonCritFailureOriginal, &Data::SetNonCritFailureOriginalFolderPath,
     &Data::SetIsRelativeNonCritFailureOriginalFolderPath},
    {Data::kInputFolder, &Data::SetInputFolderPath, &Data::SetIsRelativeInputFolderPath},
};

// Linear search; an unknown type gives nullptr, which callers have to test before they use the
// member pointers.
const FolderSetters* SettersOf(int type) {
  for (const FolderSetters& setters : kSetters)
    if (setters.type == type) return &setters;
  return nullptr;
}

// Relative folders show this in front, the Linux form of the current-folder prefix.
const GString& RelativePrefix() {
  static const GString prefix("./");
  return prefix;
}

GString WithPrefix(const GString& text) {
  GString result(RelativePrefix());
  result += text;
  return result;
}

// The text of a path as it is stored, without regard to the base folder: "out/ok" shows as
// "./out/ok", an absolute path stays bare, and an empty path gives an empty text without a prefix.
GString NativeText(const GPathName& path) {
  if (path.IsEmpty()) return GString();
  return path.IsAbsolute() ? path.GetNativePath() : WithPrefix(path.GetNativePath());
}

// The path of a relative folder once its base folder moves from old to new.
GPathName Moved(const GPathName& folder, const GPathName& oldBase, const GPathName& newBase) {
  // A new base that is empty or relative cannot anchor a folder, so it counts as no base at all.
  const GPathName target = newBase.IsEmpty() || newBase.IsRelative() ? GPathName() : newBase;
  GPathName inside = folder;
  if (folder.IsAbsolute()) {
    // Without an absolute old base there is nothing to cut off, so an absolute folder stays where
    // it is.
    if (oldBase.IsEmpty() || oldBase.IsRelative()) return folder;
    try {
      inside = folder.MakeRelative(oldBase);
    } catch (const GException&) {
      // The folder cannot be expressed relative to the old base, so it does not move.
      return folder;
    }
  }
  // Without a usable new base only the relative part is kept. A later move to an absolute base
  // takes it from there, because a folder that is already relative skips the cutting step above.
  if (target.IsEmpty()) return inside;
  // With old base /data/in and new base /srv/hot, /data/in/ok is first cut to "ok" and then
  // becomes /srv/hot/ok.
  return GPathName(target, inside.GetInternalString());
}

}  // namespace

int GQXMTHotFolderEditor::FolderType(int group, int kind) {
  // Keeps the table access in range. The missing processed folder of the non-PDF group passes this
  // test and gets its -1 from the table, so callers need only one check for a negative type.
  if (group < eSuccess || group > eNonPDF || kind < eProcessed || kind > eReport) return -1;
  return kTypes[group][kind];
}

// Goes through the data model's own setter for the type, so folders that follow this one change
// too. It sends no notification; that is left to the caller.
void GQXMTHotFolderEditor::StoreFolderPath(int type, const GPathName& path) {
  if (const FolderSetters* setters = SettersOf(type)) (mData.*(setters->path))(path);
}

void GQXMTHotFolderEditor::StoreFolderRelative(int type, bool relative) {
  if (const FolderSetters* setters = SettersOf(type)) (mData.*(setters->relative))(relative);
}

void GQXMTHotFolderEditor::FolderChanged(int group) {
  // The folder property ids run from 44 to 50 in the order of the groups, so the group number is
  // the offset: the error group, 5, gives 49. Reordering either enum breaks this.
  Notify(eHFE_SuccessFolders + group);
  // While the warning and fix folders are not custom, three groups follow the success folders, so
  // their observers have to be told as well. The failure group depends on the error folders in the
  // same way.
  if (group == eSuccess && !IsWarningFixFoldersCustom()) {
    Notify(eHFE_WarningFolders);
    Notify(eHFE_FixFolders);
    Notify(eHFE_NonCritFailureFolders);
  }
  if (group == eError && !IsErrorFoldersCustom()) Notify(eHFE_FailureFolders);
}

GPathName GQXMTHotFolderEditor::GetFolderPath(int group, int kind) const {
  const int type = FolderType(group, kind);
  return type < 0 ? GPathName() : mData.GetFolderPath(type);
}

void GQXMTHotFolderEditor::SetFolderPath(int group, int kind, const GPathName& path) {
  const int type = FolderType(group, kind);
  if (type >= 0) StoreFolderPath(type, path);
}

bool GQXMTHotFolderEditor::IsFolderRelative(int group, int kind) const {
  const int type = FolderType(group, kind);
  return type >= 0 && mData.IsFolderPathRelative(type);
}

void GQXMTHotFolderEditor::SetFolderRelative(int group, int kind, bool relative) {
  const int type = FolderType(group, kind);
  // Only the flag changes here; the path is not rewritten. The text still changes, because
  // TextOfFolder shows a relative folder against the base.
  if (type < 0 || relative == mData.IsFolderPathRelative(type)) return;
  StoreFolderRelative(type, relative);
  FolderChanged(group);
}

// Relative folders are stored as full paths when there is a usable base, so the text has to be cut
// back to the part below it. With base /data/hot, the folder /data/hot/out/ok shows as "./out/ok".
GString GQXMTHotFolderEditor::TextOfFolder(const GPathName& path, bool relative) const {
  if (!relative || path.IsEmpty()) return NativeText(path);
  const GPathName& base = mData.GetBaseFolderPath();
  // Both paths must be absolute and share a root before one can be expressed by the other;
  // otherwise the stored path is shown as it is.
  if (base.IsEmpty() || !base.IsAbsolute() || !path.IsAbsolute() || !(path.GetRoot() == base.GetRoot()))
    return NativeText(path);
  try {
    const GPathName inside = path.MakeRelative(base);
    // A folder that is the base itself has no relative part and shows as "./.".
    return WithPrefix(inside.IsEmpty() ? GString(".") : inside.GetNativePath());
  } catch (const GException&) {
    return NativeText(path);
  }
}

// The counterpart of TextOfFolder: typing "out/ok" with base /data/hot gives the path
// /data/hot/out/ok and sets the relative flag.
void GQXMTHotFolderEditor::TextToFolder(const GString& text, bool allowRelative, GPathName& path,
                                        bool& relative) const {
  GPathName typed;
  typed.SetNativePath(text);
  // An empty text is never relative, and neither is an absolute path, even where the caller allows
  // relative input.
  relative = allowRelative && !typed.IsEmpty() && !typed.IsAbsolute();
  const GPathName& base = mData.GetBaseFolderPath();
  // Without an absolute base the typed path is kept as it is, while the flag can still be true.
  // SetBaseFolder joins such a folder to the base once one is set.
  if (!relative || base.IsEmpty() || base.IsRelative()) {
    path = typed;
    return;
  }
  path = GPathName(base, typed.GetInternalString());
}

GString GQXMTHotFolderEditor::GetFolderText(int group, int kind) const {
  const int type = FolderType(group, kind);
  if (type < 0) return GString();
  return TextOfFolder(mData.GetFolderPath(type), mData.IsFolderPathRelative(type));
}

void GQXMTHotFolderEditor::SetFolderText(int group, int kind, const GString& text, bool allowRelative) {
  const int type = FolderType(group, kind);
  // Compared as shown text, so handing back an unedited field neither rewrites the folder nor
  // notifies.
  if (type < 0 || text == GetFolderText(group, kind)) return;
  GPathName path;
  bool relative = false;
  TextToFolder(text, allowRelative, path, relative);
  StoreFolderRelative(type, relative);
  StoreFolderPath(type, path);
  FolderChanged(group);
}

GString GQXMTHotFolderEditor::GetInputFolderText() const {
  return TextOfFolder(mData.GetInputFolderPath(), mData.GetIsRelativeInputFolderPath());
}

// Same steps as SetFolderText, but no group follows the input folder, so a single notification is
// enough.
void GQXMTHotFolderEditor::SetInputFolderText(const GString& text, bool allowRelative) {
  if (text == GetInputFolderText()) return;
  GPathName path;
  bool relative = false;
  TextToFolder(text, allowRelative, path, relative);
  mData.SetIsRelativeInputFolderPath(relative);
  mData.SetInputFolderPath(path);
  Notify(eHFE_InputFolder);
}

void GQXMTHotFolderEditor::SetInputFolderRelative(bool relative) {
  if (relative == mData.GetIsRelativeInputFolderPath()) return;
  mData.SetIsRelativeInputFolderPath(relative);
  Notify(eHFE_InputFolder);
}

GString GQXMTHotFolderEditor::GetBaseFolderText() const {
  const GPathName& base = mData.GetBaseFolderPath();
  return base.IsEmpty() ? GString() : base.GetNativePath();
}

void GQXMTHotFolderEditor::SetBaseFolder(const GPathName& path) {
  // A copy, because the stored base is replaced before the folders move, and Moved needs the old
  // one to cut their paths.
  const GPathName old = mData.GetBaseFolderPath();
  if (path == old) return;
  mData.SetBaseFolderPath(path);
  // Folders that follow others move with them through the data model; a custom group moves
  // itself.
  std::vector<int> groups = {eSuccess, eError, eNonPDF};
  // In the full list failure stands before error, so it is moved from its old path before the
  // error folders are stored, whichever way the error behaviour is set.
  if (IsWarningFixFoldersCustom()) {
    groups = {eSuccess, eFailure, eNonCritFailure, eWarning, eFix, eError, eNonPDF};
  } else if (IsErrorFoldersCustom()) {
    // Custom failure folders no longer follow the error folders and need their own move.
    groups.push_back(eFailure);
  }
  for (int group : groups) {
    bool changed = false;
    for (int kind = eProcessed; kind <= eReport; ++kind) {
      const int type = FolderType(group, kind);
      // Folders not marked relative keep their place when the base moves. The test also skips the
      // processed folder the non-PDF group lacks.
      if (type < 0 || !mData.IsFolderPathRelative(type)) continue;
      StoreFolderPath(type, Moved(mData.GetFolderPath(type), old, path));
      // The flag was set when the loop got here, so finding it cleared means that storing the path
      // reset it. It is put back, or the folder would stay behind at the next change of base.
      if (!mData.IsFolderPathRelative(type)) StoreFolderRelative(type, true);
      changed = true;
    }
    // One notification for the whole group, after its last folder has moved; a group without
    // relative folders stays silent.
    if (changed) FolderChanged(group);
  }
  if (mData.GetIsRelativeInputFolderPath()) {
    mData.SetInputFolderPath(Moved(mData.GetInputFolderPath(), old, path));
    Notify(eHFE_InputFolder);
  }
  // Sent last, so observers of the base folder find the group folders and the input folder already
  // moved.
  Notify(eHFE_BaseFolder);
}

bool GQXMTHotFolderEditor::IsWarningFixFoldersCustom() const {
  return mData.GetWarningFixFoldersBehavior() == GQXCDataExtended::kWarningFixUseCustom;
}

void GQXMTHotFolderEditor::SetWarningFixFoldersCustom(bool custom) {
  if (custom == IsWarningFixFoldersCustom()) return;
  // Going back to following overwrites the three groups with the success folders, flag and path
  // for each kind, and their own folders are lost. Going to custom copies nothing, so the groups
  // start from the folders they have at that moment.
  if (!custom) {
    for (int group : {eNonCritFailure, eFix, eWarning}) {
      for (int kind = eProcessed; kind <= eReport; ++kind) {
        StoreFolderRelative(FolderType(group, kind), mData.IsFolderPathRelative(FolderType(eSuccess, kind)));
        StoreFolderPath(FolderType(group, kind), mData.GetFolderPath(FolderType(eSuccess, kind)));
      }
    }
  }
  mData.SetWarningFixFoldersBehavior(custom ? GQXCDataExtended::kWarningFixUseCustom
                                            : GQXCDataExtended::kWarningFixUseSuccess);
  // One notification stands for the change of all three groups.
  Notify(eHFE_WarningFixBehavior);
}

bool GQXMTHotFolderEditor::IsErrorFoldersCustom() const {
  return mData.GetErrorFoldersBehavior() == GQXCDataExtended::kErrorUseCustom;
}

void GQXMTHotFolderEditor::SetErrorFoldersCustom(bool custom) {
  if (custom == IsErrorFoldersCustom()) return;
  // Copies in both directions, unlike the warning and fix switch: custom failure folders start out
  // equal to the error folders, and following ones are made equal to them again.
  for (int kind = eProcessed; kind <= eReport; ++kind) {
    StoreFolderRelative(FolderType(eFailure, kind), mData.IsFolderPathRelative(FolderType(eError, kind)));
    StoreFolderPath(FolderType(eFailure, kind), mData.GetFolderPath(FolderType(eError, kind)));
  }
  mData.SetErrorFoldersBehavior(custom ? GQXCDataExtended::kErrorUseCustom : GQXCDataExtended::kErrorIsTemplate);
  Notify(eHFE_ErrorBehavior);
}

// Returns 22 paths: base, input, then 6 processed, 7 original and 7 report folders. Empty,
// relative and repeated paths are included, so callers filter them. The order decides how missing
// folders are listed and which failure CreateMissingFolders reports.
std::vector<GPathName> GQXMTHotFolderEditor::FoldersInCheckOrder() const {
  static const int kOrder[] = {
      // processed
      Data::kSuccessOutput, Data::kErrorOutput, Data::kFailureOutput, Data::kNonCritFailureOutput, Data::kWarningOutput,
      Data::kFixOutput,
      // original
      Data::kSuccessOriginal, Data::kErrorOriginal, Data::kNonPDFOriginal, Data::kFailureOriginal,
      Data::kNonCritFailureOriginal, Data::kWarningOriginal, Data::kFixOriginal,
      // report
      Data::kSuccessLog, Data::kErrorLog, Data::kNonPDFLog, Data::kFailureLog, Data::kNonCritFailureLog,
      Data::kWarningLog, Data::kFixLog};
  std::vector<GPathName> folders = {mData.GetBaseFolderPath(), mData.GetInputFolderPath()};
  for (int type : kOrder) folders.push_back(mData.GetFolderPath(type));
  return folders;
}

// Appends to the caller's table without clearing it; texts already in it are not added again.
void GQXMTHotFolderEditor::CollectMissingFolders(GTable<GString>& out) const {
  for (const GPathName& folder : FoldersInCheckOrder()) {
    // A path without a root cannot be looked up on its own, so only absolute folders count as
    // missing.
    if (folder.IsEmpty() || !folder.IsAbsolute() || IsExistingFolder(folder)) continue;
    const GString text = folder.GetNativePath();
    // Groups that follow another one hold the same folders, so the same path can come up several
    // times.
    if (!out.Contains(text)) out.Append(text);
  }
}

bool GQXMTHotFolderEditor::CreateMissingFolders(GString& error) {
  error.Clear();
  for (const GPathName& folder : FoldersInCheckOrder()) {
    if (folder.IsEmpty()) continue;
    try {
      // Also takes care of repeated paths: once the first occurrence has been created, the later
      // ones are found to exist.
      if (folder.IsAbsolute() && IsExistingFolder(folder)) continue;
      GCreateFolder(folder);
    } catch (const GException& exception) {
      // Only the first failure is kept; the loop goes on, so one folder that cannot be created
      // does not hold up the others.
      if (!error.IsEmpty()) continue;
      GString description;
      exception.GetDescription(description);
      error = GGetString(41104201);
      error.Format(folder.GetNativePath(), description);
    }
  }
  // Runs after failures too, because some folders may have been created and the stored errors and
  // warnings have to match what is on disk now.
  if (mErrorTool != nullptr) mErrorTool->CheckDataIntegrity(this, eHFE_All);
  // The error text doubles as the result: it was cleared at the start and is filled only when a
  // folder fails.
  return error.IsEmpty();
}
