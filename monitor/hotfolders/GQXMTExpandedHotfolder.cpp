/*
 * Fits a hot folder definition whose resources lie in an import folder to the computer it is used
 * on. RestoreReferences looks for identical resources already installed and points the definition
 * at them. Apply creates the flagged folders, settles the report layout and has ExpandResources
 * copy what is still relative into the target folder. The path form carries the state between
 * these steps: a relative resource path refers to a file in mImportFolder, while expansion leaves
 * an absolute one alone. The folder setters record in mCreateFlags which folders CreateFolders may
 * have to create.
 */
#include "monitor/hotfolders/GQXMTExpandedHotfolder.h"

#include <vector>

#include "base/error/GException.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "colour/BCMGenericProfiles.h"
#include "colour/BCMICCProfile.h"
#include "monitor/tools/GQXMTColorProfileKinds.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "processing/profile/ProfileLibFiles.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/records/GQXCFileManageSupport.h"

namespace {

using Settings = GQXCColorManagementSettings;

// Counts the levels below the start folder: at 2, files in the folder itself, its subfolders and
// their subfolders are found.
constexpr int kIccSearchDepth = 2;

void Line(const GString& text) {
  GString line(text);
  line += GString("\n");
  GQXCDebugOutput::Write(line);
}

GString Described(const char* prefix, const GException& exception, bool quoted) {
  GString text(prefix);
  GString description;
  exception.GetDescription(description);
  if (quoted) text += GString("\"");
  text += description;
  if (quoted) text += GString("\"");
  return text;
}

// A folder that cannot be determined becomes an empty path, which callers test for. Without a leaf
// the special folder itself is returned.
GPathName InSpecialFolder(int number, const char* leaf) {
  try {
    return leaf == nullptr ? GGetSpecialFolderPath(number) : GPathName(GGetSpecialFolderPath(number), GString(leaf));
  } catch (const GException&) {
    return GPathName();
  }
}

// The installed profiles (or action lists) of a folder kind of the profile library: 6 the user's
// own, 5 the shared ones, 4 the company's, 2 those that came with the program.
GPathName KindFolder(int kind, bool actionLists) {
  const char* leaf = actionLists ? "Action Lists" : "PDF Profiles";
  switch (kind) {
    case 6: {
      const GPathName registered = InSpecialFolder(actionLists ? 20 : 18, nullptr);
      // The registered folder takes precedence; the default place is used only when none is
      // registered.
      return registered.IsEmpty() ? InSpecialFolder(35, leaf) : registered;
    }
    case 5:
      return InSpecialFolder(33, leaf);
    case 4:
      // This folder serves both profiles and action lists, so leaf plays no part here.
      return InSpecialFolder(11, "Morrigal");
    case 2: {
      const GPathName registered = InSpecialFolder(actionLists ? 19 : 17, nullptr);
      return registered.IsEmpty() ? InSpecialFolder(11, leaf) : registered;
    }
    default:
      // FindIn treats an empty folder as no match, so an unknown kind simply finds nothing.
      return GPathName();
  }
}

bool FindIn(const GPathName& file, const GPathName& folder, bool subFolders, GPathName& found) {
  if (folder.IsEmpty()) return false;
  GPathName match;
  // A status of 2000 or more and an empty match both count as not found. The result is written
  // only on success, so a caller can try one folder after another with the same variable.
  if (ProfileLibFindIdenticalInFolder(file, folder, subFolders, match) >= 2000 || match.IsEmpty()) return false;
  found = match;
  return true;
}

// Installed kinds in turn (the second only while the local databases are shown), then the
// additional databases while they are shown, in list order.
bool FindInstalled(const GPathName& file, bool actionLists, GPathName& found) {
  GQXMTPrefsMgrTool* prefs = GetPrefsMgrTool();
  // Action lists are looked for in the user's own folder and then the company's (6, 4), PDF
  // profiles in the shared folder and then among those that came with the program (5, 2).
  const int first = actionLists ? 6 : 5;
  const int second = actionLists ? 4 : 2;
  if (FindIn(file, KindFolder(first, actionLists), true, found)) return true;
  const bool showLocal =
      prefs == nullptr || (actionLists ? prefs->GetShowLocalActionListDB() : prefs->GetShowLocalProfileDB());
  if (showLocal && FindIn(file, KindFolder(second, actionLists), true, found)) return true;
  // Without a preferences tool the local databases count as shown, and there are no additional
  // ones to search.
  if (prefs == nullptr) return false;
  const bool showAdditional =
      actionLists ? prefs->GetShowAdditionalActionListDBs() : prefs->GetShowAdditionalProfileDBs();
  if (!showAdditional) return false;
  GTable<GPathName> folders;
  if (actionLists)
    prefs->GetAdditionalActionListDBs(folders);
  else
    prefs->GetAdditionalProfileDBs(folders);
  // Only the top level of an additional database is searched, whereas the installed folders are
  // searched with their subfolders.
  for (const GPathName& folder : folders)
    if (FindIn(file, folder, false, found)) return true;
  return false;
}

// The data type and kind of profile index 0 to 15 (0 to 7 images or all objects, 8 to 15 other
// objects; sources gray, RGB, CMYK, Lab, then the targets).
void IndexToKind(int index, int32_t& dataType, int& kind) {
  // Sources get even kinds and targets odd ones. Index 6 is image data with (6 - 4) * 2 + 1 = 5;
  // index 10 is other data with place 2 in its record, so kind 4.
  dataType = index < 8 ? Settings::kImageData : Settings::kOtherData;
  const int inRecord = index % 8;
  kind = inRecord < 4 ? inRecord * 2 : (inRecord - 4) * 2 + 1;
}

// A folder's own files come before those of its subfolders. The depth falls by one per level and
// the call returns below 0, which bounds the recursion.
void CollectIccFiles(const GPathName& folder, int depth, std::vector<GPathName>& out) {
  if (folder.IsEmpty() || depth < 0) return;
  GDirectoryIterator files;
  files.Start(folder, GDirectoryIterator::kFiles, 0);
  GPathName file;
  while (files.Next(file)) out.push_back(file);
  GDirectoryIterator folders;
  folders.Start(folder, GDirectoryIterator::kFolders, 0);
  GPathName sub;
  while (folders.Next(sub)) CollectIccFiles(sub, depth - 1, out);
}

bool FindIdenticalIcc(const GPathName& file, const GPathName& folder, GPathName& found) {
  if (folder.IsEmpty() || !IsExistingFolder(folder)) return false;
  // Opened outside the inner try, so a failure on the file being sought leaves this function; both
  // callers catch it for the profile concerned. A failure on a candidate merely skips that
  // candidate.
  BCMICCProfile profile(file);
  std::vector<GPathName> candidates;
  CollectIccFiles(folder, kIccSearchDepth, candidates);
  for (const GPathName& candidate : candidates) {
    try {
      BCMICCProfile other(candidate);
      if (profile.IsSameProfile(other)) {
        found = candidate;
        return true;
      }
    } catch (const GException&) {
      // A file that cannot be opened is no match.
    }
  }
  return false;
}

}  // namespace

