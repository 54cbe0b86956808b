#include "processing/names/GQXLPVariableMgr.h"

#include <string>

#include "base/file/GFileSystem.h"
#include "base/file/GFolderBelow.h"
#include "base/path/GPathName.h"
#include "base/string/GUTF8String.h"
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

// The longest file name the file systems take, in bytes of its UTF-8 form.
constexpr int kMaxNameBytes = 255;
constexpr int32_t kMsgNameShortened = 40700047;

GString FromUtf8(const std::string& text) { return GString::FromUTF8(text.c_str(), static_cast<int>(text.size())); }

int Utf8Bytes(const GString& text) { return static_cast<int>(GUTF8String(text).size()); }

// The first bytes of the text, at most limit of them, never ending inside a character.
std::string CutUtf8(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

constexpr int32_t kMsgCreateFolderFailed = 40700023;

// A kept sub-folder that is a link (or a file) in the outcome folder: nothing is written through
// it, the files go to the outcome folder itself, as when the sub-folder cannot be made.
void LogRefusedLink(const GPathName& link, const GPathName& instead) {
  GQXLPMessenger* messenger = GetLPMessenger();
  if (messenger == nullptr) return;
  GQXCDataString message(kMsgCreateFolderFailed);
  message.AddPathName(link);
  GString reason("it is a symbolic link or not a folder, which is never followed; the files go to ");
  reason += instead.GetInternalString();
  reason += GString(" instead");
  message.AddString(reason);
  messenger->LogEvent(message);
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
  const GString stem = mDocumentStem.IsEmpty() ? file.GetBaseName() : mDocumentStem;
  const GString& addition = mDocumentStem.IsEmpty() ? GString() : mStemAddition;
  mJobID = job.GetJobID();
  SetHotFolderName(job.GetHotFolderName());
  SetDocumentStatus(DocumentStatusOfFolderType(folderType));
  SetSubfolderName(SubfolderText(job.GetBaseInputLocation()));

  mUniqueIDUsed = false;
  outFolder = GPathName();
  outFileName.Clear();

  const GString extension = file.GetExtension();
  const GString dotExtension = extension.IsEmpty() ? GString() : Concat(GString("."), extension);
  const GString& convention = job.GetNamingConventions().GetNamingConvention(namingKind);
  // The name for a document name; a name too long for the file system is made again from a
  // shorter document name, so that what the convention adds around it (the outcome's suffixes,
  // the extension) stays.
  auto build = [&](const GString& documentName) {
    mDocumentName = documentName;
    mUniqueIDUsed = false;
    GString expanded;
    if (convention.IsEmpty() || !Substitute(convention, expanded) || expanded.IsEmpty()) {
      mUniqueIDUsed = false;
      if (namingKind == GQXCNamingConventions::kReportPDF) return Concat(mDocumentName, GString("_Rep.pdf"));
      if (namingKind == GQXCNamingConventions::kReportXML) return Concat(mDocumentName, GString("_Rep.xml"));
      if (mDocumentStem.IsEmpty() && documentName == file.GetBaseName()) return file.GetLeafName();
      return Concat(mDocumentName, dotExtension);
    }
    GString suffix;
    if (namingKind == GQXCNamingConventions::kReportPDF)
      suffix = GString(".pdf");
    else if (namingKind == GQXCNamingConventions::kReportXML)
      suffix = GString(".xml");
    else
      suffix = dotExtension;
    return Concat(expanded, suffix);
  };
  outFileName = build(Concat(stem, addition));
  const GString asExpanded = outFileName;
  int excess = Utf8Bytes(outFileName) - kMaxNameBytes;
  if (excess > 0) {
    std::string document = GUTF8String(stem);
    while (excess > 0 && !document.empty()) {
      const std::string shorter = CutUtf8(document, document.size() > static_cast<size_t>(excess)
                                                        ? document.size() - static_cast<size_t>(excess)
                                                        : 0);
      const GString rebuilt = build(Concat(FromUtf8(shorter), addition));
      const int now = Utf8Bytes(rebuilt) - kMaxNameBytes;
      // A convention without the document name does not get shorter this way.
      if (now >= excess) break;
      document = shorter;
      outFileName = rebuilt;
      excess = now;
    }
    if (excess > 0) {
      // Cut at the end of the name, before its extension.
      const GString nameExtension = GPathName(outFileName).GetExtension();
      const GString ending = nameExtension.IsEmpty() ? GString() : Concat(GString("."), nameExtension);
      const int keep = Utf8Bytes(outFileName) - Utf8Bytes(ending);
      outFileName = FitName(FromUtf8(GUTF8String(outFileName).substr(0, static_cast<size_t>(keep))), ending);
    }
  }
  mDocumentName = Concat(stem, addition);

  outFolder = job.GetFolderPath(folderType);
  const int32_t handling = job.GetNamingConventions().GetSubFolderHandling();
  if (handling == GQXCNamingConventions::kKeepFolderStructure) {
    const GPathName& below = job.GetBaseInputLocation();
    if (!below.IsEmpty() && !outFolder.IsEmpty()) {
      // Only what is there is looked at; missing folders are made when a file is written.
      const GFolderBelow kept(outFolder, below, false);
      if (kept.StoppedAtLink()) {
        if (!mQuiet) LogRefusedLink(kept.StoppedAt(), outFolder);
      } else {
        outFolder.Append(below);
      }
    }
  } else if (handling != GQXCNamingConventions::kNoSubFolders &&
             handling != GQXCNamingConventions::kFlattenFolderStructure) {
    LogBadSubFolderHandling(handling);
  }

  if (!(outFileName == asExpanded)) LogShortened(asExpanded, outFileName);
  if (mUniqueIDUsed) MakeNameFree(outFolder, outFileName);
}

void GQXLPVariableMgr::MakeNameFree(const GPathName& folder, GString& fileName) const {
  if (!GSafeFileExists(GPathName(folder, fileName))) return;
  const GPathName resolved(folder, fileName);
  const GString base = resolved.GetBaseName();
  const GString ending = resolved.GetExtension().IsEmpty() ? GString() : Concat(GString("."), resolved.GetExtension());
  for (int i = 0; i < kMaxUniqueTries; ++i) {
    GString added = GString("_");
    added += mProcessorID;
    added += GString(i);
    // The number that makes the name free must stay in it, also where the name is long.
    const GString candidate = FitName(base, Concat(added, ending));
    if (!GSafeFileExists(GPathName(folder, candidate))) {
      fileName = candidate;
      return;
    }
  }
}

void GQXLPVariableMgr::SetDocumentStem(const GString& stem, const GString& addition) {
  mDocumentStem = stem;
  mStemAddition = addition;
}

void GQXLPVariableMgr::SetQuiet(bool quiet) { mQuiet = quiet; }

void GQXLPVariableMgr::LogShortened(const GString& longName, const GString& shortName) const {
  if (mQuiet) return;
  GQXLPMessenger* messenger = GetLPMessenger();
  if (messenger == nullptr) return;
  GQXCDataString message(kMsgNameShortened);
  message.AddString(longName);
  message.AddString(shortName);
  messenger->LogEvent(message);
}

GString GQXLPVariableMgr::FitName(const GString& base, const GString& ending) {
  const int room = kMaxNameBytes - Utf8Bytes(ending);
  const std::string bytes = GUTF8String(base);
  if (static_cast<int>(bytes.size()) <= room) return Concat(base, ending);
  return Concat(FromUtf8(CutUtf8(bytes, room > 0 ? static_cast<size_t>(room) : 0)), ending);
}

void GQXLPVariableMgr::GetNow(GDateTime& now) { now = mNamingDate; }

void GQXLPVariableMgr::GetUserName(GString& out) { out = mUserName; }

void GQXLPVariableMgr::GetUserCompany(GString& out) { out = mUserCompany; }

void GQXLPVariableMgr::GetCurrentDocumentName(GString& out) { out = mDocumentName; }

void GQXLPVariableMgr::GetUniqueID(GString& out) {
  mUniqueIDUsed = true;
  out = GString(static_cast<int>(mJobID));
}
