// The exported CQM_ functions: each checks its blocks and handles, then does its work on the
// library's state under the entry guard, which keeps every exception inside.
#include "platform/profilelib/CQMLibrary.h"

#include "platform/pdflib/CQLFileSystem.h"
#include "platform/profilelib/CQMBlocks.h"
#include "platform/profilelib/CQMFolderSearch.h"
#include "platform/profilelib/CQMLibraryTest.h"
#include "platform/profilelib/CQMRuleText.h"
#include "platform/profilelib/CQMState.h"

#include <cstdlib>
#include <set>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

using cql::IsFile;
using cql::IsFolder;
using cqm::CheckBlock;
using cqm::CQMState;

namespace {

CQMState& Lib() { return CQMState::Instance(); }

// The path without links and dots, to tell which folder holds a file; the path itself when it
// cannot be resolved.
std::string Resolved(const std::string& path) {
  if (path.empty()) return path;
  // With a null buffer realpath allocates the result, which has to be freed here.
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string result = resolved;
  std::free(resolved);
  return result;
}

// True for a path strictly inside folder, at whatever depth. The character after the prefix must
// be a slash: "/a/b/x" is below "/a/b", but "/a/bc" is not. An empty folder, such as an action
// list folder that was not given, holds nothing.
bool Below(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
  return folder.back() == '/' || path[folder.size()] == '/';
}

bool IsFolderKind(int32_t kind) {
  return kind == CQM_FOLDER_EXAMPLES || kind == CQM_FOLDER_COMPANY || kind == CQM_FOLDER_SHARED ||
         kind == CQM_FOLDER_LOCAL;
}

bool IsSupportedLanguage(const std::string& code) { return code == "enUS" || code == "deDE" || code == "frFR"; }

// Fills paths in the order gray, rgb, cmyk, lab. A named file that does not exist is no error; it
// sets missing, which is not cleared here, so one flag can gather the outcome of several calls.
CQM_Result ReadProfileSet(const CQM_ProfileSet* set, std::string (&paths)[4], bool& missing) {
  if (const CQM_Result r = CheckBlock(set)) return r;
  const CQM_PathIn* blocks[] = {set->gray, set->rgb, set->cmyk, set->lab};
  for (int i = 0; i < 4; ++i) {
    if (const CQM_Result r = cqm::ReadOptionalPath(blocks[i], paths[i])) return r;
    if (!paths[i].empty() && !IsFile(paths[i])) missing = true;
  }
  return CQM_OK;
}

// What a file's information says of it beyond its rules.
void DescribeFile(cqm::CQMMutator& mutator) {
  // Taken once, when the handle is created, and after the text was read, since it needs mPath. A
  // later change of the file's permissions does not show in the handle's information.
  mutator.resolved = Resolved(mutator.text.mPath);
  mutator.writable = access(mutator.text.mPath.c_str(), W_OK) == 0;
}

// Expects a resolved path. The folders are compared in resolved form too, so a file reached
// through a link is still recognised.
bool InReadOnlyFolder(const cqm::CQMState& lib, const std::string& file) {
  for (const cqm::CQMFolder& folder : lib.mFolders)
    if (folder.mode == CQM_MODE_READ_ONLY && (Below(file, folder.resolved) || Below(file, folder.resolvedActions)))
      return true;
  return false;
}

bool IsExample(const cqm::CQMState& lib, const std::string& file) {
  if (!lib.mResourceFolder.empty()) {
    // The state keeps this folder as the caller gave it, so it has to be resolved before it is
    // compared with a resolved file path.
    const std::string resources = Resolved(lib.mResourceFolder);
    if (Below(file, resources + "/PDF Profiles") || Below(file, resources + "/Action Lists")) return true;
  }
  for (const cqm::CQMFolder& folder : lib.mFolders)
    if (folder.kind == CQM_FOLDER_EXAMPLES && (Below(file, folder.resolved) || Below(file, folder.resolvedActions)))
      return true;
  return false;
}

// The keywords of the rules, each once, in the order of the file.
std::string Summary(const cql::CQLRuleFile& rules) {
  std::vector<std::string> ids;
  for (const cql::CheckRule& check : rules.checks) ids.push_back(check.id);
  for (const cql::ActionRule& action : rules.actions) ids.push_back(action.id);
  std::string summary;
  std::set<std::string> seen;
  for (const std::string& id : ids) {
    // insert tells through second whether the keyword is new, so the ids a, b, a give "a, b".
    if (!seen.insert(id).second) continue;
    if (!summary.empty()) summary += ", ";
    summary += id;
  }
  return summary;
}

}  // namespace

