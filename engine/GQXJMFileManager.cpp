#include "engine/GQXJMFileManager.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "base/debug/GQXCDebugStream.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/error/GThrowHelpers.h"
#include "base/file/GAlias.h"
#include "base/file/GFile.h"
#include "base/file/GFileSystem.h"
#include "base/file/GFolderBelow.h"
#include "base/file/GSpecialFolders.h"
#include "base/string/GBuffer.h"
#include "base/support/GSupportInfo.h"
#include "base/time/GDateTime.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/init/GQXCCommonLayer.h"
#include "base/file/GDirectoryIterator.h"
#include "base/process/GProcessServices.h"
#include "common/job/GQXCJobFiles.h"
#include "common/job/GQXCJobFolders.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCJobStatus.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "engine/GQXEClock.h"
#include "engine/GQXJMInterface.h"
#include "processing/interface/GQXLPInterface.h"
#include "soap/records/GQXCRecordFile.h"
#include "soap/records/GQXCFileManageSupport.h"

namespace {

constexpr int kBadFileName = 40004;
constexpr int32_t kMsgCreateFolderFailed = 40700023;
constexpr double kSupportTextLifetime = 3600;

struct SupportCache {
  GString mText;
  double mMade = 0;
};

SupportCache& Cache() {
  static SupportCache cache;
  return cache;
}

void Trace(const char* what, const GException& exception) {
  GQXCDebugStream::Get() << "GQXJMFileManager: " << what << "\"" << exception << "\"." << std::endl;
}

bool Exists(const GPathName& path) { return !path.IsEmpty() && GSafeFileExists(path); }

// Whether the entry at the path (a link itself, not what it leads to) is a file larger than the
// processing size limit.
bool IsOverSizeLimit(const GPathName& file) {
  struct stat status {};
  const GBuffer native = file.GetLongNativePath().ToUTF8();
  return native.Length() > 0 && ::lstat(native.CStr(), &status) == 0 && S_ISREG(status.st_mode) &&
         static_cast<long long>(status.st_size) > GQXLPJobSizeLimit();
}

// The first of the two that exists and may be moved from where it is.
GPathName Source(const GPathName& final, const GPathName& waiting, const GQXCJobInfo& job) {
  if (Exists(final) && GQXCJobFolders::Holds(job, final)) return final;
  if (Exists(waiting) && GQXJMFileManager::IsInMailTemp(waiting)) return waiting;
  return GPathName();
}

GString Reason(const GQXCJobStatus& status) { return GQXJMFileManager::ReasonText(status); }

// Gathers what a processor that died noted of the job: a name it had taken in an outcome folder
// and not yet written is removed, a file it had written there goes into the quarantine folder, so
// that no outcome folder keeps an empty or unreported file of a quarantined job. Returns where it
// had moved the original to, when that file is there.
// The library writes a file under ".qxpdf-<process id>-XXXXXX" and renames it when done: one whose
// writer no longer runs is what a processor that died in the middle of a save left.
void RemoveDeadWritersTemporaries(const GPathName& folder, const GQXCJobInfo& job) {
  GProcessServices* services = GGetProcessServices();
  if (services == nullptr || !IsExistingFolder(folder)) return;
  static const char kPrefix[] = ".qxpdf-";
  GTable<GPathName> dead;
  try {
    GDirectoryIterator listing;
    listing.Start(folder, GDirectoryIterator::kFiles | GDirectoryIterator::kHidden, 0);
    GPathName file;
    while (listing.Next(file)) {
      const GBuffer leaf = file.GetLeafName().ToUTF8();
      const std::string name(leaf.Length() == 0 ? "" : leaf.CStr(), static_cast<size_t>(leaf.Length()));
      if (name.compare(0, sizeof kPrefix - 1, kPrefix) != 0) continue;
      const int writer = std::atoi(name.c_str() + sizeof kPrefix - 1);
      if (writer > 0 && !services->IsProcessRunning(writer) && !GIsLink(file) && GQXCJobFolders::Holds(job, file))
        dead.Append(file);
    }
  } catch (const GException& exception) {
    Trace("unable to look for a dead processor's temporary files: ", exception);
  }
  for (const GPathName& file : dead) GTryDeleteFile(file);
}

GPathName GatherLeftFiles(const GQXCJobInfo& job, const GPathName& into) {
  GTable<GQXCJobFiles::Entry> entries;
  if (!GQXCJobFiles::Read(job.GetJobID(), job.GetFileToProcess(), entries)) return GPathName();
  GPathName original;
  for (const GQXCJobFiles::Entry& entry : entries)
    if (entry.mKind != GQXCJobFiles::kOriginal) RemoveDeadWritersTemporaries(entry.mPath.GetParent(), job);
  for (const GQXCJobFiles::Entry& entry : entries) {
    const GPathName& path = entry.mPath;
    // Only from the job's own folders: the list is the processor's word, not a licence.
    if (!Exists(path) || GIsLink(path) || !GQXCJobFolders::Holds(job, path)) continue;
    try {
      if (entry.mKind == GQXCJobFiles::kOriginal) {
        original = path;
      } else if (entry.mKind == GQXCJobFiles::kTaking) {
        // The processor died around taking the name: an empty file there is its placeholder, a
        // file with content is not its to give.
        if (GFile(path).GetSize() == 0) GDeleteFile(path);
      } else if (GFile(path).GetSize() == 0) {
        GDeleteFile(path);
      } else {
        GMove(path, entry.mKind == GQXCJobFiles::kProcessed ? GPathName(into, GString("Result")) : into, false);
      }
    } catch (const GException& exception) {
      Trace("unable to gather a file the processor left: ", exception);
    }
  }
  return original;
}

}  // namespace

