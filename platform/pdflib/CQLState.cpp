/*
 * Keeps the library's one process-wide state object and the parts of it that are not templates.
 * Exported functions reach it through Call, which looks for a forced result, takes mMutex and then
 * runs its body on the tables and settings kept here; a code of 2000 or more ends in SetLastError.
 * NewHandle gives out the numbers that Find looks up, and mCurrent picks the configuration that
 * CurrentConfiguration and ReportLayout work from. Forced results have their own mutex and an
 * atomic flag, so a call pays one flag read while no test uses them.
 */
#include "platform/pdflib/CQLState.h"

#include "platform/pdflib/CQLReportLayout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace cql {
namespace {

// Every function a test may force, so that a typing error in a test is caught.
const char* const kFunctions[] = {"CQL_Initialize",
                                  "CQL_Finalize",
                                  "CQL_CollectGarbage",
                                  "CQL_CreateConfiguration",
                                  "CQL_CloseConfiguration",
                                  "CQL_SetAsCurrentConfiguration",
                                  "CQL_SetLongToSetting",
                                  "CQL_SetBoolToSetting",
                                  "CQL_SetStringToSetting",
                                  "CQL_SetFilePathToSetting",
                                  "CQL_FontAddDefaultSystemFontFolders",
                                  "CQL_FontRemoveDefaultSystemFolders",
                                  "CQL_FontRemoveAllCustomFolders",
                                  "CQL_ConfigureColorManagement",
                                  "CQL_CheckConfiguration",
                                  "CQL_CreatePdfHandle",
                                  "CQL_DeletePdfHandle",
                                  "CQL_CreateSingleLineReport",
                                  "CQL_Process",
                                  "CQL_GetReportStatsForReport",
                                  "CQL_SavePdf",
                                  "CQL_CheckPdf",
                                  "CQL_SaveReport",
                                  "CQL_ExportXMLReport",
                                  "CQL_DeleteReportHandle",
                                  "CQL_ResetReportLinksForReport",
                                  "CQL_GetPageCount",
                                  "CQL_GetDocumentInfo",
                                  "CQL_Vigilo_GetNumSessions",
                                  "CQL_Vigilo_GetSessionInfo",
                                  "CQL_RegisterProgressCallback",
                                  "CQL_RemoveProgressCallback",
                                  "CQL_GetLastErrorDescription",
                                  "CQL_GetLibraryInfo",
                                  "CQL_GetReportTemplateInfo",
                                  "CQL_GetLanguageCount",
                                  "CQL_GetSupportedLanguages",
                                  "CQL_ConvertOldCorvaneDB",
                                  "CQL_GetConvertedMutatorFromOldCorvaneDB"};

}  // namespace

