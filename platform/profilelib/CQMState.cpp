/*
 * Keeps the library's single state object, its handle table and the test hooks. Call runs Enter
 * first, which counts the call and may answer with a forced code before the main lock and the
 * initialisation check. The hook maps have their own mutex, so setting or counting does not wait
 * for a running call.
 */
#include "platform/profilelib/CQMState.h"

#include <cstring>

namespace cqm {
namespace {

// The functions the test hooks know.
const char* const kFunctions[] = {
    "CQM_Initialize",
    "CQM_Finalize",
    "CQM_SetLongToSetting",
    "CQM_SetFilePathToSetting",
    "CQM_AddFolder",
    "CQM_ConfigureColorManagement",
    "CQM_CreateMutatorHandle",
    "CQM_DeleteMutatorHandle",
    "CQM_GetMutatorInfo",
    "CQM_FindIdenticalMutatorInFolder",
    "CQM_ShowMutatorManagerDialog",
    "CQM_HideMutatorManagerDialog",
    "CQM_GetMutatorManagerDialogInfo",
    "CQM_ShowMutatorChooserDialog",
    "CQM_DoIdleTime",
};

bool IsKnown(const char* function) {
  for (const char* name : kFunctions)
    if (std::strcmp(name, function) == 0) return true;
  return false;
}

}  // namespace

CQMState& CQMState::Instance() {
  static CQMState state;
  return state;
}

// Leaves mNextHandle and the hook maps alone: numbering goes on, so a handle from before the reset
// is not soon given to another file, and forced codes and counts outlast it.
void CQMState::Reset() {
  mInitialised = false;
  mApplicationHandle = nullptr;
  mResourceFolder.clear();
  mCompanyFolder.clear();
  mPreferencesFile.clear();
  mApplication.clear();
  mLanguage = "enUS";
  mListMode = CQM_LIST_ALL;
  mListedKinds.clear();
  mLocalProfileFolder.clear();
  mLocalActionFolder.clear();
  mMaxHandles = kDefaultMaxHandles;
  mFolders.clear();
  mImages = CQMColorSettings();
  mOtherObjects = CQMColorSettings();
  mMutators.clear();
}

CQM_Handle CQMState::NewHandle() {
  // Handles are not reused soon after they were freed, so that a stale handle finds nothing.
  while (mNextHandle == 0 || mMutators.count(mNextHandle)) ++mNextHandle;
  return mNextHandle++;
}

// 0 gives 2201, an unknown number 2204. The map keeps ownership, so the pointer is good only until
// its entry is erased or Reset runs.
CQMMutator* CQMState::FindMutator(CQM_Handle handle, CQM_Result& result) {
  if (handle == 0) {
    result = CQM_ERR_INVALID_ARGUMENT;
    return nullptr;
  }
  const auto it = mMutators.find(handle);
  if (it == mMutators.end()) {
    result = CQM_ERR_INVALID_HANDLE;
    return nullptr;
  }
  result = CQM_OK;
  return it->second.get();
}

bool CQMState::Enter(const char* function, CQM_Result& forced) noexcept {
  try {
    std::lock_guard<std::mutex> lock(mHookMutex);
    ++mCalls[function];
    const auto it = mForced.find(function);
    if (it == mForced.end()) return false;
    forced = it->second.first;
    // With times 2 the first call leaves 1 and the second reaches 0 and erases the entry, so the
    // third does its work. An entry set with 0 skips the countdown and stays until cleared.
    if (it->second.second > 0 && --it->second.second == 0) mForced.erase(it);
    return true;
  } catch (...) {
    return false;  // counting is a test aid; the call itself goes on
  }
}

CQM_Result CQMState::SetForced(const char* function, int32_t code, int32_t times) {
  std::lock_guard<std::mutex> lock(mHookMutex);
  if (function == nullptr) {
    mForced.clear();
    mCalls.clear();
    return CQM_OK;
  }
  if (!IsKnown(function) || times < 0) return CQM_ERR_INVALID_ARGUMENT;
  if (code == CQM_OK)
    mForced.erase(function);
  else
    mForced[function] = {code, times};
  return CQM_OK;
}

// A known function not called since the last clearing has no entry and gives 0, which keeps it
// apart from the -1 of an unknown name.
int32_t CQMState::CallCount(const char* function) {
  if (function == nullptr || !IsKnown(function)) return -1;
  std::lock_guard<std::mutex> lock(mHookMutex);
  const auto it = mCalls.find(function);
  return it == mCalls.end() ? 0 : it->second;
}

}  // namespace cqm
