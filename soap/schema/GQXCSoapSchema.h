// The wire contract between the processes: every namespace, enumeration, record and operation
// that crosses a process boundary, in the notation of the gSOAP generator (soapcpp2). The build
// generates the bindings from this file (C++ namespace GQXCSoap); they are never edited by hand
// apart from the checked fixes in GQXCSoapGenerate.cmake.
//
// Declaration rules that the wire depends on:
// - "ns__Name" travels as "ns:Name"; a single underscore travels as a hyphen ("tm_sec" is
//   "tm-sec"); a trailing underscore is dropped.
// - Parameters and members are declared in wire order; reordering changes what peers receive.
// - An operation without a result declares "GQXCNoReturnValue &_param_N": written as "param-N",
//   read under any element name. The numbers are part of the wire and must not change.
// - Records hold every member by value; nothing is a pointer, nothing is ever written as nil.
// - The integer types are our own serializers (GQXCSoapIntegerTypes.cpp) so that they keep
//   their widths on 64-bit Linux and read an empty element as 0.

//gsoap GQXCL  service name:      Cleaner
//gsoap GQXCL  service namespace: http://quarrix.com/soap/GQXCL
//gsoap GQXCL  schema  namespace: http://quarrix.com/soap/GQXCL
//gsoap GQXCL  service style:     rpc
//gsoap GQXCL  service encoding:  encoded

//gsoap GQXE   service name:      Engine
//gsoap GQXE   service namespace: http://quarrix.com/soap/GQXE
//gsoap GQXE   schema  namespace: http://quarrix.com/soap/GQXE
//gsoap GQXE   service style:     rpc
//gsoap GQXE   service encoding:  encoded

//gsoap GQXFIM service name:      FolderInputMonitor
//gsoap GQXFIM service namespace: http://quarrix.com/soap/GQXFIM
//gsoap GQXFIM schema  namespace: http://quarrix.com/soap/GQXFIM
//gsoap GQXFIM service style:     rpc
//gsoap GQXFIM service encoding:  encoded

//gsoap GQXJM  service name:      JobManager
//gsoap GQXJM  service namespace: http://quarrix.com/soap/GQXJM
//gsoap GQXJM  schema  namespace: http://quarrix.com/soap/GQXJM
//gsoap GQXJM  service style:     rpc
//gsoap GQXJM  service encoding:  encoded

//gsoap GQXLP  service name:      LibProcessor
//gsoap GQXLP  service namespace: http://quarrix.com/soap/GQXLP
//gsoap GQXLP  schema  namespace: http://quarrix.com/soap/GQXLP
//gsoap GQXLP  service style:     rpc
//gsoap GQXLP  service encoding:  encoded

//gsoap GQXLPM service name:      LibProcessMgr
//gsoap GQXLPM service namespace: http://quarrix.com/soap/GQXLPM
//gsoap GQXLPM schema  namespace: http://quarrix.com/soap/GQXLPM
//gsoap GQXLPM service style:     rpc
//gsoap GQXLPM service encoding:  encoded

//gsoap GQXLPS service name:      LibProcessScheduler
//gsoap GQXLPS service namespace: http://quarrix.com/soap/GQXLPS
//gsoap GQXLPS schema  namespace: http://quarrix.com/soap/GQXLPS
//gsoap GQXLPS service style:     rpc
//gsoap GQXLPS service encoding:  encoded

//gsoap GQXLog service name:      Logger
//gsoap GQXLog service namespace: http://quarrix.com/soap/GQXLog
//gsoap GQXLog schema  namespace: http://quarrix.com/soap/GQXLog
//gsoap GQXLog service style:     rpc
//gsoap GQXLog service encoding:  encoded

//gsoap GQXMU  service name:      Monitor
//gsoap GQXMU  service namespace: http://quarrix.com/soap/GQXMU
//gsoap GQXMU  schema  namespace: http://quarrix.com/soap/GQXMU
//gsoap GQXMU  service style:     rpc
//gsoap GQXMU  service encoding:  encoded

//gsoap GQXW   service name:      Watchdog
//gsoap GQXW   service namespace: http://quarrix.com/soap/GQXW
//gsoap GQXW   schema  namespace: http://quarrix.com/soap/GQXW
//gsoap GQXW   service location:  http://127.0.0.1:50700
//gsoap GQXW   service style:     rpc
//gsoap GQXW   service encoding:  encoded

#import "stlvector.h"
#include <ctime>
#include <string>

// ---------------------------------------------------------------------------------------------
// Primitive wire types
// ---------------------------------------------------------------------------------------------

// Two wire types are called "xsd:long": the 32-bit one (most numbers) is declared first, so a
// value typed by name alone reads as 32 bits; the 64-bit one carries the log entry ids.
extern typedef int xsd__int;
// A 32-bit int on purpose: C++ long has 64 bits on 64-bit Linux, while peers expect "xsd:long" to
// have 32. The largest value is 2147483647; a number that may pass it needs xsd__long_ instead.
extern typedef int xsd__long;
// The trailing underscore is dropped on the wire, so this too is announced as "xsd:long". Only the
// declared C++ type tells a reader to keep 64 bits; both ends of an id's path must declare it, or
// the upper half is lost.
extern typedef LONG64 xsd__long_;
// Its reader accepts the unsigned XSD types from byte to long, or no xsi:type at all. An element
// marked "xsd:int" is a type error, even when its text would fit.
extern typedef unsigned int xsd__unsignedInt;
// Holds 32 bits like xsd__unsignedInt and shares its parser; only the announced type name differs.
// Job ids and step counts travel in it, so 4294967295 is the largest of them.
extern typedef unsigned int xsd__unsignedLong;
// Goes through the signed integer serializer: an empty element reads as 0 and a decimal number is
// accepted, but other text is a type error and fails the call although the operation has no result
// to give.
extern typedef int GQXCNoReturnValue;
typedef char xsd__byte;
// A plain typedef, so the generator writes its serializers, unlike the extern typedefs above,
// whose functions are written by hand. To C++ it is an ordinary std::string.
typedef std::string GQXCBuffer;

// The C library's broken-down time; travels as nine "xsd:int" children "tm-sec" ... "tm-isdst".
volatile struct tm
{
    // The fields keep the ranges of the C library. Seconds run from 0 to 60, since a leap second
    // is allowed.
    xsd__int tm_sec;
    xsd__int tm_min;
    xsd__int tm_hour;
    // Counts from 1, unlike the month. A record left at zeros therefore names no calendar day,
    // which matters because a date cannot be sent as nil.
    xsd__int tm_mday;
    // Counts from 0: March travels as 2. Add 1 before showing it or comparing it with a written
    // date.
    xsd__int tm_mon;
    // Years since 1900: the year 2000 travels as 100.
    xsd__int tm_year;
    // Days since Sunday, from 0 to 6. mktime ignores this field and tm_yday on input and computes
    // them anew.
    xsd__int tm_wday;
    // Counts from 0: the first of March is 59 in a common year (31 + 28) and 60 in a leap year.
    xsd__int tm_yday;
    // Positive for summer time, 0 for none, negative when unknown. The record has no time zone, so
    // two machines in different zones read the same nine numbers as different moments.
    xsd__int tm_isdst;
};

// The calendar time in gSOAP's text form (GQXCSoapDateTime.cpp). No member uses it: every date
// travels as the nine-field record above; it can only arrive as an independent element.
extern typedef volatile struct tm xsd__dateTime;

// ---------------------------------------------------------------------------------------------
// Enumerations: each value travels as its text; a number outside the table still travels as
// its decimal form. The two bit sets ("enum *") travel as blank-separated word lists.
// ---------------------------------------------------------------------------------------------

enum xsd__boolean { false_ = 0, true_ = 1 };

// Tells the receiver which field of GQXCgSoapDataWrapper counts. The wrapper is no union: mInt and
// mString both travel whatever the type says, so a reader must look here first.
enum GQXCgSoapDataWrapper_DataType
{
    eGQXCgSoapDataWrapper_StringID = 0,
    eGQXCgSoapDataWrapper_Int32 = 1,
    eGQXCgSoapDataWrapper_String = 2,
    eGQXCgSoapDataWrapper_PathName = 3
};

