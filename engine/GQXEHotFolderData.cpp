/*
 * Runs one hot folder in the engine: its definition, the queue of input files waiting for a job,
 * and the verdict on whether its configuration is usable. Setters record differences as bits in
 * mDataDidChange, which UpdateAfterChange, GetStatus, the effective-settings getters and the
 * destructor consume later. Reported files wait in mPendingFilesToProcess until
 * GetNextProcessingFile moves one to mFilesInProcess; RemoveFromFilesInProcess, KeepUnmovableFile
 * or CancelJob end that stay. The status merges CheckDefinition's result with a validation
 * answered later through SetValidatedConfiguration. Two side files next to the definition keep the
 * unmovable files and the stop reason across restarts.
 */
#include "engine/GQXEHotFolderData.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "base/debug/GQXCDebugStream.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/file/GFile.h"
#include "base/file/GFileAttributes.h"
#include "base/file/GFileSystem.h"
#include "base/file/PPosixSupport.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsFile.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GStringInputStream.h"
#include "base/string/GBuffer.h"
#include "base/text/GTextEscaping.h"
#include "common/check/GQXCCheckDataintegrity.h"
#include "common/hotfolder/FileUpdateData.h"
#include "common/hotfolder/GQXCHotFolderStatus.h"
#include "common/hotfolder/JobFolderData.h"
#include "common/job/GQXCJobInfo.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "common/settings/GQXCPreferences.h"
#include "engine/GQXEClock.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEHotFolderDefinition.h"
#include "engine/GQXEMethodRequests.h"
#include "engine/GQXEValidateConfig.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"
#include "soap/frame/GQXCGlobals.h"

