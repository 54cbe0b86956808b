#include "soap/convert/GQXCCallerPaths.h"

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCCleanHotFolderData.h"
#include "common/hotfolder/GQXCDataBasic.h"
#include "common/hotfolder/GQXCHotFolderStatus.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCJobStatusInfo.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "common/settings/GQXCSetting.h"
#include "soap/frame/GQXCCallerAccess.h"

namespace {

std::string Bytes(const GPathName& path) {
  const GBuffer bytes = path.GetLongNativePath().ToUTF8();
  return std::string(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool CheckFolderOf(const GPathName& path, int rights, std::string& outPath, std::string& outWhy) {
  if (path.IsEmpty()) return true;
  const std::string folder = FolderOf(Bytes(path));
  if (GQXCCallerMayUse(folder, rights, outWhy)) return true;
  outPath = folder;
  return false;
}

// Whether a path not named in full stays in the folder it is resolved in: its first component
// (a folder variable such as "%CorvaneResourceFolder%", or a name) is taken as that folder and no
// ".." may climb above it once "." and ".." are resolved.
bool StaysInItsFolder(const std::string& path) {
  long depth = 0;
  bool first = true;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (first && part.size() > 1 && part.front() == '%' && part.back() == '%') {
      depth = 0;  // the variable's folder is the one the path must stay in
    } else {
      ++depth;
    }
    first = false;
  }
  return true;
}

// An empty path is not used; a path not named in full is a name the server resolves in folders
// of its own (after a leading folder variable is replaced), so only full paths are the caller's to
// answer for, and a name may not climb out of the folder it is resolved in.
bool Check(const GPathName& path, int rights, bool onlyFull, std::string& outPath, std::string& outWhy) {
  if (path.IsEmpty()) return true;
  const std::string bytes = Bytes(path);
  if (onlyFull && (bytes.empty() || bytes[0] != '/')) {
    if (!GQXCCallerIsRestricted() || StaysInItsFolder(bytes)) return true;
    outWhy = "the path climbs out of the folder it is resolved in with \"..\"";
    outPath = bytes;
    return false;
  }
  if (GQXCCallerMayUse(bytes, rights, outWhy)) return true;
  outPath = bytes;
  return false;
}

}  // namespace

bool GQXCCallerMayUseProcessFolders(const GQXCDataBasic& data, std::string& outPath, std::string& outWhy) {
  outPath.clear();
  outWhy.clear();
  for (int32_t folder = GQXCDataBasic::kSuccessOutput; folder <= GQXCDataBasic::kNonCritFailureOriginal; ++folder) {
    if (folder == 15) continue;  // no folder has this number
    if (!Check(data.GetFolderPath(folder), kGQXCWrite | kGQXCSearch | kGQXCMayBeMissing, false, outPath, outWhy))
      return false;
  }
  if (!Check(data.GetPdfProfile(), kGQXCRead, true, outPath, outWhy)) return false;
  if (!Check(data.GetPdfReportLayoutPath(), kGQXCRead, true, outPath, outWhy)) return false;
  for (const GPathName& list : data.GetActionLists())
    if (!Check(list, kGQXCRead, true, outPath, outWhy)) return false;
  for (const GPathName& fonts : data.GetFontFolderPaths())
    if (!Check(fonts, kGQXCRead | kGQXCSearch, true, outPath, outWhy)) return false;
  return GQXCCallerMayReadColorProfiles(data.GetColorManagementSettings(), nullptr, outPath, outWhy);
}

bool GQXCCallerMayReadColorProfiles(const GQXCColorManagementSettings& settings,
                                    const GQXCColorManagementSettings* kept, std::string& outPath,
                                    std::string& outWhy) {
  for (int index = 0; index < GQXCColorManagementSettings::kProfileCount; ++index) {
    const GPathName& profile = settings.GetProfileByIndex(index, false);
    if (kept != nullptr && profile == kept->GetProfileByIndex(index, false)) continue;
    if (!Check(profile, kGQXCRead, true, outPath, outWhy)) return false;
  }
  return true;
}

bool GQXCCallerMayTakeFile(const GPathName& file, std::string& outPath, std::string& outWhy) {
  if (file.IsEmpty()) return true;
  if (!Check(file, kGQXCRead, false, outPath, outWhy)) return false;
  // The file leaves its folder: the caller must be able to take it out itself.
  return CheckFolderOf(file, kGQXCRead | kGQXCWrite | kGQXCSearch | kGQXCTake, outPath, outWhy);
}

bool GQXCCallerMayUseJob(const GQXCJobInfo& job, std::string& outPath, std::string& outWhy) {
  outPath.clear();
  outWhy.clear();
  if (!GQXCCallerMayTakeFile(job.GetFileToProcess(), outPath, outWhy)) return false;
  // The link location is the dropped link itself, which is moved away with its job.
  if (!CheckFolderOf(job.GetLinkLocation(), kGQXCRead | kGQXCWrite | kGQXCSearch | kGQXCTake, outPath, outWhy))
    return false;
  if (!Check(job.GetBaseInputLocation(), kGQXCRead | kGQXCSearch, false, outPath, outWhy)) return false;
  return GQXCCallerMayUseProcessFolders(job.GetProcessData(), outPath, outWhy);
}

namespace {

constexpr int kClean = kGQXCRead | kGQXCWrite | kGQXCSearch | kGQXCTake | kGQXCMayBeMissing;

// A folder and a file path below it: the folder of the joined path must be the caller's to clean
// too, so a relative part cannot lead elsewhere.
bool CheckCleanPair(const GPathName& parent, const GPathName& relative, std::string& outPath, std::string& outWhy) {
  if (!Check(parent, kClean, false, outPath, outWhy)) return false;
  if (parent.IsEmpty() || relative.IsEmpty()) return true;
  const std::string joined = Bytes(parent) + "/" + Bytes(relative);
  const std::string folder = FolderOf(joined);
  if (GQXCCallerMayUse(folder, kClean, outWhy)) return true;
  outPath = joined;
  return false;
}

}  // namespace

bool GQXCCallerMayCleanFolders(const GQXCHotFolderStatus& status, std::string& outPath, std::string& outWhy) {
  outPath.clear();
  outWhy.clear();
  for (const GPathName& folder : status.GetHotFolders())
    if (!Check(folder, kClean, false, outPath, outWhy)) return false;
  return true;
}

bool GQXCCallerMayCleanData(const GQXCCleanHotFolderData& data, std::string& outPath, std::string& outWhy) {
  outPath.clear();
  outWhy.clear();
  return CheckCleanPair(data.mReportFolderParent, data.mPdfReportFileRelative, outPath, outWhy) &&
         CheckCleanPair(data.mReportFolderParent, data.mXmlReportFileRelative, outPath, outWhy) &&
         CheckCleanPair(data.mNonPdfFolderParent, data.mNonPdfFileRelative, outPath, outWhy) &&
         CheckCleanPair(data.mOriginalPdfFolderParent, data.mOriginalPdfFileRelative, outPath, outWhy) &&
         CheckCleanPair(data.mProcessedPdfFolderParent, data.mProcessedPdfFileRelative, outPath, outWhy);
}

bool GQXCCallerMayUseJobStatus(const GQXCJobStatusInfo& info, std::string& outPath, std::string& outWhy) {
  outPath.clear();
  outWhy.clear();
  for (const GPathName* file : {&info.mOriginal, &info.mResult, &info.mResultTemp, &info.mReportPDF,
                                &info.mReportPDFTemp, &info.mReportXML}) {
    if (!Check(*file, kGQXCRead, false, outPath, outWhy)) return false;
    if (!CheckFolderOf(*file, kClean, outPath, outWhy)) return false;
  }
  for (const GPathName* folder : {&info.mOriginalParent, &info.mResultParent, &info.mReportParent})
    if (!Check(*folder, kGQXCWrite | kGQXCSearch | kGQXCMayBeMissing, false, outPath, outWhy)) return false;
  return true;
}

bool GQXCCallerMayUseSetting(const GQXCSetting& setting, std::string& outPath, std::string& outWhy) {
  outPath.clear();
  outWhy.clear();
  if (setting.mSetting != GQXCSetting::kTempFolder) return true;
  return Check(setting.mPathName, kGQXCWrite | kGQXCSearch | kGQXCMayBeMissing, false, outPath, outWhy);
}