GQXMTExpandedHotfolder::GQXMTExpandedHotfolder()
    : mRemapBaseFolder(false), mSaveOnlyMissingResources(true), mCreateFlags{}, mResourceNames(13) {}

GQXMTExpandedHotfolder::GQXMTExpandedHotfolder(const GQXMTExpandedHotfolder& other)
    : GQXCDataExtended(other),
      mRemapBaseFolder(false),
      mSaveOnlyMissingResources(true),
      mCreateFlags{},
      mResourceNames(13) {
  CopyMembers(other);
}

GQXMTExpandedHotfolder& GQXMTExpandedHotfolder::operator=(const GQXMTExpandedHotfolder& other) {
  if (this == &other) return *this;
  GQXCDataExtended::operator=(other);
  // Runs after the base assignment, so the create flags end up as those of the other object
  // whatever the base assignment did.
  CopyMembers(other);
  return *this;
}

GQXMTExpandedHotfolder::~GQXMTExpandedHotfolder() = default;

void GQXMTExpandedHotfolder::CopyMembers(const GQXMTExpandedHotfolder& other) {
  mImportFolder = other.mImportFolder;
  mRemapBaseFolder = other.mRemapBaseFolder;
  mNewBaseFolder = other.mNewBaseFolder;
  mSaveOnlyMissingResources = other.mSaveOnlyMissingResources;
  mAllResourcesFolder = other.mAllResourcesFolder;
  mMissingResourcesFolder = other.mMissingResourcesFolder;
  for (int i = 0; i < kFolderTypeCount; ++i) mCreateFlags[i] = other.mCreateFlags[i];
  mResourceNames = other.mResourceNames;
}