// Values travel as the text of the enumerator, so renaming one changes the wire even though its
// number stays the same.
enum GQXCEnums_UpdateNotification
{
    eGQXCEnums_UpdateNotification_Once = 0,
    eGQXCEnums_UpdateNotification_Daily = 1,
    eGQXCEnums_UpdateNotification_Weekly = 2,
    eGQXCEnums_UpdateNotification_Monthly = 3
};

enum GQXCEnums_VouchedPDFSettings
{
    eGQXCEnums_VouchedPDFSettings_KeepDocumentStatusUnchanged = 0,
    eGQXCEnums_VouchedPDFSettings_MakeDocumentVouched = 1,
    eGQXCEnums_VouchedPDFSettings_MakeDocumentUnvouched = 2
};

// A bit set: PDF and XML together are 1 | 2 = 3 and travel as two words. Test it with &, not ==,
// or a request for both formats matches neither.
enum * GQXCEnums_ReportOutputFormat
{
    // Has no bit, so no word stands for it: a value of 0 travels as an empty list.
    eGQXCEnums_ReportOutputFormat_Undefined = 0,
    eGQXCEnums_ReportOutputFormat_ReportPDF = 1,
    eGQXCEnums_ReportOutputFormat_ReportXML = 2
};

enum GQXCEnums_OptimiseSettings
{
    eGQXCEnums_OptimiseSettings_OptimiseForWeb = 0,
    eGQXCEnums_OptimiseSettings_OptimiseSize = 1,
    eGQXCEnums_OptimiseSettings_DontOptimise = 2
};

// Bits that may be combined: reports and processed files are 1 | 4 = 5. A further kind of file
// needs the next free bit, 16; using 3 or 5 would read as a combination of the existing ones.
enum * GQXCCleanUpData_DeleteFileTypes
{
    eGQXCCleanUpData_DeleteFileTypes_None = 0,
    eGQXCCleanUpData_DeleteFileTypes_Reports = 1,
    eGQXCCleanUpData_DeleteFileTypes_NonPdf = 2,
    eGQXCCleanUpData_DeleteFileTypes_Processed = 4,
    eGQXCCleanUpData_DeleteFileTypes_Original = 8
};

// These numbers are not those of an ICC profile, where perceptual is 0, relative colorimetric 1,
// saturation 2 and absolute colorimetric 3. Here perceptual is 4, so map the values by name and
// never cast between the two.
enum GQXCColorManagementObject_RenderingIntent
{
    eGQXCColorManagementObject_RenderingIntent_ObjectDefined = 0,
    eGQXCColorManagementObject_RenderingIntent_RelativeColorimetric = 1,
    eGQXCColorManagementObject_RenderingIntent_AbsoluteColorimetric = 2,
    eGQXCColorManagementObject_RenderingIntent_Saturation = 3,
    eGQXCColorManagementObject_RenderingIntent_Perceptual = 4
};

enum GCColorManipulationEnums_EngineType
{
    eGCColorManipulationEnums_EngineType_DefaultEngine = 0,
    eGCColorManipulationEnums_EngineType_SimpleEngine = 1,
    eGCColorManipulationEnums_EngineType_PlatformEngine = 2,
    eGCColorManipulationEnums_EngineType_AdobeEngine = 3,
    eGCColorManipulationEnums_EngineType_LittleCMSEngine = 4,
    eGCColorManipulationEnums_EngineType_CallbackEngine = 5,
    eGCColorManipulationEnums_EngineType_UnavailableEngine = 6
};

// Value 0 does not shorten the message: GQXCgSoapColorManagementSettings holds both of its records
// by value, so the second one travels even when one setting is meant for all objects.
enum GQXCColorManagementSettings_ObjectType
{
    eGQXCColorManagementSettings_ObjectType_AllObjectsSame = 0,
    eGQXCColorManagementSettings_ObjectType_ImageOtherObjects = 1
};

enum GUnitSupport_Unit
{
    eGUnitSupport_Unit_Points = 0,
    eGUnitSupport_Unit_Picas = 1,
    eGUnitSupport_Unit_Inches = 2,
    eGUnitSupport_Unit_Centimeters = 3,
    eGUnitSupport_Unit_Millimeters = 4
};

// Do not convert a bool to this type: true would become 1, which is Latent, while On is 2. Testing
// it as a condition is wrong for the same reason, since Latent counts as true.
enum GQXCTriState
{
    eGQXCTriState_Off = 0,
    eGQXCTriState_Latent = 1,
    eGQXCTriState_On = 2
};

// The numbers are no scale of severity: Error is 2 but Warning is 3 and Pending 4. Compare for
// equality and not with < or >.
enum GQXCDataExtended_Status
{
    eGQXCDataExtended_StateUnknown = 0,
    eGQXCDataExtended_StateOK = 1,
    eGQXCDataExtended_StateError = 2,
    eGQXCDataExtended_StateWarning = 3,
    eGQXCDataExtended_StatePending = 4
};

enum GQXCDataExtended_ProcessingState
{
    eGQXCDataExtended_ProcessingStateIdle = 0,
    eGQXCDataExtended_ProcessingStateProcessing = 1,
    eGQXCDataExtended_ProcessingStateEditing = 2
};

enum GQXCDataExtended_Priority
{
    eGQXCDataExtended_PriorityLow = 0,
    eGQXCDataExtended_PriorityNormal = 1,
    eGQXCDataExtended_PriorityHigh = 2
};

// One choice covers both warnings and fixes, although GQXCgSoapDataBasic has a separate set of
// folders for each of them.
enum GQXCDataExtended_WarningFixFoldersBehavior
{
    eGQXCDataExtended_WarningFixUseSuccess = 0,
    eGQXCDataExtended_WarningFixUseCustom = 1
};

enum GQXCDataExtended_ErrorFoldersBehavior
{
    eGQXCDataExtended_ErrorIsTemplate = 0,
    eGQXCDataExtended_ErrorUseCustom = 1
};

// Used in two records, the naming conventions of a hot folder and GQXCgSoapJobFolderData, so a new
// value has to be understood by the readers of both.
enum GQXCNamingConventions_SubFolderHandling
{
    eGQXCNamingConventions_SubFolderHandling_NoSubFolders = 0,
    eGQXCNamingConventions_SubFolderHandling_KeepFolderStructure = 1,
    eGQXCNamingConventions_SubFolderHandling_FlattenFolderStructure = 2
};

// The first and last entries mark the ends of the list and are not states of a job. A new state
// goes before EndOfList, which then moves up: the new one takes 17 and the mark becomes 18.
enum GQXCJobStatus_Status
{
    eGQXCJobStatus_Status_BeginOfList = 0,
    eGQXCJobStatus_Status_Accepted = 1,
    eGQXCJobStatus_Status_Rejected = 2,
    eGQXCJobStatus_Status_Crashed = 3,
    eGQXCJobStatus_Status_JobDone = 4,
    eGQXCJobStatus_Status_LibraryInitialising = 5,
    eGQXCJobStatus_Status_ProcessingDoc = 6,
    eGQXCJobStatus_Status_ProcessingPage = 7,
    eGQXCJobStatus_Status_LibraryIdle = 8,
    eGQXCJobStatus_Status_SavingPdfDocument = 9,
    eGQXCJobStatus_Status_ProcessingReport = 10,
    eGQXCJobStatus_Status_SavingPdfReport = 11,
    eGQXCJobStatus_Status_SavingXMLReport = 12,
    eGQXCJobStatus_Status_ExtractingReport = 13,
    eGQXCJobStatus_Status_Other = 14,
    eGQXCJobStatus_Status_Unknown = 15,
    eGQXCJobStatus_Status_Mailing = 16,
    eGQXCJobStatus_Status_EndOfList = 17
};