namespace {

constexpr int32_t kMsgWriteFailed = 40700011;
constexpr int32_t kMsgResourceUnavailable = 40700036;
constexpr int32_t kMsgNotReadable = 40700062;
constexpr int32_t kMsgMoreNotReadable = 40700064;
// The defaults apply when no preference gives a value: seconds an empty file must stand unchanged,
// how many ready files one PreCheckPendingFiles pass looks for, and seconds a file with content
// must stand unchanged.
constexpr int kDefaultTimeFileSizeZero = 3600;
constexpr int kDefaultNumberFileSizeChecked = 10;
constexpr int kDefaultProcessingDelay = 10;

// Callers pass a freshly allocated request and must not use the pointer afterwards: without an
// activation queue it is deleted here, so nothing leaks while the engine has no queue.
void Queue(GQXCMethodRequest* request) {
  GQXCActivationQueue* queue = GetActivationQueue();
  if (queue != nullptr)
    queue->Enqueue(request);
  else
    delete request;
}

// A setting of group "HotfolderChecking" found at any preference level, else the default.
int CheckingSetting(const char* key, int fallback) {
  const GBuffer group("HotfolderChecking");
  const GBuffer name(key);
  // Contains is asked first so that a stored 0 counts as a setting and is not mistaken for a
  // missing one.
  return GPrefs::Contains(group, name) ? GPrefs::GetInteger(group, name) : fallback;
}

// The two mSameAsSource flags are compared next to ==, so that a change of nothing but a flag
// still counts as a change for ChangeColor.
bool SameColor(const GQXCColorManagementSettings& a, const GQXCColorManagementSettings& b) {
  return a == b && a.GetImageData().mSameAsSource == b.GetImageData().mSameAsSource &&
         a.GetOtherData().mSameAsSource == b.GetOtherData().mSameAsSource;
}

// These overloads give Change one name for comparing values of different types: tables and the
// email configuration go through their Equals, everything else falls to the template and its ==.
bool Equal(const GTable<GPathName>& a, const GTable<GPathName>& b) { return a.Equals(b); }
bool Equal(const GQXCEmailConfig& a, const GQXCEmailConfig& b) { return a.Equals(b); }
template <class T>
bool Equal(const T& a, const T& b) {
  return a == b;
}

// When it returns false, both dates are left as they were. IsValidationStillValid relies on the
// result to keep its earlier verdict for a file that is not there.
bool FileDates(const GPathName& path, GDateTime& created, GDateTime& modified) {
  if (path.IsEmpty() || !GSafeFileExists(path)) return false;
  GGetCreationTime(path, created);
  GGetModificationTime(path, modified);
  return true;
}


// getpwuid returns storage that its next call may overwrite, so the name is copied into a string
// at once. An account without an entry is shown by number: 501 gives "user 501".
std::string UserName(uid_t uid) {
  const passwd* entry = ::getpwuid(uid);
  return entry != nullptr ? std::string(entry->pw_name) : "user " + std::to_string(uid);
}

// Both the log entry in IsUnreadable and the error list in GetMonitorView are built here, so the
// two always say the same about a file.
GQXCDataString NotReadable(const GPathName& file, const GString& why) {
  GQXCDataString message(kMsgNotReadable);
  message.AddPathName(file);
  message.AddString(why);
  return message;
}

// The identity of the entry at the path itself (a link is not followed), and whether it is a
// plain file; false when there is none.
bool StatEntry(const GPathName& file, GQXEHotFolderData::FileIdentity& out, bool& plain) {
  // A relative path would be looked up in the process's current directory and could describe some
  // other file, so it is refused. On any false return the identity and the plain flag are left
  // untouched.
  if (file.IsEmpty() || file.IsRelative()) return false;
  struct stat status {};
  if (::lstat(PPosixNativeBytes(file).CStr(), &status) != 0) return false;
  out.mDevice = static_cast<uint64_t>(status.st_dev);
  out.mInode = static_cast<uint64_t>(status.st_ino);
  out.mSize = static_cast<int64_t>(status.st_size);
  out.mModifiedSeconds = static_cast<int64_t>(status.st_mtim.tv_sec);
  out.mModifiedNanoseconds = static_cast<int64_t>(status.st_mtim.tv_nsec);
  plain = S_ISREG(status.st_mode);
  return true;
}

// Whether nothing stands at the path: the file was taken away, moved out of the input folder, or
// never was. A file that cannot be examined for another reason is still there to be waited for.
bool IsGone(const GPathName& file) {
  struct stat status {};
  // ENOTDIR counts as gone too: it is what remains when a folder on the way to the file was
  // replaced by something that is not a folder. Because lstat does not follow links, a link whose
  // target is missing still counts as there.
  return ::lstat(PPosixNativeBytes(file).CStr(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// The size a pending file's wait goes by and the entry's identity, from one look when the entry
// is a plain file; the size of a link is its target's, as the file gives it. GException when the
// size cannot be had.
int64_t SizeOfPending(const GPathName& file, GQXEHotFolderData::FileIdentity& identity, bool& stated) {
  bool plain = false;
  // A link still yields its own identity, so its own modification time is what the caller
  // compares, while the size comes from GFile below. If stated stays false, the identity holds
  // nothing usable.
  stated = StatEntry(file, identity, plain);
  if (stated && plain) return identity.mSize;
  GFile handle(file);
  return handle.GetSize();
}

// Why this account may not read the plain file at the path; false when it may (or when the entry
// is no plain file, which the other checks handle).
bool ReadRefusal(const GPathName& file, GString& why) {
  const GBuffer native = PPosixNativeBytes(file);
  struct stat status {};
  if (::lstat(native.CStr(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  // AT_EACCESS tests with the effective user, the same one that geteuid names in the message; a
  // plain access test would use the real user. Errors other than EACCES and EPERM say nothing
  // about permission and are not reported as a refusal.
  if (::faccessat(AT_FDCWD, native.CStr(), R_OK, AT_EACCESS) == 0 || (errno != EACCES && errno != EPERM)) return false;
  char mode[8];
  // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits: a
  // st_mode of 0100640 is shown as "0640". Four digits and the terminator fit the buffer.
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
  const std::string text = "the server's account (" + UserName(::geteuid()) + ") may not read it: it belongs to " +
                           UserName(status.st_uid) + " with mode " + mode;
  why = GString::FromUTF8(text.c_str());
  return true;
}
}  // namespace

GQXEHotFolderData::GQXEHotFolderData(const GPathName& definitionFile, bool load)
    : mDefinitionFile(new GPrefsFile(definitionFile, GEncoding::GetUnicode())),
      mLeaf(definitionFile.GetLeafName()),
      mPreferOSCalls(true),
      mDataDidChange(0),
      mPdfProfileDatesValid(false),
      mActionListDatesValid(false),
      mReportLayoutDatesValid(false),
      mConfigStatus(kStateUnknown),
      mNewStatus(kStateUnknown),
      mInputFolderDisappeared(false),
      mEventNeedsToBeSent(false),
      mHasNeverBeenStatusUpdated(true) {
  // The definition comes first, because ReadStopReason asks GetActive, which the definition sets.
  // Without loading there is no file content to take over, but the same checks are due as after a
  // load.
  if (load) {
    ReadDefinitionFile();
    ReadUnmovableFiles();
    ReadStopReason();
  } else {
    mDataDidChange |= kChangeAfterLoad;
  }
}

// The side file stands beside the definition and is named after it, so a definition with leaf
// "a.def" keeps its list in "a.def.kept".
GPathName GQXEHotFolderData::GetUnmovableFilesPath() const {
  GString leaf = GetDefinitionFilePath().GetLeafName();
  leaf += GString(".kept");
  return GPathName(GetDefinitionFilePath().GetParent(), leaf);
}

// Reads back what WriteUnmovableFiles wrote: five numbers and a path on each line. A missing file
// simply yields no lines, and a line that does not parse is skipped without giving up the rest.
void GQXEHotFolderData::ReadUnmovableFiles() {
  std::ifstream in(PPosixNativeBytes(GetUnmovableFilesPath()).CStr());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    FileIdentity identity;
    unsigned long long device = 0, inode = 0;
    long long size = 0, seconds = 0, nanoseconds = 0;
    if (!(fields >> device >> inode >> size >> seconds >> nanoseconds)) continue;
    std::string path;
    std::getline(fields, path);
    // The number extraction stops before the separating space, so the rest of "5 812 2048 900 0
    // /in/a b.pdf" is " /in/a b.pdf": a space, then an absolute path that may itself contain
    // spaces. Anything else is skipped, and the insertion below steps over that first space.
    if (path.size() < 2 || path[0] != ' ' || path[1] != '/') continue;
    identity.mDevice = device;
    identity.mInode = inode;
    identity.mSize = size;
    identity.mModifiedSeconds = seconds;
    identity.mModifiedNanoseconds = nanoseconds;
    mUnmovableFiles.Insert(GPathName(GString::FromUTF8(path.c_str() + 1)), identity);
  }
}

// Writes the whole table anew after a change. The table in memory stays in force whatever happens
// here, so a failed write is only reported to the debug stream and costs the entries at the next
// start at most.
void GQXEHotFolderData::WriteUnmovableFiles() {
  std::ostringstream out;
  GHashTableIterator<GPathName, FileIdentity> kept(mUnmovableFiles);
  while (kept.Next()) {
    const GBuffer path = kept.Key().GetInternalString().ToUTF8();
    const std::string text(path.CStr(), static_cast<size_t>(path.Length()));
    // A name with a line end cannot be written on one line; such a file is kept while this runs.
    if (text.find('\n') != std::string::npos || text.find('\r') != std::string::npos) continue;
    const FileIdentity& identity = kept.Value();
    out << identity.mDevice << " " << identity.mInode << " " << identity.mSize << " " << identity.mModifiedSeconds
        << " " << identity.mModifiedNanoseconds << " " << text << "\n";
  }
  const GPathName file = GetUnmovableFilesPath();
  try {
    const std::string text = out.str();
    // Nothing to write means no side file, which also covers a table whose only names contain line
    // ends. Leaving the old file would bring back entries at the next start that no longer hold.
    if (text.empty()) {
      GTryDeleteFile(file);
      return;
    }
    GWriteFileAtomically(file.GetParent(), file.GetLeafName(), GBuffer(text.data(), static_cast<int>(text.size())),
                         true);
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXEHotFolderData " << mLeaf << ": the kept files could not be written to " << file
                           << ": " << exception << std::endl;
  }
}

GPathName GQXEHotFolderData::GetStopReasonPath() const {
  GString leaf = GetDefinitionFilePath().GetLeafName();
  leaf += GString(".stopped");
  return GPathName(GetDefinitionFilePath().GetParent(), leaf);
}

void GQXEHotFolderData::ReadStopReason() {
  const GPathName file = GetStopReasonPath();
  std::ifstream in(PPosixNativeBytes(file).CStr(), std::ios::binary);
  // No file is the ordinary case: nothing stopped this hot folder, and mStopReason stays empty.
  if (!in) return;
  // A hot folder that runs was enabled again after the reason was written.
  if (GetActive()) {
    GTryDeleteFile(file);
    return;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const GBuffer bytes(text.data(), static_cast<int>(text.size()));
  GStringInputStream stored(bytes);
  GQXCDataString reason;
  // Only a positive result is taken over, so an empty or unreadable file leaves mStopReason with
  // string ID 0, which the other methods treat as "no reason".
  if (GQXCLogSupport::ReadDataString(stored, reason) > 0) mStopReason = reason;
}

void GQXEHotFolderData::WriteStopReason() {
  const GPathName file = GetStopReasonPath();
  try {
    // String ID 0 stands for no reason, and then the file must go, or the next start would show a
    // reason that has been cleared.
    if (mStopReason.GetStringID() == 0) {
      GTryDeleteFile(file);
      return;
    }
    GBuffer bytes;
    GBufferWriter writer(bytes);
    GQXCLogSupport::WriteDataString(mStopReason, writer);
    GWriteFileAtomically(file.GetParent(), file.GetLeafName(), bytes, true);
  } catch (const GException& exception) {
    // The monitors still see it while this engine runs; the central log has it for good.
    GQXCDebugStream::Get() << "GQXEHotFolderData " << mLeaf << ": why it stopped could not be written to " << file
                           << ": " << exception << std::endl;
  }
}

void GQXEHotFolderData::ForgetUnmovableFile(const GPathName& file) {
  // The test spares a rewrite of the side file: SetPendingFiles calls this for deleted files
  // whether they were kept back or not.
  if (!mUnmovableFiles.Contains(file)) return;
  mUnmovableFiles.Remove(file);
  WriteUnmovableFiles();
}

GQXEHotFolderData::~GQXEHotFolderData() {
  // The last chance to save changes that no one wrote, such as those of an Edit without saving.
  // The exception is caught because one leaving a destructor would end the process; the failure
  // goes to the log instead.
  if ((mDataDidChange & kChangeUnsaved) == 0) return;
  try {
    WriteDefinitionFile();
  } catch (const GException&) {
    GQXCLogSupport::Log(GQXCDataString(kMsgWriteFailed));
  }
}

const GPathName& GQXEHotFolderData::GetDefinitionFilePath() const { return mDefinitionFile->GetPath(); }

void GQXEHotFolderData::ReadDefinitionFile() {
  GQXEHotFolderDefinition::Read(*mDefinitionFile, *this);
  // The file is what was read: nothing to write; the check and the effective settings are due.
  mDataDidChange = kChangeAfterLoad;
}

void GQXEHotFolderData::WriteDefinitionFile() {
  GQXEHotFolderDefinition::Write(*this, *mDefinitionFile);
  // Cleared only after the write has returned. If Write throws, the bit stays set and the
  // destructor tries once more.
  mDataDidChange &= ~kChangeUnsaved;
}

// The common path of the watched setters. An equal value returns before any bit is set, so
// assigning an identical definition causes no write, no check and no request; a different one
// marks the work it makes due and then goes to the base class through store.
template <class Value, class Current, class Store>
void GQXEHotFolderData::Change(const Value& value, const Current& current, uint32_t bits, Store store) {
  if (Equal(current, value)) return;
  mDataDidChange |= bits;
  store();
}

template <class Store>
void GQXEHotFolderData::ChangeColor(Store store) {
  // This must be a copy taken before store runs, since store changes the very settings the getter
  // returns and the comparison afterwards would otherwise find no difference.
  const GQXCColorManagementSettings before(GetColorManagementSettings());
  store();
  if (!SameColor(before, GetColorManagementSettings())) mDataDidChange |= kChangeUnsaved | kChangeCheck | kChangeColor;
}

// A setter that compares its value with the getter's and stores it through the base class.
#define QXE_SETTER(Name, Type, Getter, Bits)                               \
  void GQXEHotFolderData::Name(Type value) {                               \
    Change(value, Getter(), Bits, [&] { GQXCDataExtended::Name(value); }); \
  }
// A colour setter of one data type; with "all objects same" the base sets both kinds, so the
// comparison is made on the whole settings.
#define QXE_COLOR_SETTER(Name, Type)                               \
  void GQXEHotFolderData::Name(Type value, int32_t dataType) {     \
    ChangeColor([&] { GQXCDataExtended::Name(value, dataType); }); \
  }

// The last argument is the mask that Change ors into mDataDidChange when the value differs: 0x83
// raises the three bits 0x80, 0x2 and 0x1. The masks must stay in step with the kChange constants
// that the rest of the class tests and clears. Colour setters carry no mask here because
// ChangeColor supplies it. A new setting that affects the configuration needs the right bits, or
// the change is stored without being acted on.
QXE_SETTER(SetVouchedPDFSettings, int32_t, GetVouchedPDFSettings, 0x3)
QXE_SETTER(SetChangePdfProfileToHotFolderPdfProfile, bool, GetChangePdfProfileToHotFolderPdfProfile, 0x3)
QXE_SETTER(SetAllowRollbackToPreviousSession, bool, GetAllowRollbackToPreviousSession, 0x1)
QXE_SETTER(SetSessionComment, const GString&, GetSessionComment, 0x1)
QXE_COLOR_SETTER(SetColorManagementEnabled, bool)
QXE_COLOR_SETTER(SetColorManagementSameAsSource, bool)
QXE_COLOR_SETTER(SetColorManagementSourceGray, const GPathName&)
QXE_COLOR_SETTER(SetColorManagementTargetGray, const GPathName&)
QXE_COLOR_SETTER(SetColorManagementSourceRGB, const GPathName&)
QXE_COLOR_SETTER(SetColorManagementTargetRGB, const GPathName&)
QXE_COLOR_SETTER(SetColorManagementSourceCMYK, const GPathName&)
QXE_COLOR_SETTER(SetColorManagementTargetCMYK, const GPathName&)
QXE_COLOR_SETTER(SetColorManagementSourceLab, const GPathName&)
QXE_COLOR_SETTER(SetColorManagementTargetLab, const GPathName&)
QXE_COLOR_SETTER(SetColorManagementRenderingIntent, int32_t)
QXE_COLOR_SETTER(SetColorManagementOverrideSource, bool)
QXE_COLOR_SETTER(SetColorManagementOverrideTarget, bool)
QXE_COLOR_SETTER(SetColorManagementEngineType, int32_t)
QXE_SETTER(SetEmailConfig, const GQXCEmailConfig&, GetEmailConfig, 0x1)
QXE_SETTER(SetDocumentIsSuccessfullyProcessed, bool, GetDocumentIsSuccessfullyProcessed, 0x1)
QXE_SETTER(SetDocumentGeneratedWarning, bool, GetDocumentGeneratedWarning, 0x1)
QXE_SETTER(SetDocumentGeneratedError, bool, GetDocumentGeneratedError, 0x1)
QXE_SETTER(SetDocumentGeneratedCritFail, bool, GetDocumentGeneratedCritFail, 0x1)
QXE_SETTER(SetDocumentGeneratedNonCritFail, bool, GetDocumentGeneratedNonCritFail, 0x1)
QXE_SETTER(SetDocumentGeneratedFixes, bool, GetDocumentGeneratedFixes, 0x1)
QXE_SETTER(SetDocumentWasNonPDF, bool, GetDocumentWasNonPDF, 0x1)
QXE_SETTER(SetNotificationEmailName, const GString&, GetNotificationEmailName, 0x1)
QXE_SETTER(SetNotificationEmailAddress, const GString&, GetNotificationEmailAddress, 0x1)
QXE_SETTER(SetSuccessLogFolderPath, const GPathName&, GetSuccessLogFolderPath, 0x3)
QXE_SETTER(SetSuccessOutputFolderPath, const GPathName&, GetSuccessOutputFolderPath, 0x3)
QXE_SETTER(SetSuccessOriginalFolderPath, const GPathName&, GetSuccessOriginalFolderPath, 0x3)
QXE_SETTER(SetErrorLogFolderPath, const GPathName&, GetErrorLogFolderPath, 0x3)
QXE_SETTER(SetErrorOutputFolderPath, const GPathName&, GetErrorOutputFolderPath, 0x3)
QXE_SETTER(SetErrorOriginalFolderPath, const GPathName&, GetErrorOriginalFolderPath, 0x3)
QXE_SETTER(SetFailureLogFolderPath, const GPathName&, GetFailureLogFolderPath, 0x3)
QXE_SETTER(SetFailureOutputFolderPath, const GPathName&, GetFailureOutputFolderPath, 0x3)
QXE_SETTER(SetFailureOriginalFolderPath, const GPathName&, GetFailureOriginalFolderPath, 0x3)
QXE_SETTER(SetNonCritFailureLogFolderPath, const GPathName&, GetNonCritFailureLogFolderPath, 0x3)
QXE_SETTER(SetNonCritFailureOutputFolderPath, const GPathName&, GetNonCritFailureOutputFolderPath, 0x3)
QXE_SETTER(SetNonCritFailureOriginalFolderPath, const GPathName&, GetNonCritFailureOriginalFolderPath, 0x3)
QXE_SETTER(SetFixLogFolderPath, const GPathName&, GetFixLogFolderPath, 0x3)
QXE_SETTER(SetFixOutputFolderPath, const GPathName&, GetFixOutputFolderPath, 0x3)
QXE_SETTER(SetFixOriginalFolderPath, const GPathName&, GetFixOriginalFolderPath, 0x3)
QXE_SETTER(SetWarningLogFolderPath, const GPathName&, GetWarningLogFolderPath, 0x3)
QXE_SETTER(SetWarningOutputFolderPath, const GPathName&, GetWarningOutputFolderPath, 0x3)
QXE_SETTER(SetWarningOriginalFolderPath, const GPathName&, GetWarningOriginalFolderPath, 0x3)
QXE_SETTER(SetNonPDFLogFolderPath, const GPathName&, GetNonPDFLogFolderPath, 0x3)
QXE_SETTER(SetNonPDFOriginalFolderPath, const GPathName&, GetNonPDFOriginalFolderPath, 0x3)
QXE_SETTER(SetFontFolderPaths, const GTable<GPathName>&, GetFontFolderPaths, 0xB)
QXE_SETTER(SetPdfProfile, const GPathName&, GetPdfProfile, 0x13)
QXE_SETTER(SetActionLists, const GTable<GPathName>&, GetActionLists, 0x23)
QXE_SETTER(SetReportOutputFormat, int32_t, GetReportOutputFormat, 0x43)
QXE_SETTER(SetPdfReportLayoutPath, const GPathName&, GetPdfReportLayoutPath, 0x43)
QXE_SETTER(SetLanguage, const GString&, GetLanguage, 0x3)
QXE_SETTER(SetSubFolderHandling, int32_t, GetSubFolderHandling, 0x101)
QXE_SETTER(SetHistoryLogging, int32_t, GetHistoryLogging, 0x1)
QXE_SETTER(SetHistoryLoggingDetailed, int32_t, GetHistoryLoggingDetailed, 0x1)
QXE_SETTER(SetOptimisation, int32_t, GetOptimisation, 0x1)
QXE_SETTER(SetOverrideGeneralColorSettings, bool, GetOverrideGeneralColorSettings, 0x7)
QXE_SETTER(SetBaseFolderPath, const GPathName&, GetBaseFolderPath, 0x1)
QXE_SETTER(SetInputFolderPath, const GPathName&, GetInputFolderPath, 0x83)
QXE_SETTER(SetIsRelativeInputFolderPath, bool, GetIsRelativeInputFolderPath, 0x1)
QXE_SETTER(SetIsRelativeSuccessLogFolderPath, bool, GetIsRelativeSuccessLogFolderPath, 0x1)
QXE_SETTER(SetIsRelativeSuccessOutputFolderPath, bool, GetIsRelativeSuccessOutputFolderPath, 0x1)
QXE_SETTER(SetIsRelativeSuccessOriginalFolderPath, bool, GetIsRelativeSuccessOriginalFolderPath, 0x1)
QXE_SETTER(SetIsRelativeFailureLogFolderPath, bool, GetIsRelativeFailureLogFolderPath, 0x1)
QXE_SETTER(SetIsRelativeFailureOutputFolderPath, bool, GetIsRelativeFailureOutputFolderPath, 0x1)
QXE_SETTER(SetIsRelativeFailureOriginalFolderPath, bool, GetIsRelativeFailureOriginalFolderPath, 0x1)
QXE_SETTER(SetIsRelativeNonCritFailureLogFolderPath, bool, GetIsRelativeNonCritFailureLogFolderPath, 0x1)
QXE_SETTER(SetIsRelativeNonCritFailureOutputFolderPath, bool, GetIsRelativeNonCritFailureOutputFolderPath, 0x1)
QXE_SETTER(SetIsRelativeNonCritFailureOriginalFolderPath, bool, GetIsRelativeNonCritFailureOriginalFolderPath, 0x1)
QXE_SETTER(SetIsRelativeFixLogFolderPath, bool, GetIsRelativeFixLogFolderPath, 0x1)
QXE_SETTER(SetIsRelativeFixOutputFolderPath, bool, GetIsRelativeFixOutputFolderPath, 0x1)
QXE_SETTER(SetIsRelativeFixOriginalFolderPath, bool, GetIsRelativeFixOriginalFolderPath, 0x1)
QXE_SETTER(SetIsRelativeWarningLogFolderPath, bool, GetIsRelativeWarningLogFolderPath, 0x1)
QXE_SETTER(SetIsRelativeWarningOutputFolderPath, bool, GetIsRelativeWarningOutputFolderPath, 0x1)
QXE_SETTER(SetIsRelativeWarningOriginalFolderPath, bool, GetIsRelativeWarningOriginalFolderPath, 0x1)
QXE_SETTER(SetIsRelativeNonPDFLogFolderPath, bool, GetIsRelativeNonPDFLogFolderPath, 0x1)
QXE_SETTER(SetIsRelativeNonPDFOriginalFolderPath, bool, GetIsRelativeNonPDFOriginalFolderPath, 0x1)
QXE_SETTER(SetRemoveEmptyFolders, bool, GetRemoveEmptyFolders, 0x201)
QXE_SETTER(SetName, const GString&, GetName, 0x1)
QXE_SETTER(SetDescription, const GString&, GetDescription, 0x1)
QXE_SETTER(SetActive, bool, GetActive, 0x201)
QXE_SETTER(SetPriority, int32_t, GetPriority, 0x1)

#undef QXE_SETTER
#undef QXE_COLOR_SETTER

// The error flags lead the failure flags while the error folders behaviour is 0, also when the
// error flag itself does not change.
#define QXE_ERROR_FLAG_SETTER(Error, Failure)                                                     \
  void GQXEHotFolderData::SetIsRelative##Error##FolderPath(bool value) {                          \
    Change(value, GetIsRelative##Error##FolderPath(), kChangeUnsaved,                             \
           [&] { GQXCDataExtended::SetIsRelative##Error##FolderPath(value); });                   \
    if (GetErrorFoldersBehavior() == kErrorIsTemplate) SetIsRelative##Failure##FolderPath(value); \
  }
QXE_ERROR_FLAG_SETTER(ErrorLog, FailureLog)
QXE_ERROR_FLAG_SETTER(ErrorOutput, FailureOutput)
QXE_ERROR_FLAG_SETTER(ErrorOriginal, FailureOriginal)
#undef QXE_ERROR_FLAG_SETTER

void GQXEHotFolderData::SetColorManagementSettings(const GQXCColorManagementSettings& settings) {
  // The base goes through the object type and per-kind setters, which decide one by one.
  GQXCDataExtended::SetColorManagementSettings(settings);
}

void GQXEHotFolderData::SetColorManagementObjectType(int32_t objectType) {
  ChangeColor([&] { GQXCDataExtended::SetColorManagementObjectType(objectType); });
}

// Written out by hand because the value to compare with depends on the kind, for which the setter
// macro has no parameter.
void GQXEHotFolderData::SetNamingConvention(int kind, const GString& convention) {
  Change(convention, GetNamingConventions().GetNamingConvention(kind), kChangeUnsaved | kChangeCheck,
         [&] { GQXCDataExtended::SetNamingConvention(kind, convention); });
}

// Takes over the settings of the basic part through the watched setters, so mDataDidChange ends up
// describing exactly what differed. Nothing is acted on yet: AssignDefinition calls this as one
// step and handles the collected bits at its end.
void GQXEHotFolderData::Assign(const GQXCDataBasic& other) {
  if (this == &other) return;
  SetVouchedPDFSettings(other.GetVouchedPDFSettings());
  SetChangePdfProfileToHotFolderPdfProfile(other.GetChangePdfProfileToHotFolderPdfProfile());
  SetAllowRollbackToPreviousSession(other.GetAllowRollbackToPreviousSession());
  SetSessionComment(other.GetSessionComment());
  SetColorManagementSettings(other.GetColorManagementSettings());
  SetDocumentIsSuccessfullyProcessed(other.GetDocumentIsSuccessfullyProcessed());
  SetDocumentGeneratedWarning(other.GetDocumentGeneratedWarning());
  SetDocumentGeneratedError(other.GetDocumentGeneratedError());
  SetDocumentGeneratedFixes(other.GetDocumentGeneratedFixes());
  SetDocumentGeneratedCritFail(other.GetDocumentGeneratedCritFail());
  SetDocumentGeneratedNonCritFail(other.GetDocumentGeneratedNonCritFail());
  SetDocumentWasNonPDF(other.GetDocumentWasNonPDF());
  SetEmailConfig(other.GetEmailConfig());
  SetNotificationEmailName(other.GetNotificationEmailName());
  SetNotificationEmailAddress(other.GetNotificationEmailAddress());
  SetSuccessLogFolderPath(other.GetSuccessLogFolderPath());
  SetSuccessOutputFolderPath(other.GetSuccessOutputFolderPath());
  SetSuccessOriginalFolderPath(other.GetSuccessOriginalFolderPath());
  SetErrorLogFolderPath(other.GetErrorLogFolderPath());
  SetErrorOutputFolderPath(other.GetErrorOutputFolderPath());
  SetErrorOriginalFolderPath(other.GetErrorOriginalFolderPath());
  SetFailureLogFolderPath(other.GetFailureLogFolderPath());
  SetFailureOutputFolderPath(other.GetFailureOutputFolderPath());
  SetFailureOriginalFolderPath(other.GetFailureOriginalFolderPath());
  SetNonCritFailureLogFolderPath(other.GetNonCritFailureLogFolderPath());
  SetNonCritFailureOutputFolderPath(other.GetNonCritFailureOutputFolderPath());
  SetNonCritFailureOriginalFolderPath(other.GetNonCritFailureOriginalFolderPath());
  SetFixLogFolderPath(other.GetFixLogFolderPath());
  SetFixOutputFolderPath(other.GetFixOutputFolderPath());
  SetFixOriginalFolderPath(other.GetFixOriginalFolderPath());
  SetWarningLogFolderPath(other.GetWarningLogFolderPath());
  SetWarningOutputFolderPath(other.GetWarningOutputFolderPath());
  SetWarningOriginalFolderPath(other.GetWarningOriginalFolderPath());
  SetNonPDFLogFolderPath(other.GetNonPDFLogFolderPath());
  SetNonPDFOriginalFolderPath(other.GetNonPDFOriginalFolderPath());
  SetFontFolderPaths(other.GetFontFolderPaths());
  SetPdfProfile(other.GetPdfProfile());
  SetActionLists(other.GetActionLists());
  SetReportOutputFormat(other.GetReportOutputFormat());
  SetPdfReportLayoutPath(other.GetPdfReportLayoutPath());
  SetLanguage(other.GetLanguage());
  // Both ends are included, so a kind added outside this range would not be copied.
  for (int kind = GQXCNamingConventions::kOriginal; kind <= GQXCNamingConventions::kReportXML; ++kind)
    SetNamingConvention(kind, other.GetNamingConventions().GetNamingConvention(kind));
  SetSubFolderHandling(other.GetSubFolderHandling());
  SetHistoryLogging(other.GetHistoryLogging());
  SetHistoryLoggingDetailed(other.GetHistoryLoggingDetailed());
  SetOptimisation(other.GetOptimisation());
}

// Takes over a whole definition through the setters and then handles the collected changes once,
// in UpdateAfterChange. Setting everything first means that a definition with both a new input
// folder and a new active state causes one job folder request there, built from the final values.
void GQXEHotFolderData::AssignDefinition(const GQXCDataExtended& d) {
  if (this == &d) return;
  SetOverrideGeneralColorSettings(d.GetOverrideGeneralColorSettings());
  Assign(d);
  SetBaseFolderPath(d.GetBaseFolderPath());
  SetInputFolderPath(d.GetInputFolderPath());
  SetIsRelativeInputFolderPath(d.GetIsRelativeInputFolderPath());
  SetIsRelativeSuccessLogFolderPath(d.GetIsRelativeSuccessLogFolderPath());
  SetIsRelativeSuccessOutputFolderPath(d.GetIsRelativeSuccessOutputFolderPath());
  SetIsRelativeSuccessOriginalFolderPath(d.GetIsRelativeSuccessOriginalFolderPath());
  SetIsRelativeErrorLogFolderPath(d.GetIsRelativeErrorLogFolderPath());
  SetIsRelativeErrorOutputFolderPath(d.GetIsRelativeErrorOutputFolderPath());
  SetIsRelativeErrorOriginalFolderPath(d.GetIsRelativeErrorOriginalFolderPath());
  // These must follow the error flags. While the behaviour still in force is kErrorIsTemplate, the
  // error setters above copy their value into the failure flags, and these lines then put the
  // definition's own values in place.
  SetIsRelativeFailureLogFolderPath(d.GetIsRelativeFailureLogFolderPath());
  SetIsRelativeFailureOutputFolderPath(d.GetIsRelativeFailureOutputFolderPath());
  SetIsRelativeFailureOriginalFolderPath(d.GetIsRelativeFailureOriginalFolderPath());
  SetIsRelativeNonCritFailureLogFolderPath(d.GetIsRelativeNonCritFailureLogFolderPath());
  SetIsRelativeNonCritFailureOutputFolderPath(d.GetIsRelativeNonCritFailureOutputFolderPath());
  SetIsRelativeNonCritFailureOriginalFolderPath(d.GetIsRelativeNonCritFailureOriginalFolderPath());
  SetIsRelativeFixLogFolderPath(d.GetIsRelativeFixLogFolderPath());
  SetIsRelativeFixOutputFolderPath(d.GetIsRelativeFixOutputFolderPath());
  SetIsRelativeFixOriginalFolderPath(d.GetIsRelativeFixOriginalFolderPath());
  SetIsRelativeWarningLogFolderPath(d.GetIsRelativeWarningLogFolderPath());
  SetIsRelativeWarningOutputFolderPath(d.GetIsRelativeWarningOutputFolderPath());
  SetIsRelativeWarningOriginalFolderPath(d.GetIsRelativeWarningOriginalFolderPath());
  SetIsRelativeNonPDFLogFolderPath(d.GetIsRelativeNonPDFLogFolderPath());
  SetIsRelativeNonPDFOriginalFolderPath(d.GetIsRelativeNonPDFOriginalFolderPath());
  SetRemoveEmptyFolders(d.GetRemoveEmptyFolders());
  // Behaviours are not watched: a change to 0 makes the dependent folders follow through the
  // watched path setters.
  GQXCDataExtended::SetWarningFixFoldersBehavior(d.GetWarningFixFoldersBehavior());
  GQXCDataExtended::SetErrorFoldersBehavior(d.GetErrorFoldersBehavior());
  SetName(d.GetName());
  SetDescription(d.GetDescription());
  // Enabled again: whatever stopped it is taken to be mended.
  if (d.GetActive() && mStopReason.GetStringID() != 0) {
    // The reason is cleared before SetActive, and its side file goes with it, so an enabled hot
    // folder does not carry an old reason into its next stop.
    mStopReason = GQXCDataString();
    WriteStopReason();
  }
  SetActive(d.GetActive());
  SetPriority(d.GetPriority());
  UpdateAfterChange();
}

// With save false the unsaved bit stays set, and a later write or the destructor stores the
// definition. A failed write throws to the caller, although the new settings are already in force
// in memory.
void GQXEHotFolderData::Edit(const GQXCDataExtended& definition, bool save) {
  AssignDefinition(definition);
  if (save && (mDataDidChange & kChangeUnsaved) != 0) WriteDefinitionFile();
}

// The check is made lazily: setters only mark it as due, and the first question for the status
// runs it. That is why a const getter casts away const, and why asking can queue requests and
// write to the log. A status that stays unknown is checked again at the next call.
int32_t GQXEHotFolderData::GetStatus() const {
  if (GQXCDataExtended::GetStatus() == kStateUnknown || (mDataDidChange & kChangeCheck) != 0)
    const_cast<GQXEHotFolderData*>(this)->CheckDefinition();
  return GQXCDataExtended::GetStatus();
}

void GQXEHotFolderData::QueueUpdatePendingFiles() {
  // Files kept back as unmovable wait for nothing the user can do here: they are not counted.
  // Counted from the few kept back, not from every pending file: this runs for every report.
  int32_t kept = 0;
  // A kept file that is also in mFilesToIgnore is left out of this count, since the ignored files
  // are subtracted as a whole below and it would otherwise be taken off twice.
  GHashTableIterator<GPathName, FileIdentity> each(mUnmovableFiles);
  while (each.Next())
    if (mPendingIndex.Contains(each.Key()) && !mFilesToIgnore.Contains(each.Key())) ++kept;
  // Files in process still count as pending for the user. With 5 waiting, 2 in process, 1 reported
  // deleted and 1 kept back, the count is 5 + 2 - 1 - 1 = 5.
  int32_t count = mPendingFilesToProcess.Count() + mFilesInProcess.Count() - mFilesToIgnore.Count() - kept;
  if (count < 0) count = 0;
  // An unchanged count queues nothing, so callers may call this after each step without flooding
  // the queue.
  if (count == GetNrOfPendingFiles()) return;
  SetNrOfPendingFiles(count);
  Queue(new GQXEMethodRequest_E_UI_UpdatePendingFiles(mLeaf, count));
}

// Decides whether a reported path may be processed at all. It is asked both when a file is
// reported and again when it is handed out, because the input folder can change in between.
bool GQXEHotFolderData::LiesBelowInputFolder(const GPathName& file, const GPathName& input) {
  if (file.IsEmpty() || input.IsEmpty() || !file.IsAbsolute() || !input.IsAbsolute() || !file.IsUnder(input))
    return false;
  const GString& text = file.GetInternalString();
  const int length = text.UnitLength();
  int start = 0;
  for (int at = 0; at <= length; ++at) {
    // Walks the path component by component, with the end of the text closing the last one. A
    // component "." or ".." rejects the path: "/in/../x" begins with the input folder "/in" but
    // leads out of it. A name such as "a..b" has four characters and passes.
    if (at < length && text.UnitAt(at) != u'/') continue;
    const int size = at - start;
    if ((size == 1 && text.UnitAt(start) == u'.') ||
        (size == 2 && text.UnitAt(start) == u'.' && text.UnitAt(start + 1) == u'.'))
      return false;
    start = at + 1;
  }
  return true;
}

// Takes over one report of arrivals and deletions. Arrivals are handled first, so a path that
// stands in both lists of one report ends up as deleted. Finally the pending count is brought up
// to date.
void GQXEHotFolderData::SetPendingFiles(const FileUpdateData& updates) {
  DumpProcessInfo("SetPendingFiles start");
  for (int i = 0; i < updates.mNewFiles.Count(); ++i) {
    const GPathName& file = updates.mNewFiles[i];
    if (!LiesBelowInputFolder(file, GetInputFolderPath())) {
      GQXCDebugStream::Get() << "GQXEHotFolderData " << mLeaf << ": " << file
                             << " is not below the input folder and is never taken" << std::endl;
      continue;
    }
    // A deletion and a new arrival cancel out: the path still stands from its first arrival. A
    // file reported again that is pending or in process already (a restarted folder input monitor
    // reports every file anew) stands once as well.
    mFilesUnknownToMonitor.Remove(file);
    if (mFilesToIgnore.Contains(file)) {
      mFilesToIgnore.Remove(file);
    } else if (!mFilesInProcess.Contains(file) && !mPendingIndex.Contains(file)) {
      // A report may come long after the look that made it (a main loop held up meanwhile), or
      // name a file that never was: a missing file is not waited for, where it would be looked
      // at again on every pass. Should it come, the folder input monitor reports it anew.
      if (IsGone(file)) {
        GQXCDebugStream::Get() << "GQXEHotFolderData " << mLeaf << ": " << file
                               << " is no longer there and is not waited for" << std::endl;
        continue;
      }
      AppendPending(file);
    }
    // Runs for a file that was already held as well, so a new report starts its wait for standing
    // still from the beginning.
    RecordFileSize(file);
  }
  for (int i = 0; i < updates.mDeletedFiles.Count(); ++i) {
    // Only a file the hot folder holds needs its deletion kept: one it never took (or dropped as
    // missing) would otherwise cancel its next real arrival.
    if (!mPendingIndex.Contains(updates.mDeletedFiles[i]) && !mFilesInProcess.Contains(updates.mDeletedFiles[i])) {
      ForgetUnmovableFile(updates.mDeletedFiles[i]);
      ForgetUnreadableFile(updates.mDeletedFiles[i]);
      continue;
    }
    // The file is only marked here. If it is pending, GetNextProcessingFile drops it when it
    // reaches the entry; if it is in process, the mark keeps RemoveFromFilesInProcess from
    // queueing it again.
    mFilesToIgnore.Insert(updates.mDeletedFiles[i], 1);
    // Gone from the input folder: a file dropped there again later is a new one.
    ForgetUnmovableFile(updates.mDeletedFiles[i]);
    ForgetUnreadableFile(updates.mDeletedFiles[i]);
  }
  QueueUpdatePendingFiles();
  DumpProcessInfo("SetPendingFiles end");
}

// Walks the queue from the front and returns the first file that stands still, can be read and is
// not in use; out is left empty when there is none. Files that are not ready keep their place, so
// they do not hold up those behind them. A file handed out stays in mFilesInProcess until
// RemoveFromFilesInProcess, KeepUnmovableFile or CancelJob is called for it.
void GQXEHotFolderData::GetNextProcessingFile(GPathName& out) {
  DumpProcessInfo("GetNextProcessingFile start");
  out.Clear();
  int index = 0;
  while (index < mPendingFilesToProcess.Count() && out.IsEmpty()) {
    // A copy, because RemovePendingAt below destroys the list entry while the path is still
    // needed.
    const GPathName file = mPendingFilesToProcess[index];
    // The input folder may have changed since the file was reported: only its own files are taken.
    if (mFilesToIgnore.Contains(file) || !LiesBelowInputFolder(file, GetInputFolderPath())) {
      mFilesToIgnore.Remove(file);
      ForgetUnreadableFile(file);
      mFileSizeRecords.Remove(file);
      ForgetUnmovableFile(file);
      // The following entry moves to this position, so the index is not raised; raising it would
      // skip a file.
      RemovePendingAt(index);
      continue;
    }
    // A file that could not be taken away after its job is passed over as long as its device,
    // inode, size and modification time are all unchanged. Without this it would be processed
    // again and again.
    if (const FileIdentity* kept = mUnmovableFiles.Find(file)) {
      FileIdentity now;
      if (IdentityOf(file, now) && now == *kept) {
        ++index;
        continue;
      }
      // Replaced, rewritten or gone: a new file, which must stand still like any other first.
      ForgetUnmovableFile(file);
      mFileSizeRecords.Remove(file);
      RecordFileSize(file);
      QueueUpdatePendingFiles();
    }
    try {
      // A path still in process is passed over and not handed out a second time.
      if (!mFilesInProcess.Contains(file)) {
        if (file.IsRelative()) throw GSimpleException(40068);
        // The size check first: it reads nothing while a file waits, and the files of a burst
        // wait side by side, each looked at whenever a job is asked for. Whether the server may
        // read the file is looked at once it stands still, and the in-use test opens it.
        if (IsFileChanging(file) || IsUnreadable(file)) {
          ++index;
          continue;
        }
        // A file in use stays pending with its confirmed size record, so the next call comes
        // straight back to this test without a new wait.
        if (!GIsFileInUse(file)) {
          // The wait is finished with. Should the file return to the queue later, a new record
          // makes it stand still anew.
          mFileSizeRecords.Remove(file);
          out = file;
          mFilesInProcess.Insert(file, 1);
          // Remembers which file the job was given, so that KeepUnmovableFile can tell it from one
          // that replaced it meanwhile. If the identity cannot be read, an entry left under the
          // same path must go, or it could be matched by mistake.
          FileIdentity identity;
          if (IdentityOf(file, identity))
            mHandedOut.Insert(file, identity);
          else
            mHandedOut.Remove(file);
          RemovePendingAt(index);
          break;
        }
      }
    } catch (const GException&) {
      // The file stays pending and is looked at again next time.
    }
    ++index;
  }
  DumpProcessInfo("GetNextProcessingFile end");
}

// Tells whether the server's account is refused the file, and reports that refusal without
// repeating itself on each pass. The file stays pending in either case, so it is taken once its
// permissions allow it.
bool GQXEHotFolderData::IsUnreadable(const GPathName& file) {
  GString why;
  if (!ReadRefusal(file, why)) {
    ForgetUnreadableFile(file);
    return false;
  }
  FileIdentity now;
  IdentityOf(file, now);
  const UnreadableFile* told = mUnreadableFiles.Find(file);
  // The log gets one entry per file identity: the same file looked at again is silent, while one
  // replaced or rewritten under the same name is logged again.
  if (told == nullptr || told->mIdentity != now) {
    GQXCLogSupport::Log(NotReadable(file, why));
    GQXCDebugStream::Get() << "GQXEHotFolderData " << mLeaf << ": " << file << " is not taken: " << why << std::endl;
    // Must be worked out before the insertion below, which replaces the entry that told points to.
    // The monitors show the reason and not the identity, so a replaced file with the same reason
    // needs no update.
    const bool shownBefore = told != nullptr && told->mWhy == why;
    mUnreadableFiles.Insert(file, UnreadableFile{now, why});
    if (!shownBefore) SendMonitorUpdate();
  }
  return true;
}

void GQXEHotFolderData::ForgetUnreadableFile(const GPathName& file) {
  // IsUnreadable comes here for each readable file it looks at; without this test each of them
  // would send the monitors an update.
  if (!mUnreadableFiles.Contains(file)) return;
  mUnreadableFiles.Remove(file);
  SendMonitorUpdate();
}

// Concerns the monitors alone. SendHotFolderUpdate also queues the job folder data and is meant
// for changes in whether the folder can be processed.
void GQXEHotFolderData::SendMonitorUpdate() {
  GTable<GString> ids;
  ids.Append(mLeaf);
  Queue(new GQXEMethodRequest_UI_E_UpdateHotFolder(ids));
}

void GQXEHotFolderData::SetStopReason(const GQXCDataString& reason) {
  // The same reason given again costs neither a file write nor an update.
  if (mStopReason.Equals(reason)) return;
  mStopReason = reason;
  WriteStopReason();
  // A hot folder that stops now tells the monitors as it stops; one stopped already tells them here.
  if (!GetActive()) SendMonitorUpdate();
}

// Builds what the monitors see: a copy of the definition with the stop reason and the unreadable
// files added to its errors. The additions go into the copy alone, so this hot folder's own error
// list does not grow with each call and its status is not affected.
void GQXEHotFolderData::GetMonitorView(GQXCDataExtended& out) const {
  out = GQXCDataExtended(*this);
  GTable<GQXCDataString> errors;
  errors.CopyFrom(GetErrorStringIDs());
  if (!GetActive() && mStopReason.GetStringID() != 0) errors.Append(mStopReason);
  if (mUnreadableFiles.Count() > 0) {
    // One file by name, the first in path order so that the text stands still while the set does
    // not change; the others by their number, which keeps a folder full of them one line.
    const GPathName* first = nullptr;
    const UnreadableFile* firstWhy = nullptr;
    GHashTableIterator<GPathName, UnreadableFile> each(mUnreadableFiles);
    while (each.Next()) {
      // A hash table has no dependable order, so the smallest path is searched for among all
      // entries.
      if (first == nullptr || each.Key().GetInternalString() < first->GetInternalString()) {
        first = &each.Key();
        firstWhy = &each.Value();
      }
    }
    errors.Append(NotReadable(*first, firstWhy->mWhy));
    if (mUnreadableFiles.Count() > 1) {
      GQXCDataString more(kMsgMoreNotReadable);
      // Counts the files beyond the one named above: with three unreadable files the first is
      // named and this message carries 2.
      more.AddInt32(mUnreadableFiles.Count() - 1);
      errors.Append(more);
    }
  }
  out.SetErrorStringIDs(errors);
}

bool GQXEHotFolderData::IdentityOf(const GPathName& file, FileIdentity& out) {
  bool plain = false;
  return StatEntry(file, out, plain);
}

// Ends the job of a file that is still in the input folder because it could not be removed. A path
// that is not in process is ignored.
void GQXEHotFolderData::KeepUnmovableFile(const GPathName& file) {
  if (!mFilesInProcess.Contains(file)) return;
  const FileIdentity* handedOut = mHandedOut.Find(file);
  FileIdentity now;
  // Only the file that was processed is kept back: one replaced while its job ran is new.
  if (handedOut != nullptr && IdentityOf(file, now) && now == *handedOut) {
    GQXCDebugStream::Get() << "GQXEHotFolderData " << mLeaf << ": " << file
                           << " could not be taken out of the input folder; it is not taken again until it is replaced"
                           << std::endl;
    mUnmovableFiles.Insert(file, now);
    WriteUnmovableFiles();
  }
  // This puts the path back into the pending list; its entry in mUnmovableFiles is what makes
  // GetNextProcessingFile pass over it there. The call also erases the mHandedOut entry, so it
  // must come after the comparison above. A replaced file has no kept entry and waits its turn as
  // a new one.
  RemoveFromFilesInProcess(file);
  QueueUpdatePendingFiles();
}

void GQXEHotFolderData::RemoveFromFilesInProcess(const GPathName& file) {
  // Makes a second report of the same job's end harmless: the file would otherwise be queued
  // again.
  if (!mFilesInProcess.Contains(file)) return;
  DumpProcessInfo("RemoveFromFilesInProcess start");
  mFilesInProcess.Remove(file);
  mHandedOut.Remove(file);
  // The file is pending again unless the monitor reported it gone: a file dropped again under the
  // job's name between two of the monitor's looks is never reported new. A file that the monitor
  // running now never reported (it started again while the job ran) is left to that monitor: it
  // reports the file when it is there, and would never report it gone.
  if (mFilesUnknownToMonitor.Contains(file))
    mFilesUnknownToMonitor.Remove(file);
  else if (mFilesToIgnore.Contains(file))
    mFilesToIgnore.Remove(file);
  else if (!mPendingIndex.Contains(file))
    AppendPending(file);
  DumpProcessInfo("RemoveFromFilesInProcess end");
}

// The list keeps the order of arrival and mPendingIndex answers whether a path is in it without a
// search. The two must change together, here as in RemovePendingAt, CancelJob and
// ClearPendingFiles.
void GQXEHotFolderData::AppendPending(const GPathName& file) {
  mPendingFilesToProcess.Append(file);
  mPendingIndex.Insert(file, 1);
}

void GQXEHotFolderData::RemovePendingAt(int index) {
  // The index entry goes first: after RemoveAt this position holds the next file or nothing.
  mPendingIndex.Remove(mPendingFilesToProcess[index]);
  mPendingFilesToProcess.RemoveAt(index);
}

void GQXEHotFolderData::DumpProcessInfo(const char* where) const {
  GQXCDebugStream& out = GQXCDebugStream::Get();
  // Leaves before walking the tables, as this is called at the start and end of the queue
  // operations and should cost next to nothing when the debug stream is off.
  if (!out.IsActive()) return;
  out << "GQXEHotFolderData " << mLeaf << " " << where << ": mNrOfPendingFiles = " << GetNrOfPendingFiles()
      << "\n  mPendingFilesToProcess =";
  for (const GPathName& path : mPendingFilesToProcess) out << "\n\t" << path.GetInternalString();
  out << "\n  mFilesToIgnore =";
  GHashTableIterator<GPathName, uint8_t> ignored(mFilesToIgnore);
  while (ignored.Next()) out << "\n\t" << ignored.Key().GetInternalString();
  out << "\n  mFilesInProcess =";
  GHashTableIterator<GPathName, uint8_t> inProcess(mFilesInProcess);
  while (inProcess.Next()) out << "\n\t" << inProcess.Key().GetInternalString();
  out << std::endl;
}

// Puts the file of a cancelled job back at the front of the queue, ahead of files that came later.
// The job is taken by value, so the path referred to here lives as long as the call. The pending
// count adds up waiting files and files in process, so this move does not alter it. If the file
// was reported deleted meanwhile, its mark is still set and GetNextProcessingFile drops it.
void GQXEHotFolderData::CancelJob(GQXCJobInfo job) {
  const GPathName& file = job.GetFileToProcess();
  if (!mFilesInProcess.Contains(file)) return;
  mFilesInProcess.Remove(file);
  mHandedOut.Remove(file);
  mFilesUnknownToMonitor.Remove(file);
  mPendingFilesToProcess.Insert(0, file);
  mPendingIndex.Insert(file, 1);
}

// Files in process are left alone, since their jobs go on; only what was waiting is forgotten,
// along with the deletion marks that referred to the old reports.
void GQXEHotFolderData::ClearPendingFiles() {
  mPendingFilesToProcess.RemoveAll();
  mPendingIndex.RemoveAll();
  mFilesToIgnore.RemoveAll();
  // The folder input monitor that comes next knows none of the files in process until it reports
  // them.
  GHashTableIterator<GPathName, uint8_t> inProcess(mFilesInProcess);
  while (inProcess.Next()) mFilesUnknownToMonitor.Insert(inProcess.Key(), 1);
}

// Gives up waiting for a validation answer. With the state back at unknown, the next GetStatus
// runs CheckDefinition, which asks for a validation again.
void GQXEHotFolderData::ResetPendingState() {
  if (mConfigStatus != kStatePending && GQXCDataExtended::GetStatus() != kStatePending) return;
  mConfigStatus = kStateUnknown;
  SetState(kStateUnknown);
}

// Combines mNewStatus, from the definition check, with mConfigStatus, from the validation, so that
// the worse one wins: a definition warning with a validation error gives an error. When the
// definition is OK, the validation state is taken as it stands, even if it is still pending.
void GQXEHotFolderData::MergeStates() {
  switch (mNewStatus) {
    case kStateOK:
      SetState(mConfigStatus);
      break;
    case kStateError:
      SetState(kStateError);
      break;
    case kStateWarning:
      SetState(mConfigStatus == kStateError ? kStateError : kStateWarning);
      break;
    default:
      GQXCLogSupport::LogIllegalValue("GQXEHotFolderData::MergeStates", "mNewStatus", mNewStatus);
      SetState(kStatePending);
      break;
  }
  // The validation's messages are appended to those of the definition check. CheckDefinition sets
  // the lists afresh before it comes here, so that they do not pile up from one check to the next.
  GTable<GQXCDataString> errors;
  errors.CopyFrom(GetErrorStringIDs());
  for (int i = 0; i < mValidationErrors.Count(); ++i) errors.Append(mValidationErrors[i]);
  SetErrorStringIDs(errors);
  GTable<GQXCDataString> warnings;
  warnings.CopyFrom(GetWarningStringIDs());
  for (int i = 0; i < mValidationWarnings.Count(); ++i) warnings.Append(mValidationWarnings[i]);
  SetWarningStringIDs(warnings);
}

// Receives the answer to the validation that CheckDefinition requested. It keeps the messages,
// notes the dates of the validated files and merges the result with mNewStatus, which is still
// that of the last definition check.
void GQXEHotFolderData::SetValidatedConfiguration(const GTable<GQXCDataString>& errors,
                                                  const GTable<GQXCDataString>& warnings) {
  mValidationErrors.CopyFrom(errors);
  mValidationWarnings.CopyFrom(warnings);
  mConfigStatus = errors.Count() > 0 ? kStateError : warnings.Count() > 0 ? kStateWarning : kStateOK;
  // The dates are the reference that IsValidationStillValid compares with later. They are noted
  // only when the flag was cleared, by a changed setting or by a comparison that failed, so a
  // reference still in force is not overwritten.
  if (!mPdfProfileDatesValid) {
    mPdfProfileDatesValid = true;
    FileDates(GetPdfProfile(), mPdfProfileCreated, mPdfProfileModified);
  }
  if (!mActionListDatesValid) {
    const GTable<GPathName>& lists = GetActionLists();
    for (int i = 0; i < lists.Count(); ++i) {
      ActionListDates dates;
      // A missing list gets no entry. The number of entries then differs from the number of lists,
      // which makes IsValidationStillValid fail, and the validation is asked for again at the next
      // check.
      if (!FileDates(lists[i], dates.mCreated, dates.mModified)) continue;
      dates.mSeen = true;
      mActionListDates.Insert(lists[i], dates);
    }
    mActionListDatesValid = true;
  }
  if (!mReportLayoutDatesValid) {
    mReportLayoutDatesValid = true;
    FileDates(GetPdfReportLayoutPath(), mReportLayoutCreated, mReportLayoutModified);
  }
  const int32_t before = GQXCDataExtended::GetStatus();
  MergeStates();
  // Sent only when the merged status differs, so an answer that confirms the present state causes
  // no traffic.
  if (GQXCDataExtended::GetStatus() != before) SendHotFolderUpdate(false);
}

// Turns the bits collected by the setters into actions and clears those it has handled. A changed
// profile, action list or report setting discards the old validation; a changed input folder,
// active state or subfolder setting makes a new job folder request due. The bits for saving,
// checking, fonts and colours are left for the methods that use them.
void GQXEHotFolderData::UpdateAfterChange() {
  mEventNeedsToBeSent = false;
  bool jobFolderChanged = (mDataDidChange & (kChangeActive | kChangeInputFolder)) != 0;
  mDataDidChange &= ~(kChangeActive | kChangeInputFolder);
  bool configChanged = false;
  if (mDataDidChange & kChangePdfProfile) {
    mValidationErrors.RemoveAll();
    mValidationWarnings.RemoveAll();
    // An empty setting has no file whose dates could be out of date, so it counts as valid at
    // once; otherwise the flag makes SetValidatedConfiguration note new dates. The action lists
    // and the report layout below follow the same rule.
    mPdfProfileDatesValid = GetPdfProfile().IsEmpty();
    mDataDidChange &= ~kChangePdfProfile;
    configChanged = true;
  }
  if (mDataDidChange & kChangeActionLists) {
    mValidationErrors.RemoveAll();
    mValidationWarnings.RemoveAll();
    mActionListDates.RemoveAll();
    mActionListDatesValid = GetActionLists().Count() == 0;
    mDataDidChange &= ~kChangeActionLists;
    configChanged = true;
  }
  if (mDataDidChange & kChangeReport) {
    mValidationErrors.RemoveAll();
    mValidationWarnings.RemoveAll();
    mReportLayoutDatesValid = GetPdfReportLayoutPath().IsEmpty();
    mDataDidChange &= ~kChangeReport;
    configChanged = true;
  }
  if (mDataDidChange & kChangeSubFolders) {
    mDataDidChange &= ~kChangeSubFolders;
    jobFolderChanged = true;
  }
  if (jobFolderChanged) {
    GTable<JobFolderData> folders;
    JobFolderData folder;
    GetJobFolderData(folder);
    folders.Append(folder);
    Queue(new GQXEMethodRequest_E_FIM_UpdateJobFolder(folders, false));
  }
  if (configChanged) {
    // With no profile, action list or report layout there is nothing to ask the validation for,
    // and the result is OK straight away. Otherwise unknown makes the next CheckDefinition request
    // one.
    const bool nothingToValidate =
        GetPdfProfile().IsEmpty() && GetActionLists().Count() == 0 && GetPdfReportLayoutPath().IsEmpty();
    mConfigStatus = nothingToValidate ? kStateOK : kStateUnknown;
  }
  // Arms the one-time message about a missing resource again, since the changed definition may
  // name other files and folders.
  if (GQXCDataExtended::GetStatus() == kStateOK) mEventNeedsToBeSent = true;
}

// The job folder data is gathered now and travels with the request, so it shows the state at this
// moment even if the request runs later.
void GQXEHotFolderData::SendHotFolderUpdate(bool force) {
  GTable<JobFolderData> folders;
  JobFolderData folder;
  GetJobFolderData(folder);
  folders.Append(folder);
  Queue(new GQXEMethodRequest_E_FIM_UpdateJobFolder(folders, force));
  GTable<GString> ids;
  ids.Append(mLeaf);
  Queue(new GQXEMethodRequest_UI_E_UpdateHotFolder(ids));
}

// Does nothing for a hot folder that is already stopped. The update goes out after SetActive, so
// that the job folder data built for it already says that nothing can be processed.
void GQXEHotFolderData::Deactivate() {
  if (!GetActive()) return;
  SetActive(false);
  SendHotFolderUpdate(false);
}

bool GQXEHotFolderData::CanProcess() {
  // The state is asked first, also of a stopped hot folder: asking runs a configuration check
  // that is due.
  const bool usable = IsConfigurationUsable();
  return GetActive() && usable;
}

// Unknown and pending count as unusable, so nothing is processed until a requested validation has
// answered. Warnings do not stop processing.
bool GQXEHotFolderData::IsConfigurationUsable() {
  const int32_t state = GetStatus();
  return state == kStateOK || state == kStateWarning;
}

// The hot folder's own folders come first, then the global ones. The list is rebuilt only while
// kChangeFonts is set: a change of the global preferences shows here only once that bit is raised.
// The reference is to a member that the next rebuild changes.
const GTable<GPathName>& GQXEHotFolderData::GetEffectiveFontFolders() {
  if (mDataDidChange & kChangeFonts) {
    mEffectiveFontFolders.CopyFrom(GetFontFolderPaths());
    if (const GQXCPreferences* preferences = GetPreferences()) {
      const GTable<GPathName>& global = preferences->GetFontFolders();
      for (int i = 0; i < global.Count(); ++i) mEffectiveFontFolders.Append(global[i]);
    }
    mDataDidChange &= ~kChangeFonts;
  }
  return mEffectiveFontFolders;
}

// Cached in the same way, under kChangeColor. Without installed preferences there is nothing to
// merge with, and the hot folder's own settings apply unchanged.
const GQXCColorManagementSettings& GQXEHotFolderData::GetEffectiveColorManagementSettings() {
  if (mDataDidChange & kChangeColor) {
    const GQXCPreferences* preferences = GetPreferences();
    if (preferences != nullptr)
      GQXCDataExtended::GetEffectiveColorManagementSettings(preferences->GetColorManagementSettings(),
                                                            mEffectiveColorSettings);
    else
      mEffectiveColorSettings = GetColorManagementSettings();
    mDataDidChange &= ~kChangeColor;
  }
  return mEffectiveColorSettings;
}

void GQXEHotFolderData::GetJobFolderData(JobFolderData& out) {
  out.mUID = mLeaf;
  out.mPath = GetInputFolderPath();
  out.mActive = true;
  out.mSubFolderHandling = GetSubFolderHandling();
  // A stopped hot folder shows itself here, since mActive above is set to true regardless. Asking
  // can run a definition check that is due, which is why this method is not const.
  out.mCanProcess = CanProcess();
  out.mPreferOSCalls = mPreferOSCalls;
  out.mRemoveEmptySubFolders = GetRemoveEmptyFolders();
}

void GQXEHotFolderData::GetHotFolderStatus(bool enabled, GQXCHotFolderStatus& out) const {
  GTable<GPathName> folders;
  // The position in the list is the folder type, so kNoFolderType gets an empty path as a
  // placeholder; leaving it out would shift the types after it.
  for (int32_t type = 0; type < GQXCHotFolderStatus::kFolderCount; ++type)
    folders.Append(type == kNoFolderType ? GPathName() : GetFolderPath(type));
  out.SetHotFolders(folders);
  out.SetHotFolderID(mLeaf);
  out.SetEnabled(enabled);
}

// Checks the definition on the spot, then brings in the validation: an earlier answer that still
// holds is merged, one that is out of date is dropped, and where none exists a new one is
// requested and the state becomes pending until SetValidatedConfiguration is called.
void GQXEHotFolderData::CheckDefinition() {
  mNewStatus = kStateUnknown;
  GTable<GQXCDataString> errors;
  GTable<GQXCDataString> warnings;
  uint8_t inputFolderExists = 1;
  const GTable<GPathName> known;
  GQXCCheckDataintegrity::CheckAll(*this, GetPreferences(), known, errors, warnings, inputFolderExists);
  SetErrorStringIDs(errors);
  SetWarningStringIDs(warnings);
  mNewStatus = errors.Count() > 0 ? kStateError : warnings.Count() > 0 ? kStateWarning : kStateOK;
  if (mNewStatus == kStateOK && mHasNeverBeenStatusUpdated) mEventNeedsToBeSent = true;
  mHasNeverBeenStatusUpdated = false;
  // A hot folder that was OK reports a missing resource once; becoming OK again re-arms it.
  if (mEventNeedsToBeSent && GetActive() && IsResourceMissing()) {
    GQXCLogSupport::Log(GQXCDataString(kMsgResourceUnavailable));
    mEventNeedsToBeSent = false;
  }

  // These three states mean that a validation has answered. While one is pending, its outcome is
  // awaited and nothing is merged here.
  if (mConfigStatus == kStateOK || mConfigStatus == kStateError || mConfigStatus == kStateWarning) {
    if (IsValidationStillValid()) {
      const int32_t before = GQXCDataExtended::GetStatus();
      MergeStates();
      // SendHotFolderUpdate leads through CanProcess back to GetStatus, which can run this check
      // again while kChangeCheck is still set. That inner run finds the same status and sends
      // nothing, which ends the nesting. The update is forced when the input folder is back after
      // the last check missed it; mInputFolderDisappeared still holds that earlier result.
      if (GQXCDataExtended::GetStatus() != before)
        SendHotFolderUpdate(inputFolderExists != 0 && mInputFolderDisappeared);
    } else {
      mConfigStatus = kStateUnknown;
      mValidationErrors.RemoveAll();
      mValidationWarnings.RemoveAll();
    }
  }
  // Also reached in the same pass when the validation was just found out of date. If the request
  // is not accepted, the state stays unknown and the next check tries again.
  if (mConfigStatus == kStateUnknown && RequestValidation(*this)) {
    mConfigStatus = kStatePending;
    SetState(kStatePending);
  }
  mDataDidChange &= ~kChangeCheck;
  mInputFolderDisappeared = inputFolderExists == 0;
}

bool GQXEHotFolderData::IsResourceMissing() const {
  // A path that is not absolute is not reported as missing, so settings left empty or relative
  // raise no message.
  const auto missingFile = [](const GPathName& path) { return path.IsAbsolute() && !GSafeFileExists(path); };
  const auto missingFolder = [](const GPathName& path) { return path.IsAbsolute() && !IsExistingFolder(path); };
  if (missingFolder(GetInputFolderPath()) || missingFile(GetPdfProfile()) || missingFile(GetPdfReportLayoutPath()))
    return true;
  const GTable<GPathName>& lists = GetActionLists();
  for (int i = 0; i < lists.Count(); ++i)
    if (missingFile(lists[i])) return true;
  for (int32_t type = 0; type <= kOutputFolderCount; ++type)
    if (type != kNoFolderType && missingFolder(GetFolderPath(type))) return true;
  return false;
}

// Compares the files' present dates with those noted at the last validation. A false result makes
// CheckDefinition discard the messages and ask again.
bool GQXEHotFolderData::IsValidationStillValid() {
  GDateTime created;
  GDateTime modified;
  // A profile that is empty or missing leaves the flag as it was: the absence of a file alone does
  // not call for a new validation.
  if (FileDates(GetPdfProfile(), created, modified))
    mPdfProfileDatesValid = created == mPdfProfileCreated && modified == mPdfProfileModified;
  const GTable<GPathName>& lists = GetActionLists();
  // Unlike the other flags this one is worked out anew each time. The count catches lists without
  // noted dates, and the loop ends at the first list whose dates differ.
  mActionListDatesValid = lists.Count() == mActionListDates.Count();
  for (int i = 0; i < lists.Count() && mActionListDatesValid; ++i) {
    if (!FileDates(lists[i], created, modified)) continue;
    ActionListDates* dates = mActionListDates.Find(lists[i]);
    if (dates != nullptr && dates->mCreated == created && dates->mModified == modified) {
      dates->mSeen = true;
    } else {
      if (dates != nullptr) dates->mSeen = false;
      mActionListDatesValid = false;
    }
  }
  if (FileDates(GetPdfReportLayoutPath(), created, modified))
    mReportLayoutDatesValid = created == mReportLayoutCreated && modified == mReportLayoutModified;
  bool languageValid = true;
  if (const GQXCPreferences* preferences = GetPreferences()) {
    const GString current = GetLanguage().IsEmpty() ? preferences->GetLanguage() : GetLanguage();
    // Only the Japanese tables change what the library validates.
    const GString japanese("jaJA");
    // Going from "enUS" to "deDE" keeps the validation, while going to or from "jaJA" ends it.
    if (mCurrentLanguage == japanese || current == japanese) languageValid = mCurrentLanguage == current;
    // Noted even when the result is false, so a change of language is reported by one call only;
    // the caller has to act on it then.
    mCurrentLanguage = current;
  }
  return mPdfProfileDatesValid && mActionListDatesValid && mReportLayoutDatesValid && languageValid;
}

// Starts the wait for a file from the present moment, replacing any earlier record. It serves both
// the first sighting and each change seen later.
void GQXEHotFolderData::RecordFileSize(const GPathName& file) {
  try {
    FileSizeRecord record;
    FileIdentity identity;
    bool stated = false;
    record.mSize = SizeOfPending(file, identity, stated);
    if (stated) {
      record.mModifiedSeconds = identity.mModifiedSeconds;
      record.mModifiedNanoseconds = identity.mModifiedNanoseconds;
    }
    record.mChangedAt = GQXEClock::Get().Seconds();
    record.mLookedAt = record.mChangedAt;
    mFileSizeRecords.Insert(file, record);
  } catch (const GException&) {
    // No record: the next examination tries again.
  }
}

// The wait runs from the last look that saw the file change, never from a whole second: a file is
// ready once it has stood unchanged (size and modification time) for more than its waiting time.
// Between its sighting and the end of its wait it is read at most once per kLookInterval, so
// that a file waiting in a long queue costs nothing while nothing can be learnt.
bool GQXEHotFolderData::IsFileChanging(const GPathName& file) {
  // A file without a record gets one and counts as changing, so at least one later look is needed
  // before it can be taken, even with a waiting time of 0.
  FileSizeRecord* record = mFileSizeRecords.Find(file);
  if (record == nullptr) {
    RecordFileSize(file);
    return true;
  }
  // Once confirmed, the file is not examined again until its record is replaced or removed, which
  // keeps later passes cheap.
  if (record->mConfirmed) return false;
  // An empty file has its own waiting time, because its content may still be to come: by default
  // 3600 seconds against 10 for a file with content.
  const double waiting = record->mSize != 0 ? GetProcessingDelay() : GetTimeFileSizeZero();
  const double now = GQXEClock::Get().Seconds();
  // The comparison is strict: with a change seen at 100.0 and a wait of 10, the file is still
  // waiting at 110.0 and due at 110.1.
  const bool waitOver = waiting <= 0 || now - record->mChangedAt > waiting;
  if (!waitOver && now - record->mLookedAt < kLookInterval) return true;
  try {
    FileIdentity identity;
    bool stated = false;
    const int64_t size = SizeOfPending(file, identity, stated);
    if (size != record->mSize ||
        (stated && (identity.mModifiedSeconds != record->mModifiedSeconds ||
                    identity.mModifiedNanoseconds != record->mModifiedNanoseconds))) {
      RecordFileSize(file);
      return true;
    }
    record->mLookedAt = now;
    // The end of the wait alone is not enough: the file is confirmed only by this look, made after
    // the wait ran out and finding size and time unchanged. Earlier looks merely move mLookedAt
    // on.
    record->mConfirmed = waitOver;
    return !waitOver;
  } catch (const GException&) {
    return true;
  }
}

// Returns the earliest time, on the GQXEClock scale, at which a waiting file can become ready, or
// -1 when none is waiting. The caller can use it to look again sooner than its regular pace.
double GQXEHotFolderData::NextReadyTime() const {
  double next = -1;
  for (const GPathName& file : mPendingFilesToProcess) {
    const FileSizeRecord* record = mFileSizeRecords.Find(file);
    // A file without a record, or one ready but not taken (in use, kept back), is looked at again
    // at the engine's regular pace.
    if (record == nullptr || record->mConfirmed || mFilesToIgnore.Contains(file) ||
        mFilesInProcess.Contains(file) || mUnmovableFiles.Contains(file))
      continue;
    const double waiting = record->mSize != 0 ? GetProcessingDelay() : GetTimeFileSizeZero();
    // Ready once more than the waiting time has passed: a millisecond after it.
    const double due = waiting <= 0 ? record->mLookedAt : record->mChangedAt + waiting + 0.001;
    if (next < 0 || due < next) next = due;
  }
  return next;
}

// Examines files ahead of the request for a job, so that their waits run side by side. The limit
// counts ready files only: with a limit of 10 the walk passes over any number that are still
// waiting and stops after the tenth ready one. The results stay in the size records, where
// GetNextProcessingFile finds them.
void GQXEHotFolderData::PreCheckPendingFiles() {
  const int limit = GetNumberFileSizeChecked();
  int ready = 0;
  for (int i = 0; i < mPendingFilesToProcess.Count() && ready < limit; ++i) {
    const GPathName file = mPendingFilesToProcess[i];
    if (mFilesToIgnore.Contains(file)) continue;
    if (!IsFileChanging(file)) ++ready;
  }
}

int GQXEHotFolderData::GetTimeFileSizeZero() { return CheckingSetting("TimeFileSizeZero", kDefaultTimeFileSizeZero); }

int GQXEHotFolderData::GetNumberFileSizeChecked() {
  return CheckingSetting("NumberFileSizeChecked", kDefaultNumberFileSizeChecked);
}

int GQXEHotFolderData::GetProcessingDelay() {
  const GQXCPreferences* preferences = GetPreferences();
  // A preference of 0 is honoured and means no wait; the default serves only while no preferences
  // are installed.
  return preferences != nullptr ? preferences->GetProcessingDelay() : kDefaultProcessingDelay;
}

// Writes the state for a dump without changing it: the stored states are printed directly and
// GetStatus is not called, as that could run a check and queue requests.
void GQXEHotFolderData::WriteHotFolderState(GQXCDumpStream& out) const {
  out << "\nGQXEHotFolderData\n--------------\n";
  GQXCDumpPrinters::WriteAddress(out, this) << "\n";
  out << "mName = " << GetName() << "\n";
  out << "mLeaf = " << mLeaf << "\n";
  out << "mPreferOSCalls = " << mPreferOSCalls << "\n";
  out << "mDataDidChange = " << static_cast<long long>(mDataDidChange) << "\n";
  out << "mPendingFilesToProcess = ";
  for (const GPathName& path : mPendingFilesToProcess) out << "\n\t" << path.GetInternalString();
  out << "\nmFilesToIgnore = ";
  GHashTableIterator<GPathName, uint8_t> ignored(mFilesToIgnore);
  while (ignored.Next()) out << "\n\t" << ignored.Key().GetInternalString() << " - " << static_cast<int>(ignored.Value());
  // The set is written as the preference text format writes one, for the reader's eye only.
  out << "\nmFilesInProcess = \n#BEGINSET\n";
  GHashTableIterator<GPathName, uint8_t> inProcess(mFilesInProcess);
  while (inProcess.Next()) {
    // A copy, because GQuoteString changes the text in place.
    GString path(inProcess.Key().GetInternalString());
    GQuoteString(path);
    out << path << "\n";
  }
  out << "#ENDSET\n";
  out << "mUnmovableFiles = ";
  GHashTableIterator<GPathName, FileIdentity> unmovable(mUnmovableFiles);
  while (unmovable.Next()) out << "\n\t" << unmovable.Key().GetInternalString();
  // Why a pending file is not taken yet: a file whose wait is over and is still not taken is in
  // use, unreadable or waits for a free processor.
  out << "\nmFileSizeRecords = ";
  // Read once, so that all ages below refer to the same moment. They are cut to whole seconds:
  // 12.7 is shown as 12.
  const double now = GQXEClock::Get().Seconds();
  GHashTableIterator<GPathName, FileSizeRecord> sizes(mFileSizeRecords);
  while (sizes.Next()) {
    const FileSizeRecord& record = sizes.Value();
    out << "\n\t" << sizes.Key().GetInternalString() << " - size " << static_cast<long long>(record.mSize)
        << ", changed " << static_cast<long long>(now - record.mChangedAt) << " s ago, "
        << (record.mConfirmed ? "stands still" : "waits");
  }
  out << "\n";
  out << "mConfigStatus = ";
  GQXCDumpPrinters::WriteHotFolderState(out, mConfigStatus) << "\n";
  out << "mNewStatus = ";
  GQXCDumpPrinters::WriteHotFolderState(out, mNewStatus) << "\n";
  out << "mCurrentLanguage = " << mCurrentLanguage << "\n";
  out << "mInputFolderDisappeared = " << mInputFolderDisappeared << "\n";
  out << "mEventNeedsToBeSent = " << mEventNeedsToBeSent << "\n";
  out << "mHasNeverBeenStatusUpdated = " << mHasNeverBeenStatusUpdated << "\n";
  // The hot folder's messages: the definition check's own, then the validation's.
  out << "mErrorStringIDs = ";
  for (const GQXCDataString& message : GetErrorStringIDs()) out << "\n\t" << message.ToString();
  out << "\nmWarningStringIDs = ";
  for (const GQXCDataString& message : GetWarningStringIDs()) out << "\n\t" << message.ToString();
  out << "\n";
}