GString GQXJMFileManager::FolderName(const GDateTime& moment) {
  GString date;
  moment.FormatDate(date, false, GString("%3_%2_%1"));
  GString time;
  moment.FormatTime(time, false, GString("%3h%2m%1s"));
  date += GString("-");
  date += time;
  return date;
}

GString GQXJMFileManager::ReasonText(const GQXCJobStatus& status) {
  if (status.mStatus == GQXCJobStatus::kRejected) return GString("Job rejected too many times.");
  if (status.mStatus == GQXCJobStatus::kCrashed)
    return GString(status.mStatusInfo.mLibraryError != 0 ? "The Quarrix Library experienced a critical failure."
                                                         : "The Quarrix Server Library Processor crashed.");
  return GString("The job gave an unexpected error.");
}

const GString& GQXJMFileManager::GetSupportText() {
  SupportCache& cache = Cache();
  const double now = GQXEClock::Get().Seconds();
  const double age = now - cache.mMade;
  if (cache.mText.IsEmpty() || age > kSupportTextLifetime || age < -kSupportTextLifetime) {
    cache.mText.Clear();
    if (GSupportInfo* info = GSupportInfo::GetInstance()) info->GetReport(cache.mText, false);
    cache.mMade = now;
  }
  return cache.mText;
}

void GQXJMFileManager::ResetSupportText() { Cache() = SupportCache(); }

bool GQXJMFileManager::IsInMailTemp(const GPathName& path) {
  const GPathName folder = GGetSpecialFolderPath(kQXCFolderMailTemp);
  return !path.IsEmpty() && !folder.IsEmpty() && path.IsAbsolute() && path.IsUnder(folder);
}

bool GQXJMMoveIntoFolder(const GPathName& file, const GPathName& folder, GPathName& outNewPath, bool mayCopy) {
  outNewPath = GPathName(folder, file.GetLeafName());
  try {
    ThrowIfRelativePath(outNewPath);
    // Never over an existing file: a name taken in the quarantine folder is a file of its own.
    if (mayCopy)
      GMove(file, folder, outNewPath, false);
    else
      GMoveWithoutCopy(file, folder, outNewPath, false);
    return true;
  } catch (const GException& exception) {
    outNewPath.Clear();
    if (!mayCopy || exception.GetCode() != kBadFileName || file.GetLeafName().UnitLength() <= 31) return false;
  }
  try {
    GPathName unique(folder, GString("ErrorBadFileName_XXXXX"));
    if (file.HasExtension()) unique.SetExtension(file.GetExtension());
    GMakeUniquePath(unique, true, outNewPath);
    GCopyFile(file, outNewPath, true);
    GRename(outNewPath, file.GetLeafName());
  } catch (const GException&) {
    // The copy keeps its "ErrorBadFileName_" name, or there is none.
  }
  return false;
}

