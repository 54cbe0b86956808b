/*
 * Examines a hot folder definition and reports what it finds as message numbers with parameters,
 * keeping errors and warnings apart. CheckAll() runs its checks one after another and none ends
 * the run, so a caller gets the findings of all of them together. The lists are only appended to,
 * and earlier entries stay. Input, outcome and report folders are resolved against the base folder
 * before the disk is asked, and those in knownFolders count as present even when they are not
 * there yet.
 */
#include "common/check/GQXCCheckDataintegrity.h"

#include "base/container/GTable.h"
#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/colour/GCICCProfileHeader.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "common/settings/GQXCPreferences.h"

namespace {
using Folder = GQXCDataBasic::FolderType;

// Some numbers are reached by adding to these. Each of the three profile ids is followed by three
// more, such as 40720111 to 40720113, and kMsgWordGray by the words for RGB, CMYK and Lab. Ids in
// between must not be given to other messages.
enum : int32_t {
  kMsgPdfProfileMissing = 40720000,
  kMsgActionListMissing = 40720001,
  kMsgNoProfileOrActionList = 40720002,
  kMsgHotFolderFontFolderMissing = 40720003,
  kMsgPreferencesFontFolderMissing = 40720004,
  kMsgNoInputFolder = 40720010,
  kMsgInputFolderMissing = 40720011,
  kMsgNoNonPDFFolder = 40720027,
  kMsgNoReportFolders = 40720028,
  kMsgReportFoldersUnused = 40720035,
  kMsgNonPDFFolderMissing = 40720036,
  kMsgBaseFolderRelative = 40720061,
  kMsgNoBaseFolder = 40720062,
  kMsgWordSource = 40720100,
  kMsgWordTarget = 40720101,
  kMsgWordGray = 40720102,
  kMsgImageProfiles = 40720110,
  kMsgImageOnlyProfiles = 40720120,
  kMsgOtherObjectProfiles = 40720130,
  kMsgChangeProfileWithoutProfile = 40720150,
  kMsgVouchedWithoutProfile = 40720151,
  kMsgNoNotificationAddress = 40720161,
  kMsgNoSmtpServerName = 40720162,
  kMsgNoSmtpServerPort = 40720163,
  kMsgNoUserName = 40720164,
  kMsgNoUserAddress = 40720165,
  kMsgNoReportLayout = 40720170,
  kMsgReportLayoutMissing = 40720171,
  kMsgNoHotFolderName = 40720172,
};

void Add(GTable<GQXCDataString>& list, int32_t id) { list.Append(GQXCDataString(id)); }

// The path a folder of the definition stands for. A relative path marked relative to an absolute
// base folder names the folder below the base folder: checking the stored text as it is would call
// every such folder missing, however real it is.
GPathName EffectivePath(const GQXCDataExtended& data, int32_t type) {
  const GPathName& path = data.GetFolderPath(type);
  const GPathName& base = data.GetBaseFolderPath();
  // In these cases the stored path comes back unchanged, so callers have to expect an empty or
  // still relative result.
  if (path.IsEmpty() || path.IsAbsolute() || !data.IsFolderPathRelative(type) || base.IsEmpty() || base.IsRelative())
    return path;
  // With the base folder /jobs, the relative path out becomes /jobs/out.
  return GPathName(base, path.GetInternalString());
}

// An empty path is not missing here; whether a folder has to be set at all is for the caller to
// decide. A folder in knownFolders passes without being on the disk.
bool IsMissing(const GPathName& folder, const GTable<GPathName>& knownFolders) {
  return !folder.IsEmpty() && !IsExistingFolder(folder) && !knownFolders.Contains(folder);
}

// Unlike IsMissing(), this counts an empty path as missing, since its callers need a profile.
bool IsProfileMissing(const GPathName& profile) { return profile.IsEmpty() || !GSafeFileExists(profile); }

// The folder is the input folder itself, or lies inside it when insideToo. Decided on the
// components in one pass: a walk up by parents costs the square of the path's length, which a
// caller's path of many thousand components turned into minutes under the process lock.
bool IsInputFolder(const GPathName& folder, const GPathName& input, bool insideToo) {
  // A relative path has no fixed place on the disk, so it cannot be compared with the input
  // folder.
  if (folder.IsEmpty() || folder.IsRelative()) return false;
  if (folder == input) return true;
  return insideToo && folder.IsUnder(input);
}

void CheckProfileLists(const GQXCDataExtended& data, GTable<GQXCDataString>& errors) {
  const GPathName& profile = data.GetPdfProfile();
  if (!profile.IsEmpty() && !GSafeFileExists(profile)) Add(errors, kMsgPdfProfileMissing);
  const GTable<GPathName>& lists = data.GetActionLists();
  for (int i = 0; i < lists.Count(); ++i) {
    if (GSafeFileExists(lists[i])) continue;
    // The message carries the position in the list, counted from 0, so that the entry can be told
    // from others that are missing.
    GQXCDataString message(kMsgActionListMissing);
    message.AddInt32(i);
    errors.Append(message);
  }
  // One of the two is enough. A profile that is set but not found has its own message above and
  // does not count as absent here.
  if (profile.IsEmpty() && lists.Count() == 0) Add(errors, kMsgNoProfileOrActionList);
}

void CheckInputFolder(const GQXCDataExtended& data, const GPathName& input, const GTable<GPathName>& knownFolders,
                      GTable<GQXCDataString>& errors, uint8_t& inputFolderExists) {
  if (input.IsEmpty()) {
    Add(errors, kMsgNoInputFolder);
  } else if (input.IsRelative()) {
    // Left relative only while the base folder is unusable, which the base folder check reports.
    if (!data.GetIsRelativeInputFolderPath()) Add(errors, kMsgInputFolderMissing);
  } else {
    const bool exists = IsExistingFolder(input);
    // This says what is on the disk. A folder that is merely in knownFolders raises no error but
    // leaves the value at 0.
    inputFolderExists = exists ? 1 : 0;
    if (!exists && !knownFolders.Contains(input)) Add(errors, kMsgInputFolderMissing);
  }
}

void CheckOutcomeFolders(const GQXCDataExtended& data, const GTable<GPathName>& knownFolders,
                         GTable<GQXCDataString>& errors) {
  // A group uses three numbers in a row: firstId when neither folder is set, the next when the
  // original folder is missing, and the one after when the processed folder is. For the success
  // folders these are 40720012, 40720013 and 40720014.
  struct Pair {
    int32_t output;  // processed documents; the original documents' type is two above
    int32_t firstId;
  };
  static const Pair kPairs[] = {{Folder::kSuccessOutput, 40720012},        {Folder::kErrorOutput, 40720015},
                                {Folder::kNonCritFailureOutput, 40720018}, {Folder::kFailureOutput, 40720054},
                                {Folder::kWarningOutput, 40720021},        {Folder::kFixOutput, 40720024}};
  for (const Pair& pair : kPairs) {
    const GPathName processed = EffectivePath(data, pair.output);
    const GPathName original = EffectivePath(data, pair.output + 2);
    // One folder of the pair is enough, so an empty one is reported only when the other is empty
    // too. The continue leaves out the two checks below, which would find nothing for empty paths.
    if (processed.IsEmpty() && original.IsEmpty()) {
      Add(errors, pair.firstId);
      continue;
    }
    if (IsMissing(original, knownFolders)) Add(errors, pair.firstId + 1);
    if (IsMissing(processed, knownFolders)) Add(errors, pair.firstId + 2);
  }
}

void CheckNonPDFAndReportFolders(const GQXCDataExtended& data, const GTable<GPathName>& knownFolders,
                                 GTable<GQXCDataString>& errors, GTable<GQXCDataString>& warnings) {
  const int32_t format = data.GetReportOutputFormat();
  const GPathName nonPDFOriginal = EffectivePath(data, Folder::kNonPDFOriginal);
  // Non-PDF files leave a trace if their folder is set, or if reports are written and the non-PDF
  // log folder is set. The warning appears when neither holds.
  if (nonPDFOriginal.IsEmpty() && (format == 0 || data.GetFolderPath(Folder::kNonPDFLog).IsEmpty()))
    Add(warnings, kMsgNoNonPDFFolder);
  if (IsMissing(nonPDFOriginal, knownFolders)) Add(errors, kMsgNonPDFFolderMissing);

  struct Report {
    int32_t type;
    int32_t missingId;
  };
  static const Report kReports[] = {{Folder::kSuccessLog, 40720029},        {Folder::kErrorLog, 40720030},
                                    {Folder::kFailureLog, 40720057},        {Folder::kNonCritFailureLog, 40720031},
                                    {Folder::kWarningLog, 40720032},        {Folder::kFixLog, 40720033},
                                    {Folder::kNonPDFLog, 40720034}};
  bool anySet = false;
  // Whether a folder is set can be read from the stored path; resolving it is needed only for the
  // look at the disk below.
  for (const Report& report : kReports) anySet = anySet || !data.GetFolderPath(report.type).IsEmpty();
  // Format 0 writes no reports. Folders set all the same give one warning, and whether they exist
  // is not checked.
  if (format == 0) {
    if (anySet) Add(warnings, kMsgReportFoldersUnused);
    return;
  }
  if (!anySet) {
    Add(errors, kMsgNoReportFolders);
    return;
  }
  for (const Report& report : kReports) {
    if (IsMissing(EffectivePath(data, report.type), knownFolders)) Add(errors, report.missingId);
  }
}

void CheckFoldersAgainstInput(const GQXCDataExtended& data, const GPathName& input, GTable<GQXCDataString>& errors) {
  if (input.IsEmpty()) return;
  // Indexed by folder type, so the order must follow the type numbers from 0 to 20. Type 15 has no
  // message; its 0 is a filler that the loop skips. A new type needs an entry at its own position.
  static const int32_t kSameAsInputIds[] = {40720039, 40720037, 40720038, 40720042, 40720040, 40720041, 40720060,
                                            40720058, 40720059, 40720051, 40720049, 40720050, 40720048, 40720046,
                                            40720047, 0,        40720052, 40720053, 40720045, 40720043, 40720044};
  // While the warning and fix folders follow the success folders, the following ones are copies
  // of folders checked already.
  const bool following = data.GetWarningFixFoldersBehavior() == GQXCDataExtended::kWarningFixUseSuccess;
  // With the input folder /in, a target /in/done is an error only when subfolders are handled too;
  // /in itself is one in either case.
  const bool insideToo = data.GetSubFolderHandling() != 0;
  for (int32_t type = 0; type <= Folder::kNonCritFailureOriginal; ++type) {
    if (type == 15) continue;
    if (following && ((type >= Folder::kFailureOutput && type <= Folder::kWarningOriginal) ||
                      type >= Folder::kNonCritFailureOutput))
      continue;
    if (IsInputFolder(EffectivePath(data, type), input, insideToo)) Add(errors, kSameAsInputIds[type]);
  }
}

void CheckBaseFolder(const GQXCDataExtended& data, GTable<GQXCDataString>& errors) {
  bool usesRelative = !data.GetInputFolderPath().IsEmpty() && data.GetIsRelativeInputFolderPath();
  // The loop ends at the first relative folder, because one is enough to need the base folder.
  for (int32_t type = 0; type <= Folder::kNonCritFailureOriginal && !usesRelative; ++type) {
    if (type == 15) continue;
    usesRelative = !data.GetFolderPath(type).IsEmpty() && data.IsFolderPathRelative(type);
  }
  // An empty or relative base folder does no harm while nothing refers to it, so it is reported
  // only when something does.
  if (!usesRelative) return;
  const GPathName& base = data.GetBaseFolderPath();
  if (base.IsEmpty()) {
    Add(errors, kMsgNoBaseFolder);
  } else if (base.IsRelative()) {
    Add(errors, kMsgBaseFolderRelative);
  }
}

void CheckFontFolders(const GTable<GPathName>& folders, int32_t id, GTable<GQXCDataString>& errors) {
  for (const GPathName& folder : folders) {
    // Font folders are looked up as stored: neither the base folder nor knownFolders plays a part
    // here.
    if (IsExistingFolder(folder)) continue;
    GQXCDataString message(id);
    message.AddString(folder.GetLeafName());
    errors.Append(message);
  }
}

// The result is the first fault found: baseId for no profile, 1 more for a missing file, 2 more
// for an invalid header and 3 more for another colour space. With 40720110 as the base, an
// existing CMYK profile in the RGB place gives 40720113. A fitting profile leaves the function
// without a message.
void CheckProfile(const GPathName& profile, int32_t baseId, int32_t kindWord, int32_t colourWord, int32_t expected,
                  GTable<GQXCDataString>& errors) {
  int32_t id = baseId;
  if (!profile.IsEmpty()) {
    if (!GSafeFileExists(profile)) {
      id = baseId + 1;
    } else {
      const GCICCProfileHeader header(profile);
      if (!header.IsValid()) {
        id = baseId + 2;
      } else if (header.GetColorSpace() != expected) {
        id = baseId + 3;
      } else {
        return;
      }
    }
  }
  GQXCDataString message(id);
  message.AddStringID(kindWord);
  message.AddStringID(colourWord);
  // The message for a wrong colour space takes three parameters, the other ones two.
  if (id == baseId + 3) message.AddStringID(colourWord);
  errors.Append(message);
}

void CheckProfileRecord(const GQXCColorManagementObject& record, int32_t baseId, GTable<GQXCDataString>& errors) {
  static const int32_t kSpaces[] = {GCICCProfileHeader::kGray, GCICCProfileHeader::kRGB, GCICCProfileHeader::kCMYK,
                                    GCICCProfileHeader::kLab};
  const GPathName* const sources[] = {&record.mSourceGray, &record.mSourceRGB, &record.mSourceCMYK,
                                      &record.mSourceLab};
  const GPathName* const targets[] = {&record.mTargetGray, &record.mTargetRGB, &record.mTargetCMYK,
                                      &record.mTargetLab};
  // The arrays and the message words share one order, gray, RGB, CMYK, Lab. For i = 2 the CMYK
  // path, the CMYK signature and the word 40720104 go together, so a change of order has to be
  // made in all of them.
  for (int i = 0; i < 4; ++i) CheckProfile(*sources[i], baseId, kMsgWordSource, kMsgWordGray + i, kSpaces[i], errors);
  // When the targets follow the sources, checking them would report the same faults a second time.
  if (record.mSameAsSource) return;
  for (int i = 0; i < 4; ++i) CheckProfile(*targets[i], baseId, kMsgWordTarget, kMsgWordGray + i, kSpaces[i], errors);
}

void CheckColourProfiles(const GQXCDataExtended& data, const GQXCPreferences& preferences,
                         GTable<GQXCDataString>& errors) {
  GQXCColorManagementSettings settings;
  // The outcome depends on the definition and the preferences together, which is why CheckAll()
  // leaves this check out when there are no preferences.
  data.GetEffectiveColorManagementSettings(preferences.GetColorManagementSettings(), settings);
  const GQXCColorManagementObject& image = settings.GetImageData();
  const GQXCColorManagementObject& other = settings.GetOtherData();
  switch (settings.GetObjectType()) {
    case GQXCColorManagementSettings::kAllObjectsSame:
      // When all objects are treated alike, the image record stands for them all. Its messages
      // start at 40720110, while images on their own start at 40720120.
      if (image.mEnabled) CheckProfileRecord(image, kMsgImageProfiles, errors);
      break;
    case GQXCColorManagementSettings::kImageOtherObjects:
      if (image.mEnabled) CheckProfileRecord(image, kMsgImageOnlyProfiles, errors);
      if (other.mEnabled) CheckProfileRecord(other, kMsgOtherObjectProfiles, errors);
      break;
    default:
      break;
  }
}

void CheckNotification(const GQXCDataExtended& data, const GQXCPreferences* preferences,
                       GTable<GQXCDataString>& errors) {
  // A single event that asks for a mail makes the address and the sender's data necessary; without
  // one, they may stay empty.
  const bool notifies = data.GetDocumentIsSuccessfullyProcessed() || data.GetDocumentGeneratedWarning() ||
                        data.GetDocumentGeneratedError() || data.GetDocumentGeneratedCritFail() ||
                        data.GetDocumentGeneratedNonCritFail() || data.GetDocumentGeneratedFixes() ||
                        data.GetDocumentWasNonPDF();
  if (!notifies) return;
  if (data.GetNotificationEmailAddress().IsEmpty()) Add(errors, kMsgNoNotificationAddress);
  // The address belongs to the definition and has been checked already. Server and user data come
  // from the preferences, and without those nothing can be said about them.
  if (preferences == nullptr) return;
  if (preferences->GetSmtpServerName().IsEmpty()) Add(errors, kMsgNoSmtpServerName);
  if (preferences->GetSmtpServerPort() == 0) Add(errors, kMsgNoSmtpServerPort);
  if (preferences->GetUserInfoName().IsEmpty()) Add(errors, kMsgNoUserName);
  if (preferences->GetUserInfoEmail().IsEmpty()) Add(errors, kMsgNoUserAddress);
}

void CheckReportLayout(const GQXCDataExtended& data, GTable<GQXCDataString>& errors) {
  // The format is a set of bits, so the layout is needed whenever the PDF bit is among them, alone
  // or with others.
  if ((data.GetReportOutputFormat() & GQXCDataBasic::kReportPDF) == 0) return;
  const GPathName& layout = data.GetPdfReportLayoutPath();
  if (layout.IsEmpty()) {
    Add(errors, kMsgNoReportLayout);
  } else if (!GSafeFileExists(layout)) {
    Add(errors, kMsgReportLayoutMissing);
  }
}
}  // namespace