// --- Folders -------------------------------------------------------------------------------------

void GQXMTExpandedHotfolder::NoteCreate(int type) {
  // Judges the path that is about to be replaced, so it must run before the base setter. The flag
  // becomes true only if that path was absolute and its folder does not exist; an empty or
  // relative path clears it.
  const GPathName& before = GetFolderPath(type);
  mCreateFlags[type] = !before.IsEmpty() && before.IsAbsolute() && !IsExistingFolder(before);
}

// The base setter is called by its qualified name; an unqualified call would come back to this
// same method and never end.
#define QXMT_FOLDER_SETTER(Name, Type)                                        \
  void GQXMTExpandedHotfolder::Set##Name##FolderPath(const GPathName& path) { \
    NoteCreate(Type);                                                         \
    GQXCDataExtended::Set##Name##FolderPath(path);                            \
  }

// A folder type needs its line here for a new path to update its create flag through NoteCreate.
QXMT_FOLDER_SETTER(SuccessLog, kSuccessLog)
QXMT_FOLDER_SETTER(SuccessOutput, kSuccessOutput)
QXMT_FOLDER_SETTER(SuccessOriginal, kSuccessOriginal)
QXMT_FOLDER_SETTER(ErrorLog, kErrorLog)
QXMT_FOLDER_SETTER(ErrorOutput, kErrorOutput)
QXMT_FOLDER_SETTER(ErrorOriginal, kErrorOriginal)
QXMT_FOLDER_SETTER(FailureLog, kFailureLog)
QXMT_FOLDER_SETTER(FailureOutput, kFailureOutput)
QXMT_FOLDER_SETTER(FailureOriginal, kFailureOriginal)
QXMT_FOLDER_SETTER(NonCritFailureLog, kNonCritFailureLog)
QXMT_FOLDER_SETTER(NonCritFailureOutput, kNonCritFailureOutput)
QXMT_FOLDER_SETTER(NonCritFailureOriginal, kNonCritFailureOriginal)
QXMT_FOLDER_SETTER(FixLog, kFixLog)
QXMT_FOLDER_SETTER(FixOutput, kFixOutput)
QXMT_FOLDER_SETTER(FixOriginal, kFixOriginal)
QXMT_FOLDER_SETTER(WarningLog, kWarningLog)
QXMT_FOLDER_SETTER(WarningOutput, kWarningOutput)
QXMT_FOLDER_SETTER(WarningOriginal, kWarningOriginal)
QXMT_FOLDER_SETTER(NonPDFLog, kNonPDFLog)
QXMT_FOLDER_SETTER(NonPDFOriginal, kNonPDFOriginal)
QXMT_FOLDER_SETTER(Input, kInputFolder)

#undef QXMT_FOLDER_SETTER

bool GQXMTExpandedHotfolder::GetCreateFlag(int type) const {
  return type >= 0 && type < kFolderTypeCount && mCreateFlags[type];
}