bool GQXJMFileManager::QuarantineJob(const PrivateJobInfo& entry, const GQXCJobStatus& status,
                                     const GPathName& baseFolder, GPathName& outFolder, bool& outOriginalMoved,
                                     GPathName* outLeftInPlace) {
  const GQXCJobStatusInfo& r = status.mStatusInfo;
  const GQXCJobInfo& job = entry.mJobInfo;
  bool result = true;
  outOriginalMoved = false;
  if (outLeftInPlace != nullptr) outLeftInPlace->Clear();
  // The quarantine folder and the job's new folder in it are held by descriptor: a link of a user
  // other than root or this account on the quarantine folder's path, or one in the new folder's
  // place, is refused, and then nothing is moved, so the job's files stay where they are.
  auto refuse = [&](const GFolderBelow& folder, const GPathName& named) {
    GQXCDataString message(kMsgCreateFolderFailed);
    message.AddPathName(folder.StoppedAtLink() ? folder.StoppedAt() : named);
    message.AddString(folder.StoppedAtLink() ? GString("it is a symbolic link or not a folder, which is never followed")
                                             : GString(std::strerror(folder.Error())));
    GQXCLogSupport::Log(message);
    GQXCDebugStream::Get() << "GQXJMFileManager: the quarantine folder " << named << " cannot be held ("
                           << folder.Error() << ")" << std::endl;
    throw GSimpleException(GException::kGeneralError);
  };
  try {
    ThrowIfRelativePath(baseFolder);
    const GFolderBelow base(baseFolder, GPathName(), true);
    if (!base.IsOpen()) refuse(base, baseFolder);
    const GString name = FolderName(GQXEClock::Get().Now());
    GPathName folder(base.Via(), name);
    if (GIsLink(folder) || IsExistingFolder(folder) || !GCreateFolder(folder)) {
      GString unique(name);
      unique += GString("_XXXX");
      GMakeUniquePath(GPathName(base.Via(), unique), false, folder);
    }
    outFolder = GPathName(baseFolder, folder.GetLeafName());
  } catch (const GException& exception) {
    Trace("unable to create temp folder to quarantine: ", exception);
    outFolder.Clear();
    throw;
  }
  const GFolderBelow held(baseFolder, GPathName(outFolder.GetLeafName()), false);
  if (!held.IsOpen()) {
    const GPathName named = outFolder;
    outFolder.Clear();
    refuse(held, named);
  }
  const GPathName into = held.Via();

  try {
    GQXCRecordFile record(GPathName(into, GString("Job.qxj")));
    record.WriteJobInfo(GBuffer("Job"), job);
    record.WriteJobStatusInfo(GBuffer("JobStatus"), r);
    record.SetValue(GBuffer(GQXCFileManageSupport::kExtraGroup), GBuffer("ReasonOfQuarantining"), Reason(status));
    record.WriteVersion();
  } catch (const GException& exception) {
    Trace("unable to save GQXCjobInfo to quarantine: ", exception);
    result = false;
  }

  // A processor that died reported nothing: what it had filed is known from its list alone.
  const bool latent = r.mProcessIsSuccess == GQXCJobStatusInfo::kLatent;
  const GPathName leftOriginal = latent ? GatherLeftFiles(job, into) : GPathName();

  try {
    GPathName input = job.GetFileToProcess();
    if (!Exists(input))
      input = latent ? leftOriginal : GQXCJobFolders::Holds(job, r.mOriginal) ? r.mOriginal : GPathName();
    // The job's own file is moved through its folder held from the input folder: a folder on its
    // path swapped for another user's link is not followed, and the file then stays.
    std::unique_ptr<GFolderBelow> inputFolder;
    GPathName from = input;
    if (input == job.GetFileToProcess()) {
      inputFolder.reset(
          new GFolderBelow(GFolderBelow::Under(GQXCJobFolders::InputFolderOf(job), input.GetParent(), false)));
      if (inputFolder->IsOpen()) {
        from = inputFolder->Via(input.GetLeafName());
      } else if (inputFolder->StoppedAtLink()) {
        GQXCDebugStream::Get() << "GQXJMFileManager: " << input << " is not quarantined: its folder is reached through "
                               << inputFolder->StoppedAt() << std::endl;
        from.Clear();
      }
    }
    // A file too large to process is never copied (a sparse file of a hundred gigabytes would
    // fill the disk): it is only renamed into the quarantine, or stays where it is.
    auto moveInto = [&](const GPathName& file, const GPathName& named) {
      const bool oversize = IsOverSizeLimit(file);
      GPathName moved;
      const bool done = GQXJMMoveIntoFolder(file, into, moved, !oversize);
      if (oversize && !done && outLeftInPlace != nullptr && outLeftInPlace->IsEmpty()) *outLeftInPlace = named;
    };
    if (!from.IsEmpty() && Exists(input)) {
      moveInto(from, input);
      outOriginalMoved = !GSafeFileExists(input) && !GIsLink(input);
      // A file that cannot be taken out of the input folder (a folder of another user) stays
      // there; the copy the processor filed of it stands in for it here.
      if (!outOriginalMoved && input == job.GetFileToProcess() && Exists(r.mOriginal) &&
          GQXCJobFolders::Holds(job, r.mOriginal))
        moveInto(r.mOriginal, r.mOriginal);
    }
  } catch (const GException& exception) {
    Trace("unable to move original to quarantine: ", exception);
    result = false;
  }

  try {
    GQXCDataExtended definition;
    definition.GQXCDataBasic::Assign(job.GetProcessData());
    // Nor is a resource that large copied: a caller may name any file it can read as one.
    if (IsOverSizeLimit(definition.GetPdfProfile())) definition.ClearPdfProfile();
    GTable<GPathName> lists;
    for (const GPathName& list : definition.GetActionLists())
      if (!IsOverSizeLimit(list)) lists.Append(list);
    definition.SetActionLists(lists);
    GQXCColorManagementSettings colours = definition.GetColorManagementSettings();
    for (int index = 0; index < GQXCColorManagementSettings::kProfileCount; ++index)
      if (IsOverSizeLimit(colours.GetProfileByIndex(index, false))) colours.SetProfileByIndex(index, GPathName());
    definition.SetColorManagementSettings(colours);
    GQXCDataExtended rewritten;
    if (GQXCFileManageSupport::CopyHotFolderResources(into, definition, true, rewritten) != 0) result = false;
  } catch (const GException& exception) {
    Trace("unable to copy resources to quarantine: ", exception);
    result = false;
  }

  if (r.mProcessIsSuccess == GQXCJobStatusInfo::kLatent) return result;

  try {
    const GPathName processed = Source(r.mResult, r.mResultTemp, job);
    if (!processed.IsEmpty()) GMove(processed, GPathName(into, GString("Result")), false);
  } catch (const GException& exception) {
    Trace("unable to copy result to quarantine: ", exception);
  }

  try {
    const GPathName pdfReport = Source(r.mReportPDF, r.mReportPDFTemp, job);
    const GPathName xmlReport =
        Exists(r.mReportXML) && GQXCJobFolders::Holds(job, r.mReportXML) ? r.mReportXML : GPathName();
    // Next to the job record, where the support staff look first.
    if (!pdfReport.IsEmpty()) GMove(pdfReport, into, false);
    if (!xmlReport.IsEmpty()) GMove(xmlReport, into, false);
  } catch (const GException& exception) {
    Trace("unable to copy reports to quarantine: ", exception);
  }

  try {
    GBuffer bytes;
    GetSupportText().ConvertTo(bytes, GEncoding::GetUnicode());
    GWriteFileAtomically(into, GString("SupportInfo.txt"), bytes, false);
  } catch (const GException& exception) {
    Trace("unable to generate support info: ", exception);
  }
  return result;
}