enum GQXCJobStatusInfo_ProgressStep
{
    eGQXCJobStatusInfo_ProgressStep_SettingConfig = 0,
    eGQXCJobStatusInfo_ProgressStep_CopyingFile = 1,
    eGQXCJobStatusInfo_ProgressStep_Processing = 2,
    eGQXCJobStatusInfo_ProgressStep_SavingResult = 3,
    eGQXCJobStatusInfo_ProgressStep_SavingReportPDF = 4,
    eGQXCJobStatusInfo_ProgressStep_SavingReportXML = 5,
    eGQXCJobStatusInfo_ProgressStep_MovingOriginal = 6,
    eGQXCJobStatusInfo_ProgressStep_ExtractLoggingInformation = 7
};

// Zero is not success here: PreflightOK is 4, and higher numbers follow it that are not better
// results. Test for the exact state.
enum GQXCJobStatusInfo_DocumentState
{
    eGQXCJobStatusInfo_DocumentState_NotInitialized = 0,
    eGQXCJobStatusInfo_DocumentState_NotEnsured = 1,
    eGQXCJobStatusInfo_DocumentState_NotPreflighted = 2,
    eGQXCJobStatusInfo_DocumentState_PreflightErrors = 3,
    eGQXCJobStatusInfo_DocumentState_PreflightOK = 4,
    eGQXCJobStatusInfo_DocumentState_EditedUnensured = 5,
    eGQXCJobStatusInfo_DocumentState_Tampered = 6
};

enum GQXCSetting_Setting
{
    eGQXCSetting_None = 0,
    eGQXCSetting_TempFolder = 1,
    eGQXCSetting_EndOfList = 2
};

// The number 3 is not assigned: Processing is 4. Code that walks from BeginOfList to EndOfList
// must expect the gap, and a 3 would travel as its decimal form, having no text.
enum GQXLCEnums_Status
{
    eGQXLCEnums_Status_BeginOfList = 0,
    eGQXLCEnums_Status_Idle = 1,
    eGQXLCEnums_Status_NotInitialised = 2,
    eGQXLCEnums_Status_Processing = 4,
    eGQXLCEnums_Status_Received = 5,
    eGQXLCEnums_Status_Rejected = 6,
    eGQXLCEnums_Status_NoResponse = 7,
    eGQXLCEnums_Status_CommunicationsError = 8,
    eGQXLCEnums_Status_EndOfList = 9
};

// AlreadySubscribed and NoHistoryAvailable are results of their own inside a normal response, so a
// caller that checks only for a SOAP fault does not see them.
enum GQXCSubscribe
{
    eGQXCSubscribe_OK = 0,
    eGQXCSubscribe_AlreadySubscribed = 1,
    eGQXCSubscribe_NoHistoryAvailable = 2
};

enum GQXCWatchdogEnums_WatchdogStatus
{
    eGQXCWatchdogEnums_WatchdogStatus_Starting = 0,
    eGQXCWatchdogEnums_WatchdogStatus_Running = 1,
    eGQXCWatchdogEnums_WatchdogStatus_Quitting = 2,
    eGQXCWatchdogEnums_WatchdogStatus_QuittingBeforeRestart = 3,
    eGQXCWatchdogEnums_WatchdogStatus_Quit = 4
};

// Says how to read the list of ids that GQXMU__UpdateWatchdogStatus carries beside it: as
// processes in error or as processes still waited for.
enum GQXCWatchdogEnums_TypeProcesses
{
    eGQXCWatchdogEnums_TypeProcesses_ProcessesInError = 0,
    eGQXCWatchdogEnums_TypeProcesses_ProcessesWaitingFor = 1
};

// Zero means no answer, so a result variable that starts at zero does not pass for a Pong when the
// call fails before filling it.
enum GQXCgSoapControlEnum
{
    eGQXCgSoapControl_NoAnswer = 0,
    eGQXCgSoapControl_Pong = 1
};

// ---------------------------------------------------------------------------------------------
// Message and general records
// ---------------------------------------------------------------------------------------------

struct GQXCgSoapDataWrapper
{
    // A type of StringID lets an argument be another string id instead of finished text.
    enum GQXCgSoapDataWrapper_DataType mType;
    xsd__long mInt;
    std::string mString;
};

// A message as an id plus typed arguments instead of finished text, so the receiver can put the
// words in its own language. The order of mData is part of the message and survives the transfer.
struct GQXCgSoapDataString
{
    // Written as one element per item, all under the member's name. An empty vector writes no
    // element, so a reader cannot tell an empty list from an absent one.
    std::vector<struct GQXCgSoapDataWrapper> mData;
    xsd__long mStringID;
};

// Both halves are full messages with their own arguments. Neither can be nil, so a missing half
// has to be expressed by its contents.
struct GQXCgSoapDataStringPair
{
    struct GQXCgSoapDataString mFirst;
    struct GQXCgSoapDataString mSecond;
};

struct GQXCgSoapString
{
    xsd__long mStringID;
    std::string mString;
};

// Also a whole response, that of GQXW__GetVersionInfo. Compare the major number first and the
// minor only when the majors are equal: 2.0 is newer than 1.9.
class GQXgSoapVersionInfo
{
public:
    xsd__int mMajor;
    xsd__int mMinor;
};

// ---------------------------------------------------------------------------------------------
// Hot folder definition records
// ---------------------------------------------------------------------------------------------

struct GQXCgSoapColorManagementObject
{
    bool mEnabled;
    std::string mSourceGray;
    std::string mSourceRGB;
    std::string mSourceCMYK;
    std::string mSourceLab;
    // The override and same-as-source switches do not remove anything from the message: the four
    // source and four target strings travel in any case, so a reader has to check the switches
    // before using them.
    bool mOverrideSource;
    bool mSameAsSource;
    std::string mTargetGray;
    std::string mTargetRGB;
    std::string mTargetCMYK;
    std::string mTargetLab;
    bool mOverrideTarget;
    enum GQXCColorManagementObject_RenderingIntent mRenderingIntent;
    enum GCColorManipulationEnums_EngineType mEngineType;
};

struct GQXCgSoapColorManagementSettings
{
    // Decides whether mOtherData has a meaning of its own. The field must be read before the two
    // records are applied.
    enum GQXCColorManagementSettings_ObjectType mObjectType;
    struct GQXCgSoapColorManagementObject mImageData;
    struct GQXCgSoapColorManagementObject mOtherData;
};

struct GQXCgSoapEmailConfig
{
    std::string mSubject;
    std::string mMessage;
    bool mAttachPdfFile;
    bool mAttachPreflightReport;
    // Gives mMaxAttachSizeKB its meaning. The limit travels even when this is false, so a nonzero
    // number alone does not mean that a limit is in force.
    bool mDoNotAttachIfSize;
    xsd__int mMaxAttachSizeKB;
};

struct GQXCgSoapNamingConventions
{
    std::string mOriginal;
    std::string mProcessed;
    std::string mNonPDF;
    std::string mReportPDF;
    std::string mReportXML;
    enum GQXCNamingConventions_SubFolderHandling mSubFolderHandling;
};