extern "C" {

/* ---- Initialisation ------------------------------------------------------------------------- */

CQM_Result CQM_Initialize(const CQM_InitParams* params) {
  // The one exported function that calls the guard without kNeedsInit, as it has to work before
  // the library is initialised. It refuses a second initialisation itself.
  return Lib().Call("CQM_Initialize", 0, [&]() -> CQM_Result {
    CQMState& lib = Lib();
    if (const CQM_Result r = CheckBlock(params)) return r;
    if (lib.mInitialised) return CQM_ERR_ALREADY_INITIALISED;
    // Everything is read into locals first. A bad block therefore returns before Reset and leaves
    // the state as it was.
    std::string resources, company, preferences, language, application;
    if (const CQM_InitFolders* folders = params->folders) {
      if (const CQM_Result r = CheckBlock(folders)) return r;
      // Both folders are checked like the others, so a relative path in them is an error, but
      // their values are not kept.
      std::string reserved;
      if (const CQM_Result r = cqm::ReadOptionalPath(folders->resourceFolder, resources)) return r;
      if (const CQM_Result r = cqm::ReadOptionalPath(folders->folder2, reserved)) return r;
      if (const CQM_Result r = cqm::ReadOptionalPath(folders->folder3, reserved)) return r;
      if (const CQM_Result r = cqm::ReadOptionalPath(folders->companyFolder, company)) return r;
      if (const CQM_Result r = cqm::ReadOptionalPath(folders->preferencesFile, preferences)) return r;
    }
    if (const CQM_Result r = cqm::ReadOptionalText(params->language, language)) return r;
    if (const CQM_Result r = cqm::ReadOptionalText(params->application, application)) return r;
    lib.Reset();
    CQM_Result result = CQM_OK;
    if (!language.empty() && !IsSupportedLanguage(language)) {
      // An unsupported language does not stop the initialisation. It is dropped, the language set
      // by Reset stays in force, and the caller gets the warning.
      result = CQM_WARN_LANGUAGE;
      language.clear();
    }
    lib.mApplicationHandle = params->applicationHandle;
    // A resource or company folder that does not exist is treated as not given, without a warning.
    // The preferences file is stored without a look at whether it exists.
    lib.mResourceFolder = IsFolder(resources) ? resources : std::string();
    lib.mCompanyFolder = IsFolder(company) ? company : std::string();
    lib.mPreferencesFile = preferences;
    if (!language.empty()) lib.mLanguage = language;
    lib.mApplication = application;
    lib.mInitialised = true;
    return result;
  });
}

CQM_Result CQM_Finalize(void) {
  return Lib().Call("CQM_Finalize", CQMState::kNeedsInit, [&]() -> CQM_Result {
    // The same Reset that CQM_Initialize runs before it fills the state.
    Lib().Reset();
    return CQM_OK;
  });
}

/* ---- Settings ---------------------------------------------------------------------------------- */

CQM_Result CQM_SetLongToSetting(int32_t setting, int32_t value) {
  return Lib().Call("CQM_SetLongToSetting", CQMState::kNeedsInit, [&]() -> CQM_Result {
    CQMState& lib = Lib();
    switch (setting) {
      case CQM_SETTING_LIST_MODE:
        if (value < CQM_LIST_ALL || value > CQM_LIST_ACTION_LISTS_BY_FOLDER) return CQM_ERR_ENUM_VALUE;
        lib.mListMode = value;
        return CQM_OK;
      case CQM_SETTING_LIST_FOLDERS:
        if (!IsFolderKind(value)) return CQM_ERR_ENUM_VALUE;
        // A kind can be listed once a folder of that kind has been added, so CQM_AddFolder has to
        // come first. Kinds add up over several calls; none is taken out here.
        for (const cqm::CQMFolder& folder : lib.mFolders) {
          if (folder.kind == value) {
            lib.mListedKinds.insert(value);
            return CQM_OK;
          }
        }
        return CQM_ERR_FOLDER_NOT_FOUND;
      case CQM_SETTING_MAX_HANDLES:
        if (value < 1 || value > CQMState::kMaxHandlesLimit) return CQM_ERR_ENUM_VALUE;
        // A limit below the number of open handles closes none of them. It is looked at when the
        // next handle is created.
        lib.mMaxHandles = value;
        return CQM_OK;
      default:
        return CQM_ERR_UNKNOWN_SETTING;
    }
  });
}

CQM_Result CQM_SetFilePathToSetting(int32_t setting, const CQM_PathIn* path) {
  return Lib().Call("CQM_SetFilePathToSetting", CQMState::kNeedsInit, [&]() -> CQM_Result {
    if (setting != CQM_SETTING_LOCAL_PROFILE_FOLDER && setting != CQM_SETTING_LOCAL_ACTION_FOLDER)
      return CQM_ERR_UNKNOWN_SETTING;
    std::string folder;
    if (const CQM_Result r = cqm::ReadPath(path, folder)) return r;
    // ReadPath has already refused a missing, empty or relative path; the folder must also exist
    // at this moment.
    if (!IsFolder(folder)) return CQM_ERR_FOLDER_NOT_FOUND;
    (setting == CQM_SETTING_LOCAL_PROFILE_FOLDER ? Lib().mLocalProfileFolder : Lib().mLocalActionFolder) = folder;
    return CQM_OK;
  });
}

/* ---- Folders ----------------------------------------------------------------------------------- */

CQM_Result CQM_AddFolder(const CQM_FolderParams* params) {
  return Lib().Call("CQM_AddFolder", CQMState::kNeedsInit, [&]() -> CQM_Result {
    if (const CQM_Result r = CheckBlock(params)) return r;
    cqm::CQMFolder folder;
    if (const CQM_Result r = cqm::ReadPath(params->folder, folder.folder)) return r;
    if (const CQM_Result r = cqm::ReadOptionalPath(params->actionListFolder, folder.actionListFolder)) return r;
    if (!IsFolderKind(params->kind)) return CQM_ERR_ENUM_VALUE;
    if (params->mode != CQM_MODE_READ_ONLY && params->mode != CQM_MODE_READ_WRITE) return CQM_ERR_ENUM_VALUE;
    if (!IsFolder(folder.folder)) return CQM_ERR_FOLDER_NOT_FOUND;
    if (!folder.actionListFolder.empty() && !IsFolder(folder.actionListFolder)) return CQM_ERR_FOLDER_NOT_FOUND;
    folder.kind = params->kind;
    folder.mode = params->mode;
    // The resolved forms serve comparison, here and when a file's lock and example marks are
    // worked out.
    folder.resolved = Resolved(folder.folder);
    folder.resolvedActions = Resolved(folder.actionListFolder);
    // Adding a known folder again succeeds and changes nothing, also when it is spelt another way
    // or reached through a link. The mode is not part of the comparison, so the one given first
    // stays.
    for (const cqm::CQMFolder& known : Lib().mFolders)
      if (known.kind == folder.kind && known.resolved == folder.resolved &&
          known.resolvedActions == folder.resolvedActions)
        return CQM_OK;
    Lib().mFolders.push_back(std::move(folder));
    return CQM_OK;
  });
}

/* ---- Colour management ------------------------------------------------------------------------- */

CQM_Result CQM_ConfigureColorManagement(const CQM_ColorManagement* settings) {
  return Lib().Call("CQM_ConfigureColorManagement", CQMState::kNeedsInit, [&]() -> CQM_Result {
    if (const CQM_Result r = CheckBlock(settings)) return r;
    if (settings->objectKind < CQM_CM_IMAGES || settings->objectKind > CQM_CM_ALL_OBJECTS) return CQM_ERR_ENUM_VALUE;
    // Built completely before it is stored, so an error in one of the profile sets leaves the
    // earlier settings untouched.
    cqm::CQMColorSettings next;
    next.enabled = settings->enabled != 0;
    bool missing = false;
    // When switched off, neither the intent nor the profile sets are looked at, so their blocks
    // may be absent, and the stored settings are otherwise the defaults.
    if (next.enabled) {
      if (settings->renderingIntent < 5410001 || settings->renderingIntent > 5410005) return CQM_ERR_ENUM_VALUE;
      next.renderingIntent = settings->renderingIntent;
      next.sameAsSource = settings->sameAsSource != 0;
      if (const CQM_Result r = ReadProfileSet(settings->source, next.source, missing)) return r;
      // The target block is not read in this case and may be missing; the source paths serve for
      // both sides.
      if (next.sameAsSource) {
        for (int i = 0; i < 4; ++i) next.target[i] = next.source[i];
      } else if (const CQM_Result r = ReadProfileSet(settings->target, next.target, missing)) {
        return r;
      }
    }
    // The two conditions share out the kinds: images change mImages, other objects change
    // mOtherObjects, and the kind for all objects passes both tests and changes both.
    if (settings->objectKind != CQM_CM_OTHER_OBJECTS) Lib().mImages = next;
    if (settings->objectKind != CQM_CM_IMAGES) Lib().mOtherObjects = next;
    // A missing profile file is reported after the settings have been stored, so the warning does
    // not mean that they were refused.
    return missing ? CQM_WARN_COLOR_PROFILE : CQM_OK;
  });
}

/* ---- Profiles and action lists ----------------------------------------------------------------- */

CQM_Result CQM_CreateMutatorHandle(CQM_MutatorParams* params) {
  return Lib().Call("CQM_CreateMutatorHandle", CQMState::kNeedsInit, [&]() -> CQM_Result {
    CQMState& lib = Lib();
    if (const CQM_Result r = CheckBlock(params)) return r;
    // Cleared early, so that after a later failure the caller does not hold an old value that
    // looks like a valid handle.
    params->handle = 0;
    std::string path, error;
    if (const CQM_Result r = cqm::ReadPath(params->file, path)) return r;
    // Checked before the file is read. With a limit of 1 and one handle open, the next request
    // ends here.
    if (static_cast<int32_t>(lib.mMutators.size()) >= lib.mMaxHandles) return CQM_ERR_TOO_MANY_HANDLES;
    auto mutator = std::make_unique<cqm::CQMMutator>();
    if (const CQM_Result r = cqm::CQMRuleText::Read(AT_FDCWD, path, path, true, true, mutator->text, error)) return r;
    // Needs the path that Read has just stored in the text.
    DescribeFile(*mutator);
    // The handle is drawn once nothing can be refused any more; until then the unique_ptr frees
    // the unfinished entry on each early return.
    const CQM_Handle handle = lib.NewHandle();
    lib.mMutators[handle] = std::move(mutator);
    params->handle = handle;
    return CQM_OK;
  });
}

CQM_Result CQM_DeleteMutatorHandle(CQM_Handle* handle) {
  return Lib().Call("CQM_DeleteMutatorHandle", CQMState::kNeedsInit, [&]() -> CQM_Result {
    if (handle == nullptr) return CQM_ERR_INVALID_ARGUMENT;
    CQM_Result result;
    if (Lib().FindMutator(*handle, result) == nullptr) return result;
    // Destroys the entry with its rules, so pointers from FindMutator for this handle are invalid
    // from here on. The caller's handle is then set to 0.
    Lib().mMutators.erase(*handle);
    *handle = 0;
    return CQM_OK;
  });
}

CQM_Result CQM_GetMutatorInfo(CQM_MutatorInfoParams* params) {
  return Lib().Call("CQM_GetMutatorInfo", CQMState::kNeedsInit, [&]() -> CQM_Result {
    CQMState& lib = Lib();
    if (const CQM_Result r = CheckBlock(params)) return r;
    CQM_Result result;
    // FindMutator has to set result on success as well, since the codes of the texts are merged
    // into it below.
    const cqm::CQMMutator* mutator = lib.FindMutator(params->handle, result);
    if (mutator == nullptr) return result;
    CQM_MutatorInfo* info = params->info;
    if (const CQM_Result r = CheckBlock(info)) return r;
    if (!cqm::IsLibraryEncoding(info->encoding)) return CQM_ERR_ENCODING;
    const cql::CQLRuleFile& rules = *mutator->text.mRules;
    const bool profile = rules.kind == cql::CQLRuleFile::Kind::Profile;
    // The last place is filled once the summary exists. The array holds pointers, so summary has
    // to live until the loop is done.
    const std::string* texts[] = {&rules.name, &rules.description, &rules.author, nullptr};
    const std::string summary = Summary(rules);
    texts[3] = &summary;
    CQM_StringOut* blocks[] = {info->name, info->description, info->author, info->summary};
    for (int i = 0; i < 4; ++i) {
      // The loop does not stop at an error: the other texts are still written and their lengths
      // returned. The first code is kept, but one of 2000 or more replaces a lower one from an
      // earlier text.
      const CQM_Result r = cqm::WriteText(blocks[i], *texts[i], info->encoding);
      result = cqm::MergeResult(result, r);
    }
    // An error ends the call before the fields below are written. A warning lets them be filled
    // and is returned at the end.
    if (result >= 2000) return result;
    if (const CQM_Result r = cqm::WriteDate(info->modified, mutator->text.mModified)) return r;
    info->kind = profile ? CQM_KIND_PROFILE : CQM_KIND_ACTION_LIST;
    info->ruleCount = static_cast<int32_t>(profile ? rules.checks.size() : rules.actions.size());
    // Locked for either of two reasons: the file could not be written to when the handle was
    // created, or it lies in a folder added as read-only. The folders are looked up anew on each
    // call, so adding one can change the answer for an open handle.
    info->locked = !mutator->writable || InReadOnlyFolder(lib, mutator->resolved) ? 1 : 0;
    info->example = IsExample(lib, mutator->resolved) ? 1 : 0;
    // Profiles just check, and an action list without actions has nothing to apply.
    info->changesDocuments = !profile && !rules.actions.empty() ? 1 : 0;
    return result;
  });
}

CQM_Result CQM_FindIdenticalMutatorInFolder(CQM_FindIdenticalParams* params) {
  return Lib().Call("CQM_FindIdenticalMutatorInFolder", CQMState::kNeedsInit, [&]() -> CQM_Result {
    if (const CQM_Result r = CheckBlock(params)) return r;
    // Tested here because WriteText accepts a null block and skips it, which would lose the result
    // without an error.
    if (params->path == nullptr) return CQM_ERR_INVALID_ARGUMENT;
    if (params->compare != CQM_COMPARE_BYTES && params->compare != CQM_COMPARE_RULES) return CQM_ERR_ENUM_VALUE;
    if (!cqm::IsLibraryEncoding(params->encoding)) return CQM_ERR_ENCODING;
    std::string folder, error, found;
    if (const CQM_Result r = cqm::ReadPath(params->folder, folder)) return r;
    cqm::CQMRuleText read;
    // Points either to read, filled from a file, or to the text of an open handle, which spares
    // reading that file again. Both have to last until the search has finished.
    const cqm::CQMRuleText* original = &read;
    // A given file takes precedence; the handle is not looked at then, even if it is invalid.
    if (params->file != nullptr) {
      std::string path;
      if (const CQM_Result r = cqm::ReadPath(params->file, path)) return r;
      if (const CQM_Result r = cqm::CQMRuleText::Read(AT_FDCWD, path, path, true, false, read, error)) return r;
    } else {
      CQM_Result result;
      const cqm::CQMMutator* mutator = Lib().FindMutator(params->handle, result);
      if (mutator == nullptr) return result;
      original = &mutator->text;
    }
    if (const CQM_Result r = cqm::CQMFolderSearch::FindIdentical(*original, folder, params->subFolders != 0,
                                                                 params->compare, found, error))
      return r;
    // No match is a success with an empty path, so the caller tells the two outcomes apart by the
    // text and not by the code.
    return cqm::WriteText(params->path, found, params->encoding);
  });
}

/* ---- Dialogs and idle time --------------------------------------------------------------------- */
// The dialogs draw with the window system; until the library reaches it they are not available.

CQM_Result CQM_ShowMutatorManagerDialog(const CQM_ManagerDialogParams* params) {
  return Lib().Call("CQM_ShowMutatorManagerDialog", CQMState::kNeedsInit, [&]() -> CQM_Result {
    // The parameters are checked all the same, so a wrong block or mode gets its own error instead
    // of the general answer.
    if (const CQM_Result r = CheckBlock(params)) return r;
    if (params->mode != CQM_DIALOG_MODAL && params->mode != CQM_DIALOG_MODELESS) return CQM_ERR_ENUM_VALUE;
    return CQM_ERR_NOT_AVAILABLE;
  });
}

CQM_Result CQM_HideMutatorManagerDialog(void) {
  return Lib().Call("CQM_HideMutatorManagerDialog", CQMState::kNeedsInit,
                    [&]() -> CQM_Result { return CQM_ERR_NOT_AVAILABLE; });
}

CQM_Result CQM_GetMutatorManagerDialogInfo(CQM_ManagerDialogInfo* params) {
  // Written ahead of the guard, so that a caller reads "not shown" even when the library is not
  // initialised. The size is tested first, because a block of another size may not have these
  // fields where they are expected.
  if (params != nullptr && params->size == static_cast<int32_t>(sizeof(CQM_ManagerDialogInfo))) {
    params->shown = 0;
    params->modeless = 0;
  }
  return Lib().Call("CQM_GetMutatorManagerDialogInfo", CQMState::kNeedsInit, [&]() -> CQM_Result {
    if (const CQM_Result r = CheckBlock(params)) return r;
    return CQM_ERR_NOT_AVAILABLE;
  });
}

CQM_Result CQM_ShowMutatorChooserDialog(CQM_ChooserDialogParams* params) {
  return Lib().Call("CQM_ShowMutatorChooserDialog", CQMState::kNeedsInit, [&]() -> CQM_Result {
    if (const CQM_Result r = CheckBlock(params)) return r;
    return CQM_ERR_NOT_AVAILABLE;
  });
}

CQM_Result CQM_DoIdleTime(void) {
  return Lib().Call("CQM_DoIdleTime", CQMState::kNeedsInit, [&]() -> CQM_Result { return CQM_ERR_NOT_AVAILABLE; });
}

/* ---- Test hooks -------------------------------------------------------------------------------- */

CQM_Result CQM_Test_SetForcedResult(const char* function, int32_t code, int32_t times) {
  // The hooks do not go through Call, so they need their own catch to keep exceptions from
  // crossing the C boundary. They also work before CQM_Initialize.
  try {
    return Lib().SetForced(function, code, times);
  } catch (...) {
    return CQM_ERR_INTERNAL;
  }
}

int32_t CQM_Test_GetCallCount(const char* function) {
  try {
    return Lib().CallCount(function);
  } catch (...) {
    // A count cannot be negative, so -1 is distinct from a function that was not called.
    return -1;
  }
}

}  // extern "C"