// An unlisted code gives a general sentence from 2000 up and an empty text below it.
// CQL_CreateSingleLineReport tests for that empty text to print the bare number instead, so low
// codes must not get a text here.
const char* DescribeResult(CQL_Result code) {
  switch (code) {
    case CQL_ERR_NOT_INITIALISED:
      return "The library is not initialised.";
    case CQL_ERR_ALREADY_INITIALISED:
      return "The library is initialised already.";
    case CQL_ERR_TOO_MANY_HANDLES:
      return "Too many documents or configurations are open.";
    case CQL_ERR_BUSY:
      return "The library is processing a document.";
    case CQL_ERR_INVALID_ARGUMENT:
      return "The input argument is not valid.";
    case CQL_ERR_BLOCK_SIZE:
      return "The size of a parameter block is wrong.";
    case CQL_ERR_BUFFER_TOO_SMALL:
      return "An output buffer is too small.";
    case CQL_ERR_INVALID_HANDLE:
      return "The handle is not valid.";
    case CQL_ERR_UNKNOWN_SETTING:
      return "The setting is not known.";
    case CQL_ERR_ENCODING:
      return "A text is not valid in its encoding.";
    case CQL_ERR_ENUM_VALUE:
      return "The enum value is not correct.";
    case CQL_ERR_USER_ABORT:
      return "The user aborted the operation.";
    case CQL_ERR_FILE_TYPE:
      return "File type is not supported.";
    case CQL_ERR_FILE_NOT_FOUND:
      return "The file does not exist.";
    case CQL_ERR_FILE_READ:
      return "The file cannot be read.";
    case CQL_ERR_DAMAGED:
      return "The PDF document is damaged and cannot be repaired.";
    case CQL_ERR_FILE_WRITE:
      return "The file cannot be written.";
    case CQL_ERR_NOT_PDF:
      return "Document is not a PDF document.";
    case CQL_ERR_IS_ACTION_LIST:
      return "The file is an action list, not a PDF document.";
    case CQL_ERR_IS_PROFILE:
      return "The file is a PDF profile, not a PDF document.";
    case CQL_ERR_ENCRYPTED:
      return "Encrypted files are not supported.";
    case CQL_ERR_REPORT:
      return "Could not create a report.";
    case CQL_ERR_NO_SESSIONS:
      return "The document does not contain Vouched PDF information.";
    case CQL_ERR_RULES_NOT_FOUND:
      return "The PDF profile or action list does not exist.";
    case CQL_ERR_PROFILE_INVALID:
      return "The PDF profile is not valid.";
    case CQL_ERR_ACTIONS_INVALID:
      return "The action list is not valid.";
    case CQL_ERR_RULES_VERSION:
      return "The PDF profile or action list has an unknown version.";
    case CQL_ERR_OUT_OF_MEMORY:
      return "Memory is getting low.";
    case CQL_ERR_INTERNAL:
      return "Error in Library.";
    case CQL_ERR_INTERNAL_STATE:
      return "The library's state is damaged.";
    case CQL_ERR_NOT_IMPLEMENTED:
      return "Call not implemented.";
    default:
      return code >= 2000 ? "The call failed." : "";
  }
}

CQLState& CQLState::Instance() {
  // Never destroyed: a caller may still finalise from a static destructor.
  static CQLState* library = new CQLState();
  return *library;
}

// The tables, settings and callback go, but mNextHandle, mLastError, the forced results, the
// delays and mOpenLog stay. Because the counter runs on, old handle numbers are not given to new
// objects at once, and the last error can still be read after a finalise.
void CQLState::Reset() {
  mInitialised = false;
  mTempFolder.clear();
  mResourceFolder.clear();
  mDefaultTemplate.clear();
  mNetworkKitFolder.clear();
  mApplicationName.clear();
  mProductVersion.clear();
  mFileVersion.clear();
  mCompanyName.clear();
  mDefaultFontFolders = false;
  mReports.clear();
  mDocuments.clear();
  mConfigurations.clear();
  mCurrent = 0;
  mProgress = CQLProgressSettings();
  mEmptyConfiguration = CQLConfiguration();
  mFreedMemory = true;
}

// Skips 0, which Find refuses as an argument, and numbers still in a table, which matters once the
// counter has wrapped. A configuration, a document and a report made first and in turn get 1, 2
// and 3.
CQL_Handle CQLState::NewHandle() {
  // One counter for all kinds, so that a handle of one kind is never taken for another.
  for (;;) {
    const CQL_Handle h = mNextHandle++;
    if (h != 0 && !mConfigurations.count(h) && !mDocuments.count(h) && !mReports.count(h)) return h;
  }
}

// mCurrent is 0 when no configuration was chosen or the chosen one was closed; 0 is in no table,
// so the lookup ends at mEmptyConfiguration. A reference into the table is good only until that
// configuration is closed.
CQLConfiguration& CQLState::CurrentConfiguration() {
  const auto it = mConfigurations.find(mCurrent);
  return it == mConfigurations.end() ? mEmptyConfiguration : *it->second;
}

// A layout that fails to load is reported, not replaced by the next choice: a bad file in the
// configuration gives false even when the default template is valid. With neither path set, the
// default-constructed layout is used.
bool CQLState::ReportLayout(CQLReportLayout& layout, std::string& error) {
  const std::string& chosen = CurrentConfiguration().mReportLayout;
  if (!chosen.empty()) return CQLReportLayout::Load(chosen, layout, error);
  if (!mDefaultTemplate.empty()) return CQLReportLayout::Load(mDefaultTemplate, layout, error);
  layout = CQLReportLayout();
  return true;
}