// The part of a hot folder definition that a job needs too: GQXCgSoapDataExtended inherits it and
// GQXCgSoapJobInfo holds it by value. A member added here therefore changes the hot folder
// messages and the job messages at once.
class GQXCgSoapDataBasic
{
public:
    enum GQXCEnums_VouchedPDFSettings mVouchedPDFSettings;
    bool mChangePdfProfileToHotFolderPdfProfile;
    bool mAllowRollbackToPreviousSession;
    std::string mSessionComment;
    struct GQXCgSoapColorManagementSettings mCMSettings;
    // Seven separate switches, not one state, so several can be true together. They do not stand
    // in the order of the folder paths further down; match them by name.
    bool mDocumentIsSuccessfullyProcessed;
    bool mDocumentGeneratedWarning;
    bool mDocumentGeneratedError;
    bool mDocumentGeneratedCritFail;
    bool mDocumentGeneratedNonCritFail;
    bool mDocumentGeneratedFixes;
    bool mDocumentWasNonPDF;
    struct GQXCgSoapEmailConfig mEmailConfig;
    std::string mNotificationEmailName;
    std::string mNotificationEmailAddress;
    // The reader looks up a string's length limit by element name, and the element is named after
    // the member. Renaming a path member thus changes the wire and may also leave it with the
    // general limit instead of the path's.
    std::string mSuccessLogFolderPath;
    std::string mSuccessOutputFolderPath;
    std::string mSuccessOriginalFolderPath;
    std::string mErrorLogFolderPath;
    std::string mErrorOutputFolderPath;
    std::string mErrorOriginalFolderPath;
    std::string mFailureLogFolderPath;
    std::string mFailureOutputFolderPath;
    std::string mFailureOriginalFolderPath;
    std::string mNonCritFailureLogFolderPath;
    std::string mNonCritFailureOutputFolderPath;
    std::string mNonCritFailureOriginalFolderPath;
    std::string mFixLogFolderPath;
    std::string mFixOutputFolderPath;
    std::string mFixOriginalFolderPath;
    std::string mWarningLogFolderPath;
    std::string mWarningOutputFolderPath;
    std::string mWarningOriginalFolderPath;
    // This group has two folders where the others have three: there is no output path. Code that
    // loops over log, output and original folders must treat it apart.
    std::string mNonPDFLogFolderPath;
    std::string mNonPDFOriginalFolderPath;
    std::vector<std::string> mFontFolderPaths;
    std::string mPdfProfile;
    std::vector<std::string> mActionLists;
    // A bit set in an otherwise plain record: 3 asks for both report formats.
    enum GQXCEnums_ReportOutputFormat mReportOutputFormat;
    std::string mPdfReportLayoutPath;
    std::string mLanguage;
    enum GUnitSupport_Unit mMeasurementUnit;
    struct GQXCgSoapNamingConventions mNamingConventions;
    // Three-valued here but a plain bool in GQXCgSoapPreferences. Copying one into the other needs
    // a mapping, as true would turn into Latent.
    enum GQXCTriState mHistoryLogging;
    enum GQXCTriState mHistoryLoggingDetailed;
    enum GQXCEnums_OptimiseSettings mOptimisation;
};

// Always announces its own xsi:type, wherever it stands (fixed after generation).
class GQXCgSoapDataExtended : public GQXCgSoapDataBasic
{
public:
    bool mOverrideGeneralColorSettings;
    // The one folder path of this class without a flag that says whether it is relative.
    std::string mBaseFolderPath;
    std::string mInputFolderPath;
    // From here on there is one flag for the input folder and one for each log, output and
    // original path of the base class, paired by name: mIsRelativeFixLogFolderPath belongs to
    // mFixLogFolderPath. A new path needs its flag as well. GQXCgSoapJobInfo takes only the base
    // part, without these flags, so a relative path has to be resolved before it is copied into a
    // job.
    bool mIsRelativeInputFolderPath;
    bool mIsRelativeSuccessLogFolderPath;
    bool mIsRelativeSuccessOutputFolderPath;
    bool mIsRelativeSuccessOriginalFolderPath;
    bool mIsRelativeErrorLogFolderPath;
    bool mIsRelativeErrorOutputFolderPath;
    bool mIsRelativeErrorOriginalFolderPath;
    bool mIsRelativeFailureLogFolderPath;
    bool mIsRelativeFailureOutputFolderPath;
    bool mIsRelativeFailureOriginalFolderPath;
    bool mIsRelativeNonCritFailureLogFolderPath;
    bool mIsRelativeNonCritFailureOutputFolderPath;
    bool mIsRelativeNonCritFailureOriginalFolderPath;
    bool mIsRelativeFixLogFolderPath;
    bool mIsRelativeFixOutputFolderPath;
    bool mIsRelativeFixOriginalFolderPath;
    bool mIsRelativeWarningLogFolderPath;
    bool mIsRelativeWarningOutputFolderPath;
    bool mIsRelativeWarningOriginalFolderPath;
    bool mIsRelativeNonPDFLogFolderPath;
    bool mIsRelativeNonPDFOriginalFolderPath;
    enum GQXCDataExtended_WarningFixFoldersBehavior mWarningFixFoldersBehavior;
    enum GQXCDataExtended_ErrorFoldersBehavior mErrorFoldersBehavior;
    std::string mName;
    std::string mDescription;
    bool mActive;
    enum GQXCDataExtended_Priority mPriority;
    bool mRemoveEmptyFolders;
    // This count and the two states after it describe the folder at work and not its settings, yet
    // they travel in the same record. An edited definition sent back therefore also carries the
    // values its sender last saw.
    xsd__long mNrOfPendingFiles;
    enum GQXCDataExtended_Status mStatus;
    enum GQXCDataExtended_ProcessingState mProcessingState;
    std::vector<struct GQXCgSoapDataString> mErrorStringIDs;
    std::vector<struct GQXCgSoapDataString> mWarningStringIDs;
};

// A map flattened into a list of entries. The wire does not keep keys unique, so a reader that
// builds a map again must settle what happens when a key comes twice. The key is needed because
// the definition itself has a name but no id.
struct GQXCgSoapDataExtendedDictEntry
{
    std::string mKey;
    GQXCgSoapDataExtended mValue;
};

// ---------------------------------------------------------------------------------------------
// Preferences records
// ---------------------------------------------------------------------------------------------

class GQXCgSoapUserInformation
{
public:
    std::string mUserInfoName;
    std::string mUserInfoCompany;
    std::string mUserInfoStreet;
    std::string mUserInfoCity;
    std::string mUserInfoState;
    std::string mUserInfoCountry;
    std::string mUserInfoPostalCode;
    std::string mUserInfoPhone;
    std::string mUserInfoFax;
    std::string mUserInfoEmail;
    std::string mUserInfoMessage;
};

struct GQXCgSoapSmtpSettings
{
    std::string mSmtpServerName;
    // A signed 32-bit number, wider than a TCP port: the type lets through values such as -1 or
    // 70000, although ports end at 65535.
    xsd__long mSmtpServerPort;
    std::string mSmtpUserName;
    std::string mSmtpPassword;
};

// Three limits, by days, megabytes and number, each a switch followed by its value. The values
// travel while their switch is off, so a reader must check the switch and not look for a zero.
struct GQXCgSoapCleanUpData
{
    bool mDeleteDaysCheck;
    xsd__long mDeleteDaysValue;
    bool mDeleteMBCheck;
    xsd__long mDeleteMBValue;
    bool mDeleteNumberCheck;
    xsd__long mDeleteNumberValue;
    // Applies beside the three limits and is a bit set: reports and originals together are 1 | 8 =
    // 9.
    enum GQXCCleanUpData_DeleteFileTypes mDeleteFileTypes;
    bool mDeleteEmptySubfoldersCheck;
};

struct GQXCgSoapAppUpdateSettings
{
    enum GQXCEnums_UpdateNotification mApplicationUpdateNotification;
    bool mSendEmailChecked;
    enum GQXCEnums_UpdateNotification mSendEmailUpdateNotification;
};

// Always announces its own xsi:type, wherever it stands (fixed after generation).
class GQXCgSoapPreferences : public GQXCgSoapUserInformation
{
public:
    std::string mTempProcessingFolder;
    std::string mQuarantineBaseFolder;
    std::string mLogFolder;
    enum GUnitSupport_Unit mMeasurementUnit;
    std::string mLanguage;
    // The same setting reaches the folder input monitor on its own through
    // GQXFIM__FoldersTimeCheck, so both must use one unit.
    xsd__long mFoldersTimeCheck;
    xsd__long mProcessingDelay;
    bool mDisableOptimizedSave;
    struct GQXCgSoapCleanUpData mCleanUpData;
    xsd__long mEventsDeleteDaysValue;
    // A plain bool, where the hot folder record has a GQXCTriState of the same name.
    bool mHistoryLogging;
    bool mHistoryLoggingDetailed;
    xsd__long mHistoryDeleteDaysValue;
    std::vector<std::string> mFontFolders;
    struct GQXCgSoapColorManagementSettings mCMSettings;
    struct GQXCgSoapSmtpSettings mSmtpSettings;
    std::string mAdminEmailAddress;
    struct GQXCgSoapAppUpdateSettings mAppUpdateSettings;
    bool mFileDoneWritingCheck;
};

