// The library's process-wide state behind the C interface: initialisation, handles, the current
// configuration, the progress callback, the last error and the test hooks.
#pragma once

#include "platform/pdflib/CQLConfiguration.h"
#include "platform/pdflib/CQLDocument.h"
#include "platform/pdflib/CQLPreflight.h"
#include "platform/pdflib/CQLReport.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace cql {

struct CQLReportLayout;

class CQLState {
 public:
  static constexpr int32_t kMaxDocuments = 256;
  static constexpr int32_t kMaxConfigurations = 256;

  static CQLState& Instance();

  // Flags of an entry: it needs an initialised library; it may run from inside the progress
  // callback (it reads and changes nothing that processing is using).
  static constexpr int kNeedsInit = 1;
  static constexpr int kWhileProcessing = 2;

  // Marks processing under way, so that a progress callback cannot close, change or free
  // what the processing uses.
  class ProcessingScope {
   public:
    explicit ProcessingScope(CQLState& state) : mState(state) { mState.mProcessing = true; }
    ~ProcessingScope() { mState.mProcessing = false; }
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;

   private:
    CQLState& mState;
  };

  // The entry guard of every CQL_ function: the forced result, if any; the lock; the
  // initialisation check; and the barrier that turns every exception into a code. body is
  // called as body(std::string& error) and returns a code; the error text of a code of 2000 or
  // more becomes the last error description.
  template <class Body>
  CQL_Result Call(const char* function, int flags, Body&& body);

  // Clears everything a Finalize clears.
  void Reset();
  CQL_Handle NewHandle();

  template <class T>
  T* Find(std::map<CQL_Handle, std::unique_ptr<T>>& table, const CQL_Handle* address, CQL_Result& result) {
    if (address == nullptr || *address == 0) {
      result = CQL_ERR_INVALID_ARGUMENT;
      return nullptr;
    }
    const auto it = table.find(*address);
    if (it == table.end()) {
      result = CQL_ERR_INVALID_HANDLE;
      return nullptr;
    }
    return it->second.get();
  }

  // The configuration that processing and saving use: the current one, else an empty one.
  CQLConfiguration& CurrentConfiguration();
  // The layout a report is written with; false with a description (3402) when the
  // configuration's layout, or the default template given at initialisation, is not valid.
  bool ReportLayout(CQLReportLayout& layout, std::string& error);

  const std::string& LastError() const { return mLastError; }

  // Test hooks.
  CQL_Result SetForced(const char* function, int32_t code, int32_t times);
  void ReadForcedFromEnvironment();
  // QX_PDFLIB_PAGE_DELAY_MS: processing waits this long after each page, so that a test can act
  // while a job is in the middle of a document.
  int mPageDelayMilliseconds = 0;
  // QX_PDFLIB_SILENT_DELAY_MS: processing waits this long before its first page without calling
  // the progress callback, as a library caught in a loop that never reports does.
  int mSilentDelayMilliseconds = 0;
  // QX_PDFLIB_OPEN_LOG: every document the library is asked to open appends its file's leaf name
  // and a line end to this file, also when the open fails, so that a test counts the runs of each
  // file over every processor of a server.
  std::string mOpenLog;
  void LogOpen(const std::string& path) const;

  bool mInitialised = false;
  std::string mTempFolder, mResourceFolder, mDefaultTemplate, mNetworkKitFolder;
  std::string mApplicationName, mProductVersion, mFileVersion, mCompanyName;
  bool mDefaultFontFolders = false;
  std::map<CQL_Handle, std::unique_ptr<CQLConfiguration>> mConfigurations;
  std::map<CQL_Handle, std::unique_ptr<CQLDocument>> mDocuments;
  std::map<CQL_Handle, std::unique_ptr<CQLReport>> mReports;
  CQL_Handle mCurrent = 0;
  CQLProgressSettings mProgress;
  bool mFreedMemory = false;  // something large was released since the last garbage collection
  bool mProcessing = false;

 private:
  bool TakeForced(const char* function, CQL_Result& code);
  void SetLastError(CQL_Result code, const std::string& text) noexcept;

  std::recursive_mutex mMutex;
  CQL_Handle mNextHandle = 1;
  CQLConfiguration mEmptyConfiguration;
  std::string mLastError;

  std::atomic<bool> mAnyForced{false};
  std::mutex mForcedMutex;
  std::map<std::string, std::pair<CQL_Result, int32_t>> mForced;  // code, calls left (0: all)
};

// A short description of a code, for when a call has no more specific one.
const char* DescribeResult(CQL_Result code);

template <class Body>
CQL_Result CQLState::Call(const char* function, int flags, Body&& body) {
  if (mAnyForced.load(std::memory_order_relaxed)) {
    CQL_Result forced;
    if (TakeForced(function, forced)) {
      std::lock_guard<std::recursive_mutex> lock(mMutex);
      SetLastError(forced, std::string(function) + " was told to fail for a test.");
      return forced;
    }
  }
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  std::string error;
  CQL_Result result;
  try {
    if ((flags & kNeedsInit) && !mInitialised) {
      result = CQL_ERR_NOT_INITIALISED;
    } else if (mProcessing && !(flags & kWhileProcessing)) {
      result = CQL_ERR_BUSY;
    } else {
      result = body(error);
    }
  } catch (const std::bad_alloc&) {
    result = CQL_ERR_OUT_OF_MEMORY;
    error.clear();
  } catch (const std::exception& e) {
    result = CQL_ERR_INTERNAL;
    try {
      error = std::string(function) + ": " + e.what();
    } catch (...) {
      error.clear();
    }
  } catch (...) {
    result = CQL_ERR_INTERNAL;
    error.clear();
  }
  if (result >= 2000) SetLastError(result, error);
  return result;
}

}  // namespace cql