// Runs after Call's exception barrier, so it must not throw itself; when storing the text runs out
// of memory, the description is left empty rather than stale.
void CQLState::SetLastError(CQL_Result code, const std::string& text) noexcept {
  try {
    mLastError = text.empty() ? DescribeResult(code) : text;
  } catch (...) {
    mLastError.clear();
  }
}

bool CQLState::TakeForced(const char* function, CQL_Result& code) {
  std::lock_guard<std::mutex> lock(mForcedMutex);
  const auto it = mForced.find(function);
  if (it == mForced.end()) return false;
  code = it->second.first;
  // A count of 0 stays in the map for later calls too. With 2, the first call leaves 1 and the
  // second reaches 0 and removes the entry, so the third runs normally.
  if (it->second.second > 0 && --it->second.second == 0) mForced.erase(it);
  // Updated while mForcedMutex is held, so the flag follows the map. Relaxed order is enough
  // because the map itself is read only under that mutex.
  mAnyForced.store(!mForced.empty(), std::memory_order_relaxed);
  return true;
}

// A null function drops every forced result, and code 0 drops the one for that function. An
// unknown name or a negative count is refused before the map changes, also when the code is 0.
CQL_Result CQLState::SetForced(const char* function, int32_t code, int32_t times) {
  std::lock_guard<std::mutex> lock(mForcedMutex);
  if (function == nullptr) {
    mForced.clear();
  } else {
    bool known = false;
    for (const char* name : kFunctions) known |= std::strcmp(name, function) == 0;
    if (!known || times < 0) return CQL_ERR_INVALID_ARGUMENT;
    if (code == 0)
      mForced.erase(function);
    else
      mForced[function] = {code, times};
  }
  mAnyForced.store(!mForced.empty(), std::memory_order_relaxed);
  return CQL_OK;
}

// Runs at each initialise. A variable that is not set leaves the earlier value in place, since
// Reset does not touch these members.
void CQLState::ReadForcedFromEnvironment() {
  if (const char* delay = std::getenv("QX_PDFLIB_PAGE_DELAY_MS")) mPageDelayMilliseconds = std::max(0, std::atoi(delay));
  if (const char* delay = std::getenv("QX_PDFLIB_SILENT_DELAY_MS"))
    mSilentDelayMilliseconds = std::max(0, std::atoi(delay));
  if (const char* log = std::getenv("QX_PDFLIB_OPEN_LOG")) mOpenLog = log;
  const char* value = std::getenv("QX_PDFLIB_FORCED_RESULTS");
  if (value == nullptr) return;
  std::stringstream in(value);
  std::string entry;
  // An entry looks like CQL_SavePdf=2500*2: the name, the code, then the number of calls it holds
  // for. Without the star the count is 0, which forces the result until it is cleared. An entry
  // with no equals sign is skipped, and one that SetForced refuses changes nothing.
  while (std::getline(in, entry, ';')) {
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = entry.substr(0, eq);
    const std::string rest = entry.substr(eq + 1);
    const size_t star = rest.find('*');
    const int32_t code = std::atoi(rest.substr(0, star).c_str());
    const int32_t times = star == std::string::npos ? 0 : std::atoi(rest.substr(star + 1).c_str());
    SetForced(name.c_str(), code, times);
  }
}

void CQLState::LogOpen(const std::string& path) const {
  if (mOpenLog.empty()) return;
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the leaf name.
  const std::string line = path.substr(path.rfind('/') + 1) + "\n";
  // One short write in append mode: the lines of processors that open at the same time never mix.
  const int fd = ::open(mOpenLog.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A log that cannot be opened or written is passed over without a word to the caller, so the
  // document's own open goes on.
  if (fd < 0) return;
  const ssize_t written = ::write(fd, line.data(), line.size());
  (void)written;
  ::close(fd);
}

}  // namespace cql