// Types that share a path share one folder, so the answer for one is given to the others too. If
// success and error output both point to the same folder, setting either flag sets both. Empty
// paths also compare equal, which does no harm because CreateFolders skips them.
void GQXMTExpandedHotfolder::SetCreateFlag(int type, bool value) {
  if (type < 0 || type >= kFolderTypeCount || type == kNoFolderType) return;
  mCreateFlags[type] = value;
  const GPathName path = GetFolderPath(type);
  for (int other = 0; other < kFolderTypeCount; ++other)
    if (other != type && other != kNoFolderType && GetFolderPath(other) == path) mCreateFlags[other] = value;
}

const GPathName& GQXMTExpandedHotfolder::GetResourceTargetFolder() const {
  return mSaveOnlyMissingResources ? mMissingResourcesFolder : mAllResourcesFolder;
}

// --- Resources ------------------------------------------------------------------------------------

bool GQXMTExpandedHotfolder::IsInsideImport(const GPathName& path) const {
  // Looks at the path alone: the import folder is not passed to the check, so whether the file
  // exists there has to be tested separately, as GetMissingResources does.
  return !mImportFolder.IsEmpty() && GQXCFileManageSupport::IsContainedRelativePath(path);
}

GPathName GQXMTExpandedHotfolder::InImport(const GPathName& path) const {
  return GPathName(mImportFolder, path.GetInternalString());
}

int GQXMTExpandedHotfolder::GetMissingResources() const {
  // Empty and absolute paths are not reported. A relative one is missing when it does not stay
  // inside the import folder or when no file is found there.
  auto missing = [&](const GPathName& path) {
    if (path.IsEmpty() || path.IsAbsolute()) return false;
    return !IsInsideImport(path) || !GSafeFileExists(InImport(path));
  };
  int bits = 0;
  if (missing(GetPdfProfile())) bits |= kPdfProfileMissing;
  for (const GPathName& list : GetActionLists())
    if (missing(list)) bits |= kActionListMissing;
  // Colour profiles matter only when the definition overrides the general colour settings.
  if (GetOverrideGeneralColorSettings()) {
    for (int index = 0; index < Settings::kProfileCount; ++index)
      if (missing(GetColorManagementSettings().GetProfileByIndex(index, false))) bits |= kColorProfileMissing;
  }
  // The bits tell which kinds are affected, not how many files: two absent action lists set
  // kActionListMissing just as one does.
  return bits;
}

bool GQXMTExpandedHotfolder::RestoreReferences() {
  // A definition that follows the general colour settings needs no profiles of its own, so they
  // are cleared and the later steps have no files to look for.
  if (!GetOverrideGeneralColorSettings()) {
    for (int index = 0; index < Settings::kProfileCount; ++index) {
      int32_t dataType = 0;
      int kind = 0;
      IndexToKind(index, dataType, kind);
      GQXMTSetProfileOfKind(*this, dataType, kind, GPathName());
    }
  }
  // When all resources are to be saved, the references stay as they are, so that ExpandResources
  // can still find them in the import folder.
  if (!mSaveOnlyMissingResources) return true;
  // The three results are stored before they are combined; calling the methods inside the &&
  // expression would skip the rest after the first failure.
  const bool profile = RestorePdfProfile();
  const bool lists = RestoreActionLists();
  const bool colours = AutoRestoreColourSpaces();
  return profile && lists && colours;
}

bool GQXMTExpandedHotfolder::RestorePdfProfile() {
  const GPathName path = GetPdfProfile();
  if (path.IsEmpty()) return false;
  // Refused before a path into the import folder is built from it. An absolute path goes on and is
  // itself the file to compare.
  if (path.IsRelative() && !IsInsideImport(path)) return false;
  const GPathName file = path.IsRelative() ? InImport(path) : path;
  GPathName found;
  if (!FindInstalled(file, false, found)) return false;
  SetPdfProfile(found);
  return true;
}

bool GQXMTExpandedHotfolder::RestoreActionLists() {
  // A list without an installed match keeps its old path and its place, so number and order do not
  // change; one such entry makes the result false.
  bool all = true;
  GTable<GPathName> lists;
  for (const GPathName& path : GetActionLists()) {
    GPathName found;
    const bool readable = !path.IsRelative() || IsInsideImport(path);
    if (readable && FindInstalled(path.IsRelative() ? InImport(path) : path, true, found)) {
      lists.Append(found);
    } else {
      lists.Append(path);
      all = false;
    }
  }
  SetActionLists(lists);
  return all;
}