void GQXCCheckDataintegrity::CheckAll(const GQXCDataExtended& data, const GQXCPreferences* preferences,
                                      const GTable<GPathName>& knownFolders, GTable<GQXCDataString>& errors,
                                      GTable<GQXCDataString>& warnings, uint8_t& inputFolderExists) {
  // CheckInputFolder() writes this only for an absolute input folder, so an empty or relative one
  // leaves the 0 set here.
  inputFolderExists = 0;
  if (data.GetName().IsEmpty()) Add(warnings, kMsgNoHotFolderName);
  CheckProfileLists(data, errors);

  // Resolved once, so that both checks using it look at the same folder.
  const GPathName input = EffectivePath(data, Folder::kInputFolder);
  CheckInputFolder(data, input, knownFolders, errors, inputFolderExists);
  CheckOutcomeFolders(data, knownFolders, errors);
  CheckNonPDFAndReportFolders(data, knownFolders, errors, warnings);
  CheckFoldersAgainstInput(data, input, errors);
  CheckBaseFolder(data, errors);

  CheckFontFolders(data.GetFontFolderPaths(), kMsgHotFolderFontFolderMissing, errors);
  if (preferences != nullptr) {
    CheckFontFolders(preferences->GetFontFolders(), kMsgPreferencesFontFolderMissing, errors);
    CheckColourProfiles(data, *preferences, errors);
  }
  CheckColorManagement(data, errors);
  CheckNotification(data, preferences, errors);
  CheckReportLayout(data, errors);
}