struct GQXCgSoapWatchDogPreferences
{
    std::string mSender;
    std::string mUserLanguage;
    std::string mEngineLanguage;
    // Monitors receive this number separately through GQXMU__UpdateConcurrentFiles, again as 32
    // bits.
    xsd__long mNumberOfConcurrentFilesToProcess;
};

// ---------------------------------------------------------------------------------------------
// Job and processing records
// ---------------------------------------------------------------------------------------------

struct GQXCgSoapJobInfo
{
    std::string mHotFolderID;
    std::string mHotFolderName;
    std::string mLinkLocation;
    std::string mFileToProcess;
    // Held by value as the base class: assigning a GQXCgSoapDataExtended to it keeps the basic
    // members and drops the rest, such as the relative-path flags and the folder's name.
    GQXCgSoapDataBasic mProcessData;
    GQXCgSoapUserInformation mUserInformation;
    std::string mBaseInputLocation;
    bool mOptimizedSave;
    // The number that status and abort messages use to refer to the job. It is the last member,
    // and the wire order depends on that.
    xsd__unsignedLong mJobID;
};

struct GQXCgSoapJobStatusInfo
{
    // Success is On, which is 2. Testing for nonzero would also take Latent for a success.
    enum GQXCTriState mProcessIsSuccess;
    enum GQXCJobStatusInfo_ProgressStep mProgressStep;
    std::string mOriginal;
    std::string mOriginalParent;
    std::string mResult;
    std::string mResultParent;
    std::string mResultTemp;
    std::string mReportPDF;
    std::string mReportPDFTemp;
    std::string mReportXML;
    std::string mReportParent;
    bool mNonPDF;
    // Five separate counters, so one document can have errors, warnings and fixes at once.
    // Critical and non-critical failures are counted apart, and a total has to add them.
    xsd__long mNbErrors;
    xsd__long mNbWarnings;
    xsd__long mNbFixes;
    xsd__long mNbFailures;
    xsd__long mNbNonCritFailures;
    xsd__long mNbPages;
    std::string mTitle;
    std::string mAuthor;
    std::string mSubject;
    std::string mKeywords;
    std::string mCreator;
    std::string mProducer;
    // Two whole numbers and not a decimal: PDF 1.7 travels as 1 and 7.
    xsd__long mMajorPDFVersion;
    xsd__long mMinorPDFVersion;
    enum GQXCJobStatusInfo_DocumentState mPreflightStatus;
    xsd__long mLibraryError;
    std::string mLastErrorDescription;
    GQXCBuffer mProcessorID;
    bool mOriginalFileRemoved;
};

// Passed in by GQXLPM__SetJobStatus, GQXLPS__SetStatusUpdate and GQXMU__UpdateJobStatus, and
// returned as a whole response by GQXLPM__GetJobStatus. A change to it touches the processors, the
// engine and the monitors together.
struct GQXCgSoapJobStatus
{
    xsd__unsignedLong mJobID;
    std::string mJobName;
    enum GQXCJobStatus_Status mStatus;
    xsd__long mPage;
    xsd__long mTotalPages;
    // A double, while GQXCgSoapJobData has a whole number of the same name. The two need a
    // deliberate conversion: assigning 0.5 straight across gives 0.
    double mProgress;
    xsd__unsignedLong mStep;
    xsd__unsignedLong mTotalSteps;
    struct GQXCgSoapJobStatusInfo mStatusInfo;
};

// The shorter record that monitors list jobs from. It has no job id; that stands in the mKey of
// the entry around it.
struct GQXCgSoapJobData
{
    std::string mJobName;
    std::string mHotFolderName;
    xsd__unsignedLong mStep;
    xsd__unsignedLong mTotalSteps;
    xsd__long mProgress;
    xsd__long mInfoID;
    xsd__long mCurrentPage;
    xsd__long mTotalPages;
};

struct GQXCgSoapJobDataDictEntry
{
    xsd__unsignedLong mKey;
    struct GQXCgSoapJobData mValue;
};

struct GQXCgSoapJobFolderData
{
    std::string mUID;
    std::string mPath;
    bool mActive;
    enum GQXCNamingConventions_SubFolderHandling mSubFolderHandling;
    bool mCanProcess;
    bool mPreferOSCalls;
    bool mRemoveEmptySubFolders;
};

// Additions and deletions are two lists, so their order relative to each other is lost. If a path
// stands in both, the record cannot tell whether the file was replaced or was created and then
// removed.
struct GQXCgSoapFileUpdates
{
    std::string mUID;
    std::vector<std::string> mNewFiles;
    std::vector<std::string> mDeletedFiles;
};

struct GQXCgSoapHotFolderStatus
{
    // Several folders share the one id and the one enabled flag that follow, so folders with
    // different states need separate records.
    std::vector<std::string> mHotFolders;
    std::string mID;
    bool mIsEnabled;
};

// Each file is split into a parent folder and a path relative to it, which keeps any subfolders
// between them visible: parent "/out" with "a/b.pdf" means "/out/a/b.pdf". The PDF and XML reports
// share one parent; the other kinds have their own.
struct GQXCgSoapCleanHotFolderData
{
    std::string mReportFolderParent;
    std::string mPdfReportFileRelative;
    std::string mXmlReportFileRelative;
    std::string mNonPdfFolderParent;
    std::string mNonPdfFileRelative;
    std::string mOriginalPdfFolderParent;
    std::string mOriginalPdfFileRelative;
    std::string mProcessedPdfFolderParent;
    std::string mProcessedPdfFileRelative;
};

struct GQXCgSoapProgressUpdateInfo
{
    // A double here, but GQXJM__RegisterJobProgressView takes its fraction as an unsigned whole
    // number. A quarter can be sent as 0.25 here and not there, so the two are not interchangeable
    // without scaling.
    double mProgressFraction;
    xsd__unsignedLong mTimeInterval;
    // The locator keeps instance ids of at most 64 bytes; a longer one would match no process.
    GQXCBuffer mInstanceID;
};

struct GQXCgSoapSetting
{
    enum GQXCSetting_Setting mSetting;
    std::string mPathName;
};

// One record for the question and the answer: it goes out with the job to check and comes back
// through GQXLPM__SetConfigurationStatus and GQXE__ValidatedConfigurations with the two lists. Its
// mJobID is text, unlike the numeric id inside mJobInfo, so do not compare them directly.
struct GQXCgSoapValidateConfig
{
    std::string mJobID;
    struct GQXCgSoapJobInfo mJobInfo;
    std::vector<struct GQXCgSoapDataString> mErrors;
    std::vector<struct GQXCgSoapDataString> mWarnings;
};

// ---------------------------------------------------------------------------------------------
// Log, service and locator records
// ---------------------------------------------------------------------------------------------

struct GQXCgSoapLogHistory
{
    struct tm mDatetime;
    std::string mInputFileName;
    std::string mOutputFileName;
    std::string mHotFolderName;
    std::string mInputSubFolder;
    struct tm mStartProcessing;
    struct tm mEndProcessing;
    // Sent beside the start and end times instead of being left to the reader, for whom the
    // difference could be off by an hour across a change to or from summer time.
    xsd__long mSecondsProcessing;
    struct GQXCgSoapDataString mPreflightStatus;
    std::vector<struct GQXCgSoapDataStringPair> mSpecialEvents;
    // Bare 32-bit ids, while the list after it carries messages with their arguments. Nothing on
    // the wire ties the lengths of the two lists together, so do not index one by the other
    // unchecked.
    std::vector<xsd__long> mErrorAndWarningsID;
    std::vector<struct GQXCgSoapDataStringPair> mErrorsAndWarnings;
    xsd__long mNrCriticalFailures;
    xsd__long mNrFailures;
    xsd__long mNrErrors;
    xsd__long mNrWarnings;
    xsd__long mNrFixes;
    xsd__long mNrPages;
    std::string mTitle;
    std::string mAuthor;
    std::string mSubject;
    std::string mKeywords;
    std::string mCreator;
    std::string mProducer;
    xsd__long mMajorPDFVersion;
    xsd__long mMinorPDFVersion;
    // The 64-bit id by which GQXLog__RemoveLog and GQXMU__RemoveLogs name an entry. An id such as
    // 5000000000 does not fit in xsd__long, so it must not pass through one on the way.
    xsd__long_ mUniqueID;
};

