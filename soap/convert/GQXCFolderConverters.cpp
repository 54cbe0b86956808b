/*
 * Copies folder records between their gSOAP structs and the program's own classes, with one pair
 * of functions per record. Text, paths and path lists go through the shared value converters and
 * flags are assigned directly, while the cleaner's paths are driven by a table of member pointers
 * that both directions walk. Nothing is kept between calls, and no function returns a result that
 * would tell of a failed conversion.
 */
#include "soap/convert/GQXCFolderConverters.h"

#include "GQXCSoapH.h"
#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "common/hotfolder/FileUpdateData.h"
#include "common/hotfolder/GQXCCleanHotFolderData.h"
#include "common/hotfolder/GQXCHotFolderStatus.h"
#include "common/hotfolder/JobFolderData.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCEnumMappers.h"
#include "soap/frame/GQXCSoapText.h"

using namespace GQXCSoap;

namespace {

// The nine paths in wire order.
using CleanPath = std::pair<std::string GQXCgSoapCleanHotFolderData::*, GPathName GQXCCleanHotFolderData::*>;

// Relies on a path having the same member name in both structs: mNonPdfFileRelative, for one,
// yields the pointers to that member in each.
#define QX_CLEAN_PATH(name) CleanPath(&GQXCgSoapCleanHotFolderData::name, &GQXCCleanHotFolderData::name)

// One entry serves both directions; a path without an entry would compile and simply keep its old
// value in the target.
const CleanPath kCleanPaths[] = {
    QX_CLEAN_PATH(mReportFolderParent),       QX_CLEAN_PATH(mPdfReportFileRelative),
    QX_CLEAN_PATH(mXmlReportFileRelative),    QX_CLEAN_PATH(mNonPdfFolderParent),
    QX_CLEAN_PATH(mNonPdfFileRelative),       QX_CLEAN_PATH(mOriginalPdfFolderParent),
    QX_CLEAN_PATH(mOriginalPdfFileRelative),  QX_CLEAN_PATH(mProcessedPdfFolderParent),
    QX_CLEAN_PATH(mProcessedPdfFileRelative),
};
#undef QX_CLEAN_PATH

}  // namespace

void SoapToHotFolderStatus(const GQXCgSoapHotFolderStatus& source, GQXCHotFolderStatus& target) {
  GTable<GPathName> paths;
  SoapToPathList(source.mHotFolders, paths);
  target.SetHotFolders(paths);
  target.SetHotFolderID(SoapStringToGString(source.mID));
  target.SetEnabled(source.mIsEnabled);
}

void HotFolderStatusToSoap(const GQXCHotFolderStatus& source, GQXCgSoapHotFolderStatus& target) {
  PathListToSoap(source.GetHotFolders(), target.mHotFolders);
  GStringToSoapString(source.GetHotFolderID(), target.mID);
  target.mIsEnabled = source.IsEnabled();
}

void SoapToCleanHotFolderData(const GQXCgSoapCleanHotFolderData& source, GQXCCleanHotFolderData& target) {
  // The first pointer selects the wire string and the second its counterpart in the cleaner's
  // record.
  for (const CleanPath& path : kCleanPaths) target.*path.second = SoapStringToPathName(source.*path.first);
}

void CleanHotFolderDataToSoap(const GQXCCleanHotFolderData& source, GQXCgSoapCleanHotFolderData& target) {
  for (const CleanPath& path : kCleanPaths) PathNameToSoapString(source.*path.second, target.*path.first);
}

void SoapToJobFolderData(const GQXCgSoapJobFolderData& source, JobFolderData& target) {
  target.mUID = SoapStringToGString(source.mUID);
  target.mPath = SoapStringToPathName(source.mPath);
  target.mActive = source.mActive;
  // Shares its mapper with the vouched PDF settings, so changing the range accepted there changes
  // this field too.
  target.mSubFolderHandling = SoapToEnumVouchedPDFSettings(static_cast<int>(source.mSubFolderHandling));
  target.mCanProcess = source.mCanProcess;
  target.mPreferOSCalls = source.mPreferOSCalls;
  target.mRemoveEmptySubFolders = source.mRemoveEmptySubFolders;
}

void JobFolderDataToSoap(const JobFolderData& source, GQXCgSoapJobFolderData& target) {
  GStringToSoapString(source.mUID, target.mUID);
  PathNameToSoapString(source.mPath, target.mPath);
  target.mActive = source.mActive;
  // Passing the mapper again before the cast keeps a number such as 3 in the record from going out
  // as an enum value with no name.
  target.mSubFolderHandling =
      static_cast<GQXCNamingConventions_SubFolderHandling>(SoapToEnumVouchedPDFSettings(source.mSubFolderHandling));
  target.mCanProcess = source.mCanProcess;
  target.mPreferOSCalls = source.mPreferOSCalls;
  target.mRemoveEmptySubFolders = source.mRemoveEmptySubFolders;
}

void SoapToFileUpdateData(const GQXCgSoapFileUpdates& source, FileUpdateData& target) {
  // This UID is a byte buffer, unlike the text UID of a job folder; giving its length explicitly
  // means a zero byte inside it does not end it.
  target.mUID = GBuffer(source.mUID.data(), static_cast<int>(source.mUID.size()));
  SoapToPathList(source.mNewFiles, target.mNewFiles);
  SoapToPathList(source.mDeletedFiles, target.mDeletedFiles);
}

void FileUpdateDataToSoap(const FileUpdateData& source, GQXCgSoapFileUpdates& target) {
  target.mUID = GQXCSoapText::FromBuffer(source.mUID);
  PathListToSoap(source.mNewFiles, target.mNewFiles);
  PathListToSoap(source.mDeletedFiles, target.mDeletedFiles);
}