bool GQXMTExpandedHotfolder::AutoRestoreColourSpaces() {
  std::vector<GPathName> folders;
  const GPathName icc = InSpecialFolder(23, nullptr);
  if (!icc.IsEmpty()) folders.push_back(icc);
  // The system's colour directory is optional: if it cannot be determined, the search goes on with
  // the folder found above.
  try {
    const GPathName system = GetSystemColorDirectory();
    if (!system.IsEmpty()) folders.push_back(system);
  } catch (const GException&) {
  }
  bool all = true;
  for (int index = 0; index < Settings::kProfileCount; ++index) {
    const GPathName path = GetColorManagementSettings().GetProfileByIndex(index, false);
    // An empty or absolute path needs no restoring and does not count as a failure.
    if (path.IsEmpty() || path.IsAbsolute()) continue;
    try {
      GPathName found;
      bool matched = false;
      if (IsInsideImport(path)) {
        for (const GPathName& folder : folders) {
          if (FindIdenticalIcc(InImport(path), folder, found)) {
            matched = true;
            break;
          }
        }
      }
      if (!matched) {
        all = false;
        continue;
      }
      int32_t dataType = 0;
      int kind = 0;
      IndexToKind(index, dataType, kind);
      GQXMTSetProfileOfKind(*this, dataType, kind, found);
    } catch (const GException& exception) {
      // An error ends the work on this profile only; the loop continues with the next index.
      Line(Described("GQXMTExpandedHotfolder::AutoRestoreColourSpaces Error: ", exception, true));
      all = false;
    }
  }
  return all;
}

bool GQXMTExpandedHotfolder::CopyAndRenameFileToTargetFolder(const GPathName& source, GPathName& target) {
  // Cleared first and set only after the copy succeeded, so an empty target goes with a false
  // result.
  target.Clear();
  try {
    const GPathName& folder = GetResourceTargetFolder();
    GString name;
    // A name stored for this source path wins; a missing or empty one falls back to the file's own
    // name.
    if (!mResourceNames.Lookup(source, name) || name.IsEmpty()) name = source.GetLeafName();
    if (!IsExistingFolder(folder)) GCreateFolder(folder);
    // Changes name in place, so it must run before the path of the copy is built.
    GQXCFileManageSupport::MakeUniqueFileName(folder, name);
    const GPathName copy(folder, name);
    GCopyFile(source, copy, false);
    target = copy;
    return true;
  } catch (const GException& exception) {
    Line(Described("GQXMTExpandedHotfolder::CopyAndRenameFileToTargetFolder: Error moving file to target folder. ",
                   exception, false));
    return false;
  }
}

// --- Apply -----------------------------------------------------------------------------------------

bool GQXMTExpandedHotfolder::Apply() {
  // The later steps run even if a folder could not be created; the result reports on the folders
  // alone.
  const bool created = CreateFolders();
  RestoreReportLayout();
  ExpandResources();
  return created;
}

bool GQXMTExpandedHotfolder::CreateFolders() {
  // The new base must be set before the loop, because relative folder paths are joined to it
  // there.
  if (mRemapBaseFolder && !mNewBaseFolder.IsEmpty()) SetBaseFolderPath(mNewBaseFolder);
  bool all = true;
  for (int type = 0; type < kFolderTypeCount; ++type) {
    if (type == kNoFolderType) continue;
    const GPathName path = GetFolderPath(type);
    try {
      if (IsFolderPathRelative(type) && !path.IsEmpty() && path.IsRelative())
        GQXCDataExtended::SetFolderPath(type, GPathName(GetBaseFolderPath(), path.GetInternalString()));
      // Read again, because path still holds the value from before it was made absolute.
      const GPathName folder = GetFolderPath(type);
      if (mCreateFlags[type] && !folder.IsEmpty() && folder.IsAbsolute() && !IsExistingFolder(folder))
        GCreateFolder(folder);
    } catch (const GException& exception) {
      // The failure is logged and remembered, and the remaining folder types still get their turn.
      GString line("Failed to create folder");
      line += GetFolderPath(type).GetNativePath();
      line += GString(" :");
      line += Described("", exception, true);
      Line(line);
      all = false;
    }
  }
  return all;
}