struct GQXCgSoapLogMessage
{
    struct tm mDateTime;
    struct GQXCgSoapDataString mMessage;
};

struct GQXCgSoapRunningService
{
    xsd__long mProcessID;
    xsd__long mCurrentPort;
    std::string mIPAddress;
};

// A map entry with a two-part key, flattened into two strings beside the location. Both parts are
// needed to find a service, as the same first part may occur with several second ones.
struct GQXCgSoapRunningServicesDictEntry
{
    GQXCBuffer mFirst;
    GQXCBuffer mSecond;
    struct GQXCgSoapRunningService mRunningService;
};

// The next four are whole responses: the body carries the record element itself, unprefixed
// (fixed after generation, together with GQXCgSoapJobStatus and GQXgSoapVersionInfo).
struct GQXWgSoapGetPossibleListenLocations
{
    std::string mIPAddress;
    xsd__long mPortNumber;
    // Text, because one number cannot express a range; mPortNumber before it carries a single
    // port.
    std::string mPortNumberRange;
};

struct GQXWgSoapGetConnectLocation
{
    std::string mIPAddress;
    xsd__long mPortNumber;
};

struct GQXWgSoapIsRunningAsLoginItem
{
    bool mRunningAsLoginItem;
    std::string mLogInUser;
};

struct GQXLoggSoapSubscribe
{
    // Must be read before the count: a response that arrives without a fault can still say that
    // there is no history.
    enum GQXCSubscribe mSuccess;
    xsd__long mTotalNumberOfLogs;
};

// ---------------------------------------------------------------------------------------------
// GQXCL: the cleaner
// ---------------------------------------------------------------------------------------------

int GQXCL__NotifyChangedCleanerSettings(struct GQXCgSoapCleanUpData inData, GQXCNoReturnValue &_param_6);
// The int that an operation returns is gSOAP's status, SOAP_OK or an error code, and never the
// result. Results come back through the last, reference parameter.
int GQXCL__AddCleanHotFolderData(struct GQXCgSoapCleanHotFolderData inData, GQXCNoReturnValue &_param_7);
int GQXCL__UpdateHotFolder(struct GQXCgSoapHotFolderStatus inStatus, GQXCNoReturnValue &_param_8);
// Takes a list where GQXCL__UpdateHotFolder takes one record. With no folders the list writes no
// element, and the call is still valid.
int GQXCL__SetHotFolders(std::vector<struct GQXCgSoapHotFolderStatus> inStatus, GQXCNoReturnValue &_param_9);
int GQXCL__Quit(GQXCNoReturnValue &_param_10);
int GQXCL__ChangeUpdateSettings(struct GQXCgSoapAppUpdateSettings inSettings, GQXCNoReturnValue &_param_11);
// Declared by the services that run as their own processes, but not by the job manager and the
// scheduler, which live inside the engine, nor by the watchdog, which is the locator itself.
int GQXCL__UpdateRunningServices(std::vector<struct GQXCgSoapRunningServicesDictEntry> inRunningServices, GQXCNoReturnValue &_param_12);
int GQXCL__ChangeSmtpSettings(struct GQXCgSoapSmtpSettings inSettings, GQXCNoReturnValue &_param_13);
int GQXCL__ChangeUpdateEmail(std::string inAddress, GQXCNoReturnValue &_param_14);
int GQXCL__ChangeFromEmail(std::string inAddress, GQXCNoReturnValue &_param_15);
// Three records of the same type in a row: the compiler does not notice when two are swapped.
// GQXE__AppUpdateDatesChanged takes the same three in the same order.
int GQXCL__ChangeLastCheckDate(struct tm inLastCheck, struct tm inLastNotification, struct tm inFirstAttempt, GQXCNoReturnValue &_param_16);
int GQXCL__ChangeLanguage(std::string inLanguage, GQXCNoReturnValue &_param_17);
int GQXCL__GetSupportInfo(std::string &outSupportInfo);
int GQXCL__Ping(enum GQXCgSoapControlEnum &outPong);
// The second argument is a GQXCTriState, so switching the file log on takes 2; a bool passed on as
// a number would send Latent.
int GQXCL__DumpDebugInfo(std::string inLogFolderPath, enum GQXCTriState inSetFileLoggingEnabled, GQXCNoReturnValue &_param_18);

// ---------------------------------------------------------------------------------------------
// GQXE: the engine
// ---------------------------------------------------------------------------------------------

int GQXE__UpdateRunningServices(std::vector<struct GQXCgSoapRunningServicesDictEntry> inRunningServices, GQXCNoReturnValue &_param_19);
int GQXE__NotifyChangedFolders(std::vector<struct GQXCgSoapFileUpdates> inFileUpdates, GQXCNoReturnValue &_param_20);
int GQXE__InitializeHotFolderView(GQXCNoReturnValue &_param_21);
int GQXE__FinalizeHotFolderView(GQXCNoReturnValue &_param_22);
// Takes bare definitions without ids, as new folders have none that the caller could name. Editing
// takes entries with the id as key, and removing needs the ids alone.
int GQXE__AddHotFolders(std::vector<GQXCgSoapDataExtended> inHotfolders, GQXCNoReturnValue &_param_23);
int GQXE__RemoveHotFolders(std::vector<std::string> inHotFolderIDs, GQXCNoReturnValue &_param_24);
int GQXE__EditHotFolders(std::vector<struct GQXCgSoapDataExtendedDictEntry> inHotFolders, GQXCNoReturnValue &_param_25);
int GQXE__InitializedPreferencesView(GQXCNoReturnValue &_param_26);
int GQXE__ChangedPreferences(GQXCgSoapPreferences inPrefs, GQXCNoReturnValue &_param_27);
int GQXE__GetLanguage(std::string &outLanguage);
int GQXE__ChangedPassword(std::string inPW, GQXCNoReturnValue &_param_28);
int GQXE__FinalizedPreferencesView(GQXCNoReturnValue &_param_29);
int GQXE__Quit(GQXCNoReturnValue &_param_30);
int GQXE__AppUpdateDatesChanged(struct tm inLastUpdateCheck, struct tm inLastUpdateNotification, struct tm inFirstAttempt, GQXCNoReturnValue &_param_31);
int GQXE__GetSupportInfo(std::string &outSupportInfo);
int GQXE__Ping(enum GQXCgSoapControlEnum &outPong);
// Brings back the records that were sent out for validation, now with their error and warning
// lists, so a configuration is matched to its request by the id it carries.
int GQXE__ValidatedConfigurations(std::vector<struct GQXCgSoapValidateConfig> inConfigurations, GQXCNoReturnValue &_param_32);
int GQXE__DumpDebugInfo(std::string inLogFolderPath, enum GQXCTriState inSetFileLoggingEnabled, GQXCNoReturnValue &_param_33);
// The settings lock is checked by the engine: a monitor hands it the password its user typed and
// learns whether it unlocks (the monitors are never told the password).
int GQXE__UnlockSettings(std::string inPW, bool &outUnlocked);

// ---------------------------------------------------------------------------------------------
// GQXFIM: the folder input monitor
// ---------------------------------------------------------------------------------------------

int GQXFIM__RemoveJobFolders(std::vector<std::string> inJobIDs, GQXCNoReturnValue &_param_34);
// Takes full folder records, while GQXFIM__RemoveJobFolders takes ids only.
int GQXFIM__UpdateJobFolders(std::vector<struct GQXCgSoapJobFolderData> inData, bool inForceChange, GQXCNoReturnValue &_param_35);
int GQXFIM__FoldersTimeCheck(xsd__long inFoldersTimeCheck, GQXCNoReturnValue &_param_36);
int GQXFIM__Quit(GQXCNoReturnValue &_param_37);
int GQXFIM__UpdateRunningServices(std::vector<struct GQXCgSoapRunningServicesDictEntry> inRunningServices, GQXCNoReturnValue &_param_38);
int GQXFIM__GetSupportInfo(std::string &outSupportInfo);
int GQXFIM__Ping(enum GQXCgSoapControlEnum &outPong);
int GQXFIM__DumpDebugInfo(std::string inLogFolderPath, enum GQXCTriState inSetFileLoggingEnabled, GQXCNoReturnValue &_param_39);