// False means the setting cannot be applied as it stands. For a missing profile an error is added
// as well; an unknown setting goes to the log and leaves errors unchanged, so a caller that needs
// to notice it must look at the result.
bool GQXCCheckDataintegrity::CheckColorManagement(const GQXCDataBasic& data, GTable<GQXCDataString>& errors) {
  const int32_t setting = data.GetVouchedPDFSettings();
  switch (setting) {
    case GQXCDataBasic::kKeepDocumentStatusUnchanged:
      // While the status stays as it is, the hot folder's profile matters only if it is to replace
      // the document's own.
      if (data.GetChangePdfProfileToHotFolderPdfProfile() && IsProfileMissing(data.GetPdfProfile())) {
        Add(errors, kMsgChangeProfileWithoutProfile);
        return false;
      }
      return true;
    case GQXCDataBasic::kMakeDocumentVouched:
      // Vouching needs the profile in every case. A path that is set but leads to no file gives
      // this message in addition to the one from CheckProfileLists().
      if (IsProfileMissing(data.GetPdfProfile())) {
        Add(errors, kMsgVouchedWithoutProfile);
        return false;
      }
      return true;
    case GQXCDataBasic::kMakeDocumentUnvouched:
      return true;
    default:
      GQXCLogSupport::LogIllegalValue("GQXCCheckDataintegrity::CheckColorManagement",
                                      "inData.GetVouchedPDFSettings()", setting);
      return false;
  }
}