void GQXMTExpandedHotfolder::RestoreReportLayout() {
  GPathName layout = GetPdfReportLayoutPath();
  // An absolute path is reduced to its last folder and file name so that it can be looked up under
  // the local template folders: "/old/Default/Invoice.prefs" becomes "Default/Invoice.prefs". When
  // the parent has no name of its own, the file name stands alone.
  if (layout.IsAbsolute()) {
    const GPathName parent = layout.GetParent();
    GString relative = parent.GetLeafName();
    if (!relative.IsEmpty()) relative += GString("/");
    relative += layout.GetLeafName();
    layout = GPathName(relative);
  }
  const GPathName candidates[] = {InSpecialFolder(11, "Report Templates"),
                                  GPathName(InSpecialFolder(33, "Report Templates"), GString("Custom"))};
  if (!layout.IsEmpty() && GQXCFileManageSupport::IsContainedRelativePath(layout)) {
    // The first folder that holds the file wins, so the order of the candidates matters.
    for (const GPathName& folder : candidates) {
      if (folder.IsEmpty()) continue;
      const GPathName file(folder, layout.GetInternalString());
      if (GSafeFileExists(file)) {
        SetPdfReportLayoutPath(file);
        return;
      }
    }
  }
  // Reached when the layout is empty, not contained, or found in neither folder. The fallback is
  // set without testing that its file exists.
  GPathName fallback = InSpecialFolder(26, nullptr);
  if (fallback.IsEmpty())
    fallback = GPathName(InSpecialFolder(11, "Report Templates"), GString("Default/ServerReportDefault.prefs"));
  SetPdfReportLayoutPath(fallback);
}

void GQXMTExpandedHotfolder::ExpandResources() {
  const GPathName& target = GetResourceTargetFolder();
  // Reuses an identical file already in the target folder and copies only when there is none. A
  // second reference to the same content therefore finds the first copy instead of making another.
  auto expand = [&](const GPathName& path, GPathName& result) {
    if (!IsInsideImport(path)) return false;
    const GPathName file = InImport(path);
    if (FindIn(file, target, false, result)) return true;
    return CopyAndRenameFileToTargetFolder(file, result);
  };
  const GPathName profile = GetPdfProfile();
  GPathName expanded;
  if (!profile.IsEmpty() && profile.IsRelative() && expand(profile, expanded)) SetPdfProfile(expanded);
  GTable<GPathName> lists;
  for (const GPathName& list : GetActionLists()) {
    GPathName result;
    // If the expansion fails, the original path is kept, so the list does not lose an entry.
    lists.Append(!list.IsEmpty() && list.IsRelative() && expand(list, result) ? result : list);
  }
  SetActionLists(lists);
  for (int index = 0; index < Settings::kProfileCount; ++index) {
    const GPathName path = GetColorManagementSettings().GetProfileByIndex(index, false);
    if (path.IsEmpty() || path.IsAbsolute() || !IsInsideImport(path)) continue;
    try {
      GPathName result;
      // Colour profiles are compared as ICC profiles, not through the profile library's search. If
      // no match is found and the copy fails too, the relative path stays in the definition.
      if (!FindIdenticalIcc(InImport(path), target, result) && !CopyAndRenameFileToTargetFolder(InImport(path), result))
        continue;
      int32_t dataType = 0;
      int kind = 0;
      IndexToKind(index, dataType, kind);
      GQXMTSetProfileOfKind(*this, dataType, kind, result);
    } catch (const GException& exception) {
      Line(Described("GQXMTExpandedHotfolder: Expanding Colour Space ", exception, false));
    }
  }
}