// ---------------------------------------------------------------------------------------------
// GQXJM: the job manager inside the engine
// ---------------------------------------------------------------------------------------------

int GQXJM__RegisterJobProgressView(xsd__unsignedLong inUpdateFraction, xsd__unsignedLong inUpdateTime, GQXCBuffer inInstanceID, GQXCNoReturnValue &_param_40);
// Needs the same instance id that was given on registering, as it is the one thing that names the
// view.
int GQXJM__UnregisterJobProgressView(GQXCBuffer inInstanceID, GQXCNoReturnValue &_param_41);
int GQXJM__StopJob(std::vector<xsd__unsignedLong> inIDs, GQXCNoReturnValue &_param_42);
// Takes no job ids: pausing concerns the job manager as a whole. Monitors learn of it through
// GQXMU__JobsPaused and GQXMU__JobsResumed.
int GQXJM__PauseJobs(GQXCNoReturnValue &_param_43);
int GQXJM__ResumeJobs(GQXCNoReturnValue &_param_44);
// There is no Quit beside it, as the job manager ends with the engine that contains it. The
// scheduler has none either.
int GQXJM__Ping(enum GQXCgSoapControlEnum &outPong);
int GQXJM__DumpDebugInfo(std::string inLogFolderPath, enum GQXCTriState inSetFileLoggingEnabled, GQXCNoReturnValue &_param_45);

// ---------------------------------------------------------------------------------------------
// GQXLP: every library processor instance
// ---------------------------------------------------------------------------------------------

int GQXLP__Process(struct GQXCgSoapJobInfo inJobInfo, enum GQXLCEnums_Status &outResult);
// The response holds only a status. The record is an input parameter, so errors and warnings found
// in it cannot return here and need a call of their own, GQXLPM__SetConfigurationStatus.
int GQXLP__ValidateConfig(struct GQXCgSoapValidateConfig inJobInfo, enum GQXLCEnums_Status &outResult);
int GQXLP__ProcStatusRequest(enum GQXLCEnums_Status &outStatus);
int GQXLP__ProgressUpdate(struct GQXCgSoapProgressUpdateInfo inInfo, GQXCNoReturnValue &_param_46);
// Declared as xsd__unsignedInt where GQXLPM__AbortJob has xsd__unsignedLong. Both hold 32 bits, so
// a job id passes from one to the other unchanged, and either reader accepts the other's xsi:type.
int GQXLP__AbortJob(xsd__unsignedInt inID, GQXCNoReturnValue &_param_47);
int GQXLP__Quit(GQXCNoReturnValue &_param_48);
int GQXLP__ReinitialiseProcessor(GQXCNoReturnValue &_param_49);
int GQXLP__ChangeSetting(struct GQXCgSoapSetting inSetting, GQXCNoReturnValue &_param_50);
int GQXLP__UpdateRunningServices(std::vector<struct GQXCgSoapRunningServicesDictEntry> inRunningServices, GQXCNoReturnValue &_param_51);
int GQXLP__GetSupportInfo(std::string &outSupportInfo);
int GQXLP__Ping(enum GQXCgSoapControlEnum &outPong);
int GQXLP__DumpDebugInfo(std::string inLogFolderPath, enum GQXCTriState inSetFileLoggingEnabled, GQXCNoReturnValue &_param_52);

// ---------------------------------------------------------------------------------------------
// GQXLPM: the library process manager
// ---------------------------------------------------------------------------------------------

int GQXLPM__Quit(GQXCNoReturnValue &_param_53);
int GQXLPM__UpdateRunningServices(std::vector<struct GQXCgSoapRunningServicesDictEntry> inRunningServices, GQXCNoReturnValue &_param_54);
int GQXLPM__SetJobStatus(struct GQXCgSoapJobStatus inJobStatus, GQXCBuffer inID, GQXCNoReturnValue &_param_55);
// Pushes the same status that GQXLP__ProcStatusRequest lets a caller ask for. The id says which
// processor is meant, since the status alone does not.
int GQXLPM__SetProcessorStatus(enum GQXLCEnums_Status inStatus, GQXCBuffer inID, GQXCNoReturnValue &_param_56);
int GQXLPM__SetConfigurationStatus(struct GQXCgSoapValidateConfig inConfig, GQXCNoReturnValue &_param_57);
int GQXLPM__RequestSettingUpdate(struct GQXCgSoapSetting inSetting, GQXCNoReturnValue &_param_58);
int GQXLPM__SendValidateConfig(struct GQXCgSoapValidateConfig inConfig, GQXCNoReturnValue &_param_59);
int GQXLPM__GetFreeProcessorIDs(std::vector<GQXCBuffer> &outProcessors);
// The processor is one of the ids from GQXLPM__GetFreeProcessorIDs. That list is a snapshot, and
// the processor may be taken by the time this call arrives, so a caller must look at outStatus
// before it counts the job as started.
int GQXLPM__SendJobToProcess(struct GQXCgSoapJobInfo inJobInfo, GQXCBuffer inProcessor, enum GQXLCEnums_Status &outStatus);
int GQXLPM__SetProgressInterval(struct GQXCgSoapProgressUpdateInfo inInfo, GQXCNoReturnValue &_param_60);
// The record is the response itself, so its members stand directly in it and the name outRecord
// does not appear on the wire.
int GQXLPM__GetJobStatus(xsd__unsignedLong inID, struct GQXCgSoapJobStatus &outRecord);
int GQXLPM__AbortJob(GQXCBuffer inProcessor, xsd__unsignedLong inJobID, GQXCNoReturnValue &_param_61);
// Carries the same record as GQXLPM__RequestSettingUpdate but in the other direction: a processor
// asks for a setting through that one, and this one hands the value down.
int GQXLPM__ChangeSetting(struct GQXCgSoapSetting inSetting, GQXCNoReturnValue &_param_62);
int GQXLPM__GetSupportInfo(std::string &outSupportInfo);
int GQXLPM__Ping(enum GQXCgSoapControlEnum &outPong);
int GQXLPM__DumpDebugInfo(std::string inLogFolderPath, enum GQXCTriState inSetFileLoggingEnabled, GQXCNoReturnValue &_param_63);

// ---------------------------------------------------------------------------------------------
// GQXLPS: the library process scheduler inside the engine
// ---------------------------------------------------------------------------------------------

int GQXLPS__SetFreeSlotCount(xsd__long inNbFreeSlots, GQXCNoReturnValue &_param_64);
// Has no processor id beside the status, unlike GQXLPM__SetJobStatus; the one inside the record,
// mStatusInfo.mProcessorID, is what remains to tell where the job ran.
int GQXLPS__SetStatusUpdate(struct GQXCgSoapJobStatus inJobStatus, GQXCNoReturnValue &_param_65);
int GQXLPS__RequestSettingUpdate(struct GQXCgSoapSetting inSetting, GQXCNoReturnValue &_param_66);
int GQXLPS__Ping(enum GQXCgSoapControlEnum &outPong);
int GQXLPS__DumpDebugInfo(std::string inLogFolderPath, enum GQXCTriState inSetFileLoggingEnabled, GQXCNoReturnValue &_param_67);

// ---------------------------------------------------------------------------------------------
// GQXLog: the logger
// ---------------------------------------------------------------------------------------------

