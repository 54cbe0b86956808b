/*
 * Converts a hot folder's definition and the settings nested in it between gSOAP structs and the
 * program's classes. The extended record converts its basic part first and then adds its own
 * fields; the basic part in turn calls the colour, e-mail and naming converters. Long runs of
 * similar members are handled by tables of member pointers, whose order matters on the way in
 * because setters of the target may act on more than one member. Enum values pass through mapper
 * functions in both directions.
 */
#include "soap/convert/GQXCHotFolderConverters.h"

#include "GQXCSoapH.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataBasic.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCColorManagementObject.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "common/settings/GQXCEmailConfig.h"
#include "common/settings/GQXCNamingConventions.h"
#include "soap/convert/GQXCMemberLink.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCEnumMappers.h"

using namespace GQXCSoap;

namespace {

// The twenty output folders in wire order. The leading folders (success, error) stand before the
// ones that follow them, so a definition's follow rule can never overwrite a received path.
using FolderPathMember = GQXCMemberLink<GQXCgSoapDataBasic, std::string, GQXCDataBasic, const GPathName&>;

// Builds one table entry from the common part of the names: FixLogFolderPath gives the wire member
// mFixLogFolderPath with SetFixLogFolderPath and GetFixLogFolderPath. The three are matched by
// position, so they must stay in the order wire, set, get.
#define QX_FOLDER(name) \
  { &GQXCgSoapDataBasic::m##name, &GQXCDataBasic::Set##name, &GQXCDataBasic::Get##name }

// A new output folder needs one entry here to travel both ways, placed after any folder whose
// setter may also write it.
const FolderPathMember kFolderPaths[] = {
    QX_FOLDER(SuccessLogFolderPath),          QX_FOLDER(SuccessOutputFolderPath),
    QX_FOLDER(SuccessOriginalFolderPath),     QX_FOLDER(ErrorLogFolderPath),
    QX_FOLDER(ErrorOutputFolderPath),         QX_FOLDER(ErrorOriginalFolderPath),
    QX_FOLDER(FailureLogFolderPath),          QX_FOLDER(FailureOutputFolderPath),
    QX_FOLDER(FailureOriginalFolderPath),     QX_FOLDER(NonCritFailureLogFolderPath),
    QX_FOLDER(NonCritFailureOutputFolderPath), QX_FOLDER(NonCritFailureOriginalFolderPath),
    QX_FOLDER(FixLogFolderPath),              QX_FOLDER(FixOutputFolderPath),
    QX_FOLDER(FixOriginalFolderPath),         QX_FOLDER(WarningLogFolderPath),
    QX_FOLDER(WarningOutputFolderPath),       QX_FOLDER(WarningOriginalFolderPath),
    QX_FOLDER(NonPDFLogFolderPath),           QX_FOLDER(NonPDFOriginalFolderPath),
};
#undef QX_FOLDER

// The twenty-one relative-path flags in wire order, again leaders before followers.
using RelativeFlagMember = GQXCMemberLink<GQXCgSoapDataExtended, bool, GQXCDataExtended, bool>;

// Same scheme as for the folders, with mIsRelative, SetIsRelative and GetIsRelative as prefixes;
// InputFolderPath therefore stands for mIsRelativeInputFolderPath on the wire.
#define QX_RELATIVE(name) \
  { &GQXCgSoapDataExtended::mIsRelative##name, &GQXCDataExtended::SetIsRelative##name, \
    &GQXCDataExtended::GetIsRelative##name }

// Holds one entry more than the folder table, because the input folder has a flag here while its
// path is converted separately in the extended record.
const RelativeFlagMember kRelativeFlags[] = {
    QX_RELATIVE(InputFolderPath),
    QX_RELATIVE(SuccessLogFolderPath),          QX_RELATIVE(SuccessOutputFolderPath),
    QX_RELATIVE(SuccessOriginalFolderPath),     QX_RELATIVE(ErrorLogFolderPath),
    QX_RELATIVE(ErrorOutputFolderPath),         QX_RELATIVE(ErrorOriginalFolderPath),
    QX_RELATIVE(FailureLogFolderPath),          QX_RELATIVE(FailureOutputFolderPath),
    QX_RELATIVE(FailureOriginalFolderPath),     QX_RELATIVE(NonCritFailureLogFolderPath),
    QX_RELATIVE(NonCritFailureOutputFolderPath), QX_RELATIVE(NonCritFailureOriginalFolderPath),
    QX_RELATIVE(FixLogFolderPath),              QX_RELATIVE(FixOutputFolderPath),
    QX_RELATIVE(FixOriginalFolderPath),         QX_RELATIVE(WarningLogFolderPath),
    QX_RELATIVE(WarningOutputFolderPath),       QX_RELATIVE(WarningOriginalFolderPath),
    QX_RELATIVE(NonPDFLogFolderPath),           QX_RELATIVE(NonPDFOriginalFolderPath),
};
#undef QX_RELATIVE

// The naming templates by kind, in wire order.
std::string GQXCgSoapNamingConventions::*const kNamingTemplates[] = {
    &GQXCgSoapNamingConventions::mOriginal, &GQXCgSoapNamingConventions::mProcessed,
    &GQXCgSoapNamingConventions::mNonPDF, &GQXCgSoapNamingConventions::mReportPDF,
    &GQXCgSoapNamingConventions::mReportXML};

// GQXCNamingConventions and GQXCDataBasic share these setters; the processing settings have no
// setter for the whole naming record, and their own setters must be the ones reached.
template <class Target>
void FillNamingConventions(const GQXCgSoapNamingConventions& source, Target& target) {
  // The kind is the index into kNamingTemplates, so kind 3 reads mReportPDF and kind 4 mReportXML.
  // The bound 5 is the table's length and is repeated in NamingConventionsToSoap; a new kind needs
  // the table and both loops changed together.
  for (int kind = 0; kind < 5; ++kind) target.SetNamingConvention(kind, SoapStringToGString(source.*kNamingTemplates[kind]));
  // Sub-folder handling uses the mapper of the vouched PDF settings, as the job folder records do,
  // so one range holds for all of them.
  target.SetSubFolderHandling(SoapToEnumVouchedPDFSettings(source.mSubFolderHandling));
}

}  // namespace

// Overwrites the target field by field without resetting it, so whatever the wire record does not
// carry keeps its earlier value. Paths are only converted here; whether the caller may use them is
// decided by GQXCCallerMayUseProcessFolders, which reads the filled object and so has to run after
// this.
void SoapToDataBasic(const GQXCgSoapDataBasic& source, GQXCDataBasic& target) {
  target.SetVouchedPDFSettings(SoapToEnumVouchedPDFSettings(source.mVouchedPDFSettings));
  target.SetChangePdfProfileToHotFolderPdfProfile(source.mChangePdfProfileToHotFolderPdfProfile);
  target.SetAllowRollbackToPreviousSession(source.mAllowRollbackToPreviousSession);
  target.SetSessionComment(SoapStringToGString(source.mSessionComment));
  // The colour settings are assembled in a local object and handed over in one call, so the target
  // never sees them half converted. The e-mail settings below are treated the same way.
  GQXCColorManagementSettings colour;
  SoapToColorManagementSettings(source.mCMSettings, colour);
  target.SetColorManagementSettings(colour);
  target.SetDocumentIsSuccessfullyProcessed(source.mDocumentIsSuccessfullyProcessed);
  target.SetDocumentGeneratedWarning(source.mDocumentGeneratedWarning);
  target.SetDocumentGeneratedError(source.mDocumentGeneratedError);
  target.SetDocumentGeneratedCritFail(source.mDocumentGeneratedCritFail);
  target.SetDocumentGeneratedNonCritFail(source.mDocumentGeneratedNonCritFail);
  target.SetDocumentGeneratedFixes(source.mDocumentGeneratedFixes);
  target.SetDocumentWasNonPDF(source.mDocumentWasNonPDF);
  GQXCEmailConfig mail;
  SoapToEmailConfig(source.mEmailConfig, mail);
  target.SetEmailConfig(mail);
  target.SetNotificationEmailName(SoapStringToGString(source.mNotificationEmailName));
  target.SetNotificationEmailAddress(SoapStringToGString(source.mNotificationEmailAddress));
  // Must run in table order. The setter of a leading folder may also write the folders that follow
  // it, and the later entries then put the received paths in place. With the order reversed, a
  // follower's own path could be replaced by its leader's.
  for (const FolderPathMember& folder : kFolderPaths) (target.*folder.set)(SoapStringToPathName(source.*folder.wire));
  // One table serves the font folders and then the action lists. Each list has to be handed to the
  // target before the next SoapToPathList call, which is relied on to start the list afresh;
  // otherwise font folders would turn up among the action lists.
  GTable<GPathName> paths;
  SoapToPathList(source.mFontFolderPaths, paths);
  target.SetFontFolderPaths(paths);
  target.SetPdfProfile(SoapStringToPathName(source.mPdfProfile));
  SoapToPathList(source.mActionLists, paths);
  target.SetActionLists(paths);
  target.SetReportOutputFormat(SoapEnumIdentity(source.mReportOutputFormat));
  target.SetPdfReportLayoutPath(SoapStringToPathName(source.mPdfReportLayoutPath));
  target.SetLanguage(SoapStringToGString(source.mLanguage));
  target.SetMeasurementUnit(SoapToEnumUnit(source.mMeasurementUnit));
  // Called with the processing data itself as Target, so the templates and the sub-folder handling
  // are set through its own setters and no separate naming record is built.
  FillNamingConventions(source.mNamingConventions, target);
  target.SetHistoryLogging(SoapToEnumTriState(source.mHistoryLogging));
  target.SetHistoryLoggingDetailed(SoapToEnumTriState(source.mHistoryLoggingDetailed));
  // Optimisation shares the tri-state mapper with the two history settings, although its wire enum
  // is a type of its own.
  target.SetOptimisation(SoapToEnumTriState(source.mOptimisation));
}

// Mirrors SoapToDataBasic field for field; a member added to one has to be added to the other, or
// it is lost on a round trip.
void DataBasicToSoap(const GQXCDataBasic& source, GQXCgSoapDataBasic& target) {
  // The mapper used on the way in is applied here as well, so a stored value outside its range is
  // brought back into it before the cast. The cast itself is needed because C++ does not turn an
  // integer into an enum implicitly.
  target.mVouchedPDFSettings =
      static_cast<GQXCEnums_VouchedPDFSettings>(SoapToEnumVouchedPDFSettings(source.GetVouchedPDFSettings()));
  target.mChangePdfProfileToHotFolderPdfProfile = source.GetChangePdfProfileToHotFolderPdfProfile();
  target.mAllowRollbackToPreviousSession = source.GetAllowRollbackToPreviousSession();
  GStringToSoapString(source.GetSessionComment(), target.mSessionComment);
  ColorManagementSettingsToSoap(source.GetColorManagementSettings(), target.mCMSettings);
  target.mDocumentIsSuccessfullyProcessed = source.GetDocumentIsSuccessfullyProcessed();
  target.mDocumentGeneratedWarning = source.GetDocumentGeneratedWarning();
  target.mDocumentGeneratedError = source.GetDocumentGeneratedError();
  target.mDocumentGeneratedCritFail = source.GetDocumentGeneratedCritFail();
  target.mDocumentGeneratedNonCritFail = source.GetDocumentGeneratedNonCritFail();
  target.mDocumentGeneratedFixes = source.GetDocumentGeneratedFixes();
  target.mDocumentWasNonPDF = source.GetDocumentWasNonPDF();
  EmailConfigToSoap(source.GetEmailConfig(), target.mEmailConfig);
  GStringToSoapString(source.GetNotificationEmailName(), target.mNotificationEmailName);
  GStringToSoapString(source.GetNotificationEmailAddress(), target.mNotificationEmailAddress);
  // Table order has no effect in this direction, since each getter's path goes to a wire member of
  // its own.
  for (const FolderPathMember& folder : kFolderPaths) PathNameToSoapString((source.*folder.get)(), target.*folder.wire);
  PathListToSoap(source.GetFontFolderPaths(), target.mFontFolderPaths);
  PathNameToSoapString(source.GetPdfProfile(), target.mPdfProfile);
  PathListToSoap(source.GetActionLists(), target.mActionLists);
  target.mReportOutputFormat =
      static_cast<GQXCEnums_ReportOutputFormat>(SoapEnumIdentity(source.GetReportOutputFormat()));
  PathNameToSoapString(source.GetPdfReportLayoutPath(), target.mPdfReportLayoutPath);
  GStringToSoapString(source.GetLanguage(), target.mLanguage);
  target.mMeasurementUnit = static_cast<GUnitSupport_Unit>(SoapToEnumUnit(source.GetMeasurementUnit()));
  // The getter returns the whole naming record, so the outward direction can use the plain
  // converter and needs no template.
  NamingConventionsToSoap(source.GetNamingConventions(), target.mNamingConventions);
  target.mHistoryLogging = static_cast<GQXCTriState>(SoapToEnumTriState(source.GetHistoryLogging()));
  target.mHistoryLoggingDetailed = static_cast<GQXCTriState>(SoapToEnumTriState(source.GetHistoryLoggingDetailed()));
  target.mOptimisation = static_cast<GQXCEnums_OptimiseSettings>(SoapToEnumTriState(source.GetOptimisation()));
}

void SoapToDataExtended(const GQXCgSoapDataExtended& source, GQXCDataExtended& target) {
  // Both extended types are passed as their basic parts, which fills the shared fields, output
  // folders included, before the fields below are set. The basic converter knows nothing of the
  // extended members, so they all have to be handled here.
  SoapToDataBasic(source, target);
  target.SetOverrideGeneralColorSettings(source.mOverrideGeneralColorSettings);
  target.SetBaseFolderPath(SoapStringToPathName(source.mBaseFolderPath));
  // The input folder is not in kFolderPaths, which covers output folders of the basic record, so
  // its path is set on its own; its relative flag does come from the table below.
  target.SetInputFolderPath(SoapStringToPathName(source.mInputFolderPath));
  // Runs in table order for the same reason as the folder paths: a leader's setter may touch its
  // followers, whose received flags must come last.
  for (const RelativeFlagMember& flag : kRelativeFlags) (target.*flag.set)(source.*flag.wire);
  target.SetWarningFixFoldersBehavior(SoapToEnumFoldersBehavior(source.mWarningFixFoldersBehavior));
  target.SetErrorFoldersBehavior(SoapToEnumFoldersBehavior(source.mErrorFoldersBehavior));
  target.SetName(SoapStringToGString(source.mName));
  target.SetDescription(SoapStringToGString(source.mDescription));
  target.SetActive(source.mActive);
  target.SetPriority(SoapToEnumPriority(source.mPriority));
  target.SetRemoveEmptyFolders(source.mRemoveEmptyFolders);
  // The pending count, status and processing state travel with the definition, so converting into
  // an existing object replaces its current state as well as its configuration.
  target.SetNrOfPendingFiles(source.mNrOfPendingFiles);
  target.SetStatus(SoapToEnumHotFolderStatus(source.mStatus));
  target.SetProcessingState(SoapToEnumVouchedPDFSettings(source.mProcessingState));
  // Reused for errors and then warnings, so the error messages must be handed over before the
  // second conversion fills the table again.
  GTable<GQXCDataString> messages;
  SoapToDataStringList(source.mErrorStringIDs, messages);
  target.SetErrorStringIDs(messages);
  SoapToDataStringList(source.mWarningStringIDs, messages);
  target.SetWarningStringIDs(messages);
}

void DataExtendedToSoap(const GQXCDataExtended& source, GQXCgSoapDataExtended& target) {
  // Fills the basic part of the same wire struct; the assignments below add only what the extended
  // record has beyond it.
  DataBasicToSoap(source, target);
  target.mOverrideGeneralColorSettings = source.GetOverrideGeneralColorSettings();
  PathNameToSoapString(source.GetBaseFolderPath(), target.mBaseFolderPath);
  PathNameToSoapString(source.GetInputFolderPath(), target.mInputFolderPath);
  for (const RelativeFlagMember& flag : kRelativeFlags) target.*flag.wire = (source.*flag.get)();
  target.mWarningFixFoldersBehavior = static_cast<GQXCDataExtended_WarningFixFoldersBehavior>(
      SoapToEnumFoldersBehavior(source.GetWarningFixFoldersBehavior()));
  target.mErrorFoldersBehavior =
      static_cast<GQXCDataExtended_ErrorFoldersBehavior>(SoapToEnumFoldersBehavior(source.GetErrorFoldersBehavior()));
  GStringToSoapString(source.GetName(), target.mName);
  GStringToSoapString(source.GetDescription(), target.mDescription);
  target.mActive = source.GetActive();
  // Priority has a separate mapper for each direction, unlike the folder behaviours above. The two
  // have to stay inverse to each other, or a priority would change on a round trip.
  target.mPriority = static_cast<GQXCDataExtended_Priority>(PriorityToSoapEnum(source.GetPriority()));
  target.mRemoveEmptyFolders = source.GetRemoveEmptyFolders();
  target.mNrOfPendingFiles = source.GetNrOfPendingFiles();
  target.mStatus = static_cast<GQXCDataExtended_Status>(SoapToEnumHotFolderStatus(source.GetStatus()));
  target.mProcessingState =
      static_cast<GQXCDataExtended_ProcessingState>(SoapToEnumVouchedPDFSettings(source.GetProcessingState()));
  DataStringListToSoap(source.GetErrorStringIDs(), target.mErrorStringIDs);
  DataStringListToSoap(source.GetWarningStringIDs(), target.mWarningStringIDs);
}

void SoapToColorManagementSettings(const GQXCgSoapColorManagementSettings& source,
                                   GQXCColorManagementSettings& target) {
  target.SetObjectType(SoapToEnumObjectType(source.mObjectType));
  // GetImageData and GetOtherData give access to the objects inside the target, which are filled
  // in place; no setter call is needed afterwards.
  SoapToColorManagementObject(source.mImageData, target.GetImageData());
  SoapToColorManagementObject(source.mOtherData, target.GetOtherData());
}

void ColorManagementSettingsToSoap(const GQXCColorManagementSettings& source,
                                   GQXCgSoapColorManagementSettings& target) {
  // Object type is another value with one mapper per direction, so a bare cast of the stored
  // number must not replace the call.
  target.mObjectType = static_cast<GQXCColorManagementSettings_ObjectType>(ObjectTypeToSoapEnum(source.GetObjectType()));
  ColorManagementObjectToSoap(source.GetImageData(), target.mImageData);
  ColorManagementObjectToSoap(source.GetOtherData(), target.mOtherData);
}

// Source profiles and the same-as-source flag go through setters, while the target profiles and
// the remaining members are assigned directly. The statements follow an order that should be kept.
void SoapToColorManagementObject(const GQXCgSoapColorManagementObject& source, GQXCColorManagementObject& target) {
  target.mEnabled = source.mEnabled;
  target.SetSourceGray(SoapStringToPathName(source.mSourceGray));
  target.SetSourceRGB(SoapStringToPathName(source.mSourceRGB));
  target.SetSourceCMYK(SoapStringToPathName(source.mSourceCMYK));
  target.SetSourceLab(SoapStringToPathName(source.mSourceLab));
  target.mOverrideSource = source.mOverrideSource;
  target.SetSameAsSource(source.mSameAsSource);
  // Assigned after the source setters and SetSameAsSource, so the received target profiles are
  // what remains even if one of those setters writes them too.
  target.mTargetGray = SoapStringToPathName(source.mTargetGray);
  target.mTargetRGB = SoapStringToPathName(source.mTargetRGB);
  target.mTargetCMYK = SoapStringToPathName(source.mTargetCMYK);
  target.mTargetLab = SoapStringToPathName(source.mTargetLab);
  target.mOverrideTarget = source.mOverrideTarget;
  target.mRenderingIntent = SoapToEnumRenderingIntent(source.mRenderingIntent);
  target.mEngineType = SoapToEnumEngineType(source.mEngineType);
}

// Reads the members directly and writes the target profiles as stored, also when mSameAsSource is
// set, so the receiver gets both sets of profiles.
void ColorManagementObjectToSoap(const GQXCColorManagementObject& source, GQXCgSoapColorManagementObject& target) {
  target.mEnabled = source.mEnabled;
  PathNameToSoapString(source.mSourceGray, target.mSourceGray);
  PathNameToSoapString(source.mSourceRGB, target.mSourceRGB);
  PathNameToSoapString(source.mSourceCMYK, target.mSourceCMYK);
  PathNameToSoapString(source.mSourceLab, target.mSourceLab);
  target.mOverrideSource = source.mOverrideSource;
  target.mSameAsSource = source.mSameAsSource;
  PathNameToSoapString(source.mTargetGray, target.mTargetGray);
  PathNameToSoapString(source.mTargetRGB, target.mTargetRGB);
  PathNameToSoapString(source.mTargetCMYK, target.mTargetCMYK);
  PathNameToSoapString(source.mTargetLab, target.mTargetLab);
  target.mOverrideTarget = source.mOverrideTarget;
  target.mRenderingIntent =
      static_cast<GQXCColorManagementObject_RenderingIntent>(RenderingIntentToSoapEnum(source.mRenderingIntent));
  // Rendering intent and engine type each have an outward mapper that must match the inward one in
  // SoapToColorManagementObject.
  target.mEngineType = static_cast<GCColorManipulationEnums_EngineType>(EngineTypeToSoapEnum(source.mEngineType));
}

void SoapToEmailConfig(const GQXCgSoapEmailConfig& source, GQXCEmailConfig& target) {
  target.SetSubject(SoapStringToGString(source.mSubject));
  target.SetMessage(SoapStringToGString(source.mMessage));
  target.SetAttachPdfFile(source.mAttachPdfFile);
  target.SetAttachPreflightReport(source.mAttachPreflightReport);
  target.SetDoNotAttachIfSize(source.mDoNotAttachIfSize);
  // The limit is passed on in kilobytes whether or not mDoNotAttachIfSize is set, so switching the
  // limit off does not lose the number. No range check takes place here.
  target.SetMaxAttachSizeKB(source.mMaxAttachSizeKB);
}

void EmailConfigToSoap(const GQXCEmailConfig& source, GQXCgSoapEmailConfig& target) {
  GStringToSoapString(source.GetSubject(), target.mSubject);
  GStringToSoapString(source.GetMessage(), target.mMessage);
  target.mAttachPdfFile = source.GetAttachPdfFile();
  target.mAttachPreflightReport = source.GetAttachPreflightReport();
  target.mDoNotAttachIfSize = source.GetDoNotAttachIfSize();
  // The limit goes out even while it is switched off, which lets a receiver show or restore it.
  target.mMaxAttachSizeKB = source.GetMaxAttachSizeKB();
}

void SoapToNamingConventions(const GQXCgSoapNamingConventions& source, GQXCNamingConventions& target) {
  // With the plain naming record as Target, the shared template reaches that class's setters.
  FillNamingConventions(source, target);
}

void NamingConventionsToSoap(const GQXCNamingConventions& source, GQXCgSoapNamingConventions& target) {
  // Walks the same index table as FillNamingConventions, so template 0 goes to mOriginal and 4 to
  // mReportXML; the two loops must agree on the numbering.
  for (int kind = 0; kind < 5; ++kind) GStringToSoapString(source.GetNamingConvention(kind), target.*kNamingTemplates[kind]);
  target.mSubFolderHandling =
      static_cast<GQXCNamingConventions_SubFolderHandling>(SoapToEnumVouchedPDFSettings(source.GetSubFolderHandling()));
}
