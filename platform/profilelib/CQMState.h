// The profile library's process-wide state behind the C interface: initialisation, settings,
// folders, colour settings, handles and the test hooks.
#pragma once

#include "platform/profilelib/CQMLibrary.h"
#include "platform/profilelib/CQMRuleText.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace cqm {

struct CQMFolder {
  int32_t kind = 0;
  int32_t mode = 0;
  std::string folder, actionListFolder;   // as given
  std::string resolved, resolvedActions;  // without links, to tell which folder holds a file
};

struct CQMColorSettings {
  bool enabled = false;
  int32_t renderingIntent = 0;
  std::string source[4], target[4];  // gray, RGB, CMYK, Lab
  bool sameAsSource = false;
};

struct CQMMutator {
  CQMRuleText text;
  std::string resolved;  // the file's path without links
  bool writable = false;
};

class CQMState {
 public:
  static constexpr int32_t kDefaultMaxHandles = 32;
  static constexpr int32_t kMaxHandlesLimit = 1000;

  static CQMState& Instance();

  // Flag of an entry: it needs an initialised library.
  static constexpr int kNeedsInit = 1;

  // The entry guard of every CQM_ function: the call count, the forced result, if any, the lock,
  // the initialisation check and the barrier that turns every exception into a code. body is
  // called as body() and returns a code.
  template <class Body>
  CQM_Result Call(const char* function, int flags, Body&& body) noexcept;

  // Clears everything a Finalize clears.
  void Reset();
  CQM_Handle NewHandle();
  CQMMutator* FindMutator(CQM_Handle handle, CQM_Result& result);

  // Test hooks.
  CQM_Result SetForced(const char* function, int32_t code, int32_t times);
  int32_t CallCount(const char* function);

  bool mInitialised = false;
  void* mApplicationHandle = nullptr;
  std::string mResourceFolder, mCompanyFolder, mPreferencesFile, mApplication;
  std::string mLanguage = "enUS";
  int32_t mListMode = CQM_LIST_ALL;
  std::set<int32_t> mListedKinds;
  std::string mLocalProfileFolder, mLocalActionFolder;
  int32_t mMaxHandles = kDefaultMaxHandles;
  std::vector<CQMFolder> mFolders;
  CQMColorSettings mImages, mOtherObjects;
  std::map<CQM_Handle, std::unique_ptr<CQMMutator>> mMutators;

 private:
  bool Enter(const char* function, CQM_Result& forced) noexcept;

  std::recursive_mutex mMutex;
  CQM_Handle mNextHandle = 1;

  std::mutex mHookMutex;
  std::map<std::string, std::pair<CQM_Result, int32_t>> mForced;  // code, calls left (0: all)
  std::map<std::string, int32_t> mCalls;
};

template <class Body>
CQM_Result CQMState::Call(const char* function, int flags, Body&& body) noexcept {
  CQM_Result forced = CQM_OK;
  if (Enter(function, forced)) return forced;
  try {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if ((flags & kNeedsInit) && !mInitialised) return CQM_ERR_NOT_INITIALISED;
    return body();
  } catch (const std::bad_alloc&) {
    return CQM_ERR_OUT_OF_MEMORY;
  } catch (...) {
    return CQM_ERR_INTERNAL;
  }
}

}  // namespace cqm