int GQXLog__LogHistory(struct GQXCgSoapLogHistory inHistory, GQXCNoReturnValue &_param_68);
int GQXLog__LogMessage(struct GQXCgSoapDataString inMessage, GQXCNoReturnValue &_param_69);
// Returns no events. They reach the instance later as calls to its own service,
// GQXMU__UpdateEvents, which is why the caller has to name itself.
int GQXLog__AskEventHistory(GQXCBuffer inInstanceID, struct tm inSinceData, GQXCNoReturnValue &_param_70);
int GQXLog__Subscribe(GQXCBuffer inInstanceID, struct GQXLoggSoapSubscribe &outRecord);
int GQXLog__Unsubscribe(GQXCBuffer inInstanceID, GQXCNoReturnValue &_param_71);
// Uses the 64-bit type of mUniqueID. Declaring xsd__long here would look the same on the wire but
// could not hold the larger ids.
int GQXLog__RemoveLog(std::vector<xsd__long_> inToRemove, GQXCNoReturnValue &_param_72);
int GQXLog__ChangeFolder(std::string inLogFolder, GQXCNoReturnValue &_param_73);
int GQXLog__ChangeUnits(enum GUnitSupport_Unit inUnit, GQXCNoReturnValue &_param_74);
// Two plain numbers of the same type, events first and history second; swapping them compiles and
// exchanges the two periods.
int GQXLog__ChangeCleaningParameters(xsd__long inEventsCleaningParameters, xsd__long inHistoryCleaningParameters, GQXCNoReturnValue &_param_75);
int GQXLog__ChangeLogLanguage(std::string inLogLanguage, GQXCNoReturnValue &_param_76);
int GQXLog__ChangeLogEmail(std::string inLogEmail, GQXCNoReturnValue &_param_77);
// Takes the base record only. A GQXCgSoapPreferences passed here is cut down to its user
// information, so none of the other preferences reach the logger.
int GQXLog__ChangeUserInformation(GQXCgSoapUserInformation inUserInfo, GQXCNoReturnValue &_param_78);
int GQXLog__ChangeLogMailSettings(struct GQXCgSoapSmtpSettings inSettings, GQXCNoReturnValue &_param_79);
int GQXLog__UpdateRunningServices(std::vector<struct GQXCgSoapRunningServicesDictEntry> inRunningServices, GQXCNoReturnValue &_param_80);
int GQXLog__Quit(GQXCNoReturnValue &_param_81);
int GQXLog__GetSupportInfo(std::string &outSupportInfo);
int GQXLog__Ping(enum GQXCgSoapControlEnum &outPong);
int GQXLog__DumpDebugInfo(std::string inLogFolderPath, enum GQXCTriState inSetFileLoggingEnabled, GQXCNoReturnValue &_param_82);

// ---------------------------------------------------------------------------------------------
// GQXMU: the monitor's callback service (declares neither Ping nor DumpDebugInfo)
// ---------------------------------------------------------------------------------------------

int GQXMU__RemoveHotFolders(std::vector<std::string> inHotFolderIDs, GQXCNoReturnValue &_param_83);
int GQXMU__RemoveJobs(std::vector<xsd__unsignedLong> inJobIDs, GQXCNoReturnValue &_param_84);
// The flag is needed because a list alone cannot say whether a job missing from it is gone or just
// unchanged.
int GQXMU__UpdateJobs(std::vector<struct GQXCgSoapJobDataDictEntry> inJobs, bool inAreOnlyJobs, GQXCNoReturnValue &_param_85);
int GQXMU__UpdateJobStatus(std::vector<struct GQXCgSoapJobStatus> inJobStatusObjects, GQXCNoReturnValue &_param_86);
int GQXMU__UpdateHotFolders(std::vector<struct GQXCgSoapDataExtendedDictEntry> inHotFoldersToUpdate, GQXCNoReturnValue &_param_87);
int GQXMU__UpdateProcessControler(std::string inName, GQXCNoReturnValue &_param_88);
// A name and its count as two parameters, for one folder per call. It spares sending the whole
// definition when only the number of waiting files has changed.
int GQXMU__UpdatePendingFiles(std::string inPendingFilesFirst, xsd__long inPendingFilesSecond, GQXCNoReturnValue &_param_89);
int GQXMU__AddLogs(std::vector<struct GQXCgSoapLogHistory> inLogsToAdd, GQXCNoReturnValue &_param_90);
int GQXMU__RemoveLogs(std::vector<xsd__long_> inIDs, GQXCNoReturnValue &_param_91);
int GQXMU__UpdateEvents(std::vector<struct GQXCgSoapLogMessage> inEventsToUpdate, GQXCNoReturnValue &_param_92);
// Only a signal without contents; a monitor that wants the events has to ask the logger for them.
int GQXMU__NewEventsAvailable(GQXCNoReturnValue &_param_93);
int GQXMU__ReceiveLastSpecialEventsDate(struct tm inDateTime, GQXCNoReturnValue &_param_94);
int GQXMU__SetPreferences(GQXCgSoapPreferences inPrefs, GQXCNoReturnValue &_param_95);
int GQXMU__SetPassword(std::string inPW, GQXCNoReturnValue &_param_96);
int GQXMU__UpdateRunningServices(std::vector<struct GQXCgSoapRunningServicesDictEntry> inRunningServices, GQXCNoReturnValue &_param_97);
int GQXMU__JobsPaused(GQXCNoReturnValue &_param_98);
int GQXMU__JobsResumed(GQXCNoReturnValue &_param_99);
// The type and the ids belong together: the ids mean failed processes or awaited ones depending on
// inTypeProcesses. They are 32-bit string ids and not process numbers.
int GQXMU__UpdateWatchdogStatus(enum GQXCWatchdogEnums_WatchdogStatus inWatchDogStatus, enum GQXCWatchdogEnums_TypeProcesses inTypeProcesses, std::vector<xsd__long> inProcessNameStringIDs, GQXCNoReturnValue &_param_100);
int GQXMU__UpdateConcurrentFiles(xsd__long inNumberOfConcurrentFiles, GQXCNoReturnValue &_param_101);
int GQXMU__UpdateAppError(struct GQXCgSoapDataString inString, GQXCNoReturnValue &_param_102);

// ---------------------------------------------------------------------------------------------
// GQXW: the watchdog and its service locator
// ---------------------------------------------------------------------------------------------

int GQXW__Quit(bool inRemoveFromLoginItems, GQXCNoReturnValue &_param_103);
int GQXW__GetPossibleListenLocations(GQXCBuffer inServiceName, GQXCBuffer inInstanceID, struct GQXWgSoapGetPossibleListenLocations &outRecord);
// Reports the one address and port that the service settled on from what
// GQXW__GetPossibleListenLocations offered. The order is port and then process id, both xsd__long,
// so a swap would not be caught by the compiler.
int GQXW__SetListenLocation(GQXCBuffer inServiceName, GQXCBuffer inInstanceID, std::string inIPAddress, xsd__long inPort, xsd__long inProcessID, GQXCNoReturnValue &_param_104);
// The pair of service name and instance id has to equal the one given to GQXW__SetListenLocation;
// the name alone does not tell several instances of a service apart.
int GQXW__GetConnectLocation(GQXCBuffer inServiceName, GQXCBuffer inInstanceID, struct GQXWgSoapGetConnectLocation &outRecord);
int GQXW__ServiceStarted(GQXCBuffer inServiceName, GQXCBuffer inInstanceID, xsd__long inPort, GQXCNoReturnValue &_param_105);
int GQXW__ServiceStopped(GQXCBuffer inServiceName, GQXCBuffer inInstanceID, GQXCNoReturnValue &_param_106);
int GQXW__IsRunningAsLoginItem(struct GQXWgSoapIsRunningAsLoginItem &outRecord);
int GQXW__RestartWatchedProcesses(GQXCNoReturnValue &_param_107);
int GQXW__TerminateWatchedProcesses(GQXCNoReturnValue &_param_108);
// The numbering jumps from 108 to 110. Closing the gap would rename response elements on the wire,
// so it has to stay.
int GQXW__SetPreferences(struct GQXCgSoapWatchDogPreferences inPrefs, GQXCNoReturnValue &_param_110);
// Carries the highest number so far. The numbers run on across the services and do not restart in
// each one, so a new operation without a result takes 112, whichever service it belongs to.
int GQXW__DumpDebugInfo(std::string inLogFolderPath, enum GQXCTriState inSetFileLoggingEnabled, GQXCNoReturnValue &_param_111);
int GQXW__GetVersionInfo(GQXgSoapVersionInfo &outRecord);
int GQXW__Ping(enum GQXCgSoapControlEnum &outPong);
