#include "processing/names/GQXLPVariableMgr.h"

#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "common/job/GQXCJobInfo.h"
#include "common/message/GQXCDataString.h"
#include "common/message/GQXCMessageIds.h"
#include "common/settings/GQXCNamingConventions.h"
#include "processing/messenger/GQXLPMessenger.h"

namespace {

// Enough for any folder a person fills by hand; past it the name is used as it stands.
constexpr int kMaxUniqueTries = 100000;

GString Concat(GString a, const GString& b) {
  a += b;
  return a;
}

// The sub-folder below the input folder with its folder names joined top-down by "_".
GString SubfolderText(const GPathName& baseInputLocation) {
  GString text = baseInputLocation.GetInternalString();
  while (!text.IsEmpty() && text.UnitAt(0) == u'/') text.EraseChars(0, 1);
  while (!text.IsEmpty() && text.UnitAt(text.UnitLength() - 1) == u'/') text.EraseChars(text.UnitLength() - 1, 1);
  text.ReplaceChar(0, u'/', u'_');
  return text;
}

void LogBadSubFolderHandling(int32_t handling) {
  GQXLPMessenger* messenger = GetLPMessenger();
  if (messenger == nullptr) return;
  GQXCDataString message(kQXCMsgIllegalValue);
  message.AddString(GString("GQXLPVariableMgr::GetResolvedPathName"));
  message.AddString(GString("inJobInfo.GetNamingConventions().GetSubFolderHandling()"));
  message.AddInt32(handling);
  messenger->LogEvent(message);
}

}  // namespace

GQXLPVariableMgr::GQXLPVariableMgr(const GString& processorID)
    : GQXCVariableMgr(true, kGroupValues, kAllVariables), mProcessorID(processorID), mJobID(0), mUniqueIDUsed(false) {}

GQXLPVariableMgr::~GQXLPVariableMgr() = default;

int32_t GQXLPVariableMgr::DocumentStatusOfFolderType(int32_t folderType) {
  if ((folderType >= 0 && folderType <= 2) || (folderType >= 9 && folderType <= 14) ||
      (folderType >= 18 && folderType <= 20))
    return kStatusOK;
  if (folderType >= 15 && folderType <= 17) return kStatusNonPDF;
  return kStatusNOK;
}

void GQXLPVariableMgr::GetResolvedPathName(const GQXCJobInfo& job, const GDateTime& namingDate, int32_t folderType,
                                           int32_t namingKind, GPathName& outFolder, GString& outFileName) {
  const GPathName& file = job.GetFileToProcess();
  mNamingDate = namingDate;
  mUserName = job.GetUserInfoName();
  mUserCompany = job.GetUserInfoCompany();
  mDocumentName = file.GetBaseName();
  mJobID = job.GetJobID();
  SetHotFolderName(job.GetHotFolderName());
  SetDocumentStatus(DocumentStatusOfFolderType(folderType));
  SetSubfolderName(SubfolderText(job.GetBaseInputLocation()));

  mUniqueIDUsed = false;
  outFolder = GPathName();
  outFileName.Clear();

  const GString extension = file.GetExtension();
  const GString& convention = job.GetNamingConventions().GetNamingConvention(namingKind);
  GString expanded;
  if (convention.IsEmpty() || !Substitute(convention, expanded) || expanded.IsEmpty()) {
    mUniqueIDUsed = false;
    if (namingKind == GQXCNamingConventions::kReportPDF)
      outFileName = Concat(mDocumentName, GString("_Rep.pdf"));
    else if (namingKind == GQXCNamingConventions::kReportXML)
      outFileName = Concat(mDocumentName, GString("_Rep.xml"));
    else
      outFileName = file.GetLeafName();
    expanded.Clear();
  } else {
    GString suffix;
    if (namingKind == GQXCNamingConventions::kReportPDF)
      suffix = GString(".pdf");
    else if (namingKind == GQXCNamingConventions::kReportXML)
      suffix = GString(".xml");
    else if (!extension.IsEmpty())
      suffix = Concat(GString("."), extension);
    outFileName = Concat(expanded, suffix);
  }

  outFolder = job.GetFolderPath(folderType);
  const int32_t handling = job.GetNamingConventions().GetSubFolderHandling();
  if (handling == GQXCNamingConventions::kKeepFolderStructure) {
    if (!job.GetBaseInputLocation().IsEmpty()) outFolder.Append(job.GetBaseInputLocation());
  } else if (handling != GQXCNamingConventions::kNoSubFolders &&
             handling != GQXCNamingConventions::kFlattenFolderStructure) {
    LogBadSubFolderHandling(handling);
  }

  if (mUniqueIDUsed) MakeNameFree(outFolder, outFileName);
}

void GQXLPVariableMgr::MakeNameFree(const GPathName& folder, GString& fileName) const {
  if (!GSafeFileExists(GPathName(folder, fileName))) return;
  const GPathName resolved(folder, fileName);
  const GString base = resolved.GetBaseName();
  const GString ending = resolved.GetExtension().IsEmpty() ? GString() : Concat(GString("."), resolved.GetExtension());
  for (int i = 0; i < kMaxUniqueTries; ++i) {
    GString candidate = Concat(base, GString("_"));
    candidate += mProcessorID;
    candidate += GString(i);
    candidate += ending;
    if (!GSafeFileExists(GPathName(folder, candidate))) {
      fileName = candidate;
      return;
    }
  }
}

void GQXLPVariableMgr::GetNow(GDateTime& now) { now = mNamingDate; }

void GQXLPVariableMgr::GetUserName(GString& out) { out = mUserName; }

void GQXLPVariableMgr::GetUserCompany(GString& out) { out = mUserCompany; }

void GQXLPVariableMgr::GetCurrentDocumentName(GString& out) { out = mDocumentName; }

void GQXLPVariableMgr::GetUniqueID(GString& out) {
  mUniqueIDUsed = true;
  out = GString(static_cast<int>(mJobID));
}
