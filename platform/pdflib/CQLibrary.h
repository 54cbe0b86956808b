/*
 * CQLibrary.h: the C interface of the PDF processing library.
 *
 * The server's library processing, the monitor and the engine reach PDF processing only through
 * these CQL_ functions. The implementation lives in platform/pdflib and runs on qpdf; nothing of
 * it leaks through this header, which is plain C so that the calling layers need no qpdf header.
 *
 * Conventions shared by every function:
 * - Every function returns a CQL_Result: 0 success, 1 to 1999 a warning (the call did its work),
 *   2000 and above an error (never exactly 2000). 8004, 8888 and 8889 are fatal: the caller must
 *   finalise and re-initialise the library or restart its process.
 * - Almost every function takes the address of one parameter block whose first field is the
 *   block's size in bytes (sizeof the struct below); a size that differs gives CQL_ERR_BLOCK_SIZE.
 *   The same holds for every sub-block (string, path, date blocks).
 * - Handles are 32-bit numbers, 0 meaning none. Functions take the address of the variable that
 *   holds a handle; the functions that create or delete a handle write through that address.
 * - Texts passed in are zero-terminated in the encoding named beside them. Texts passed out use
 *   the two-call pattern: call once with a CQL_StringOut whose buffer is NULL to learn the byte
 *   length, then again with a buffer of at least that many bytes (length = its capacity in
 *   bytes). The library never writes beyond the capacity, writes a terminator only when there is
 *   room for one, and always sets length to the full byte length of the text.
 * - All calls are made from one thread at a time; the progress callback runs on the thread that
 *   called CQL_Process, or CQL_CreatePdfHandle while it rebuilds a damaged file. No C++ exception
 *   ever leaves a CQL_ function.
 */
#ifndef QX_PLATFORM_PDFLIB_CQLIBRARY_H
#define QX_PLATFORM_PDFLIB_CQLIBRARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t CQL_Result;
typedef uint32_t CQL_Handle;

/* ---- Result codes ------------------------------------------------------------------------- */
#define CQL_OK 0
#define CQL_WARN_TEMP_FOLDER 1001   /* the temporary folder is unusable; the system's is used */
#define CQL_WARN_REPORT_LAYOUT 1002 /* the report layout is missing or invalid */
#define CQL_WARN_FONT_FOLDER 1003   /* a font folder does not exist */
#define CQL_WARN_COLOR_PROFILE 1004 /* a colour profile file does not exist */
#define CQL_WARN_LANGUAGE 1005      /* the report language is not supported; English is used */
#define CQL_ERR_NOT_INITIALISED 2002
#define CQL_ERR_ALREADY_INITIALISED 2003
#define CQL_ERR_TOO_MANY_HANDLES 2004
#define CQL_ERR_BUSY 2005             /* called from the progress callback, which may only read */
#define CQL_ERR_INVALID_ARGUMENT 2201 /* a missing address, handle or text, or an empty path */
#define CQL_ERR_BLOCK_SIZE 2202       /* a parameter block's size field is wrong */
#define CQL_ERR_BUFFER_TOO_SMALL 2203 /* an output buffer is smaller than the text */
#define CQL_ERR_INVALID_HANDLE 2204   /* the handle is unknown or of another kind */
#define CQL_ERR_UNKNOWN_SETTING 2205
#define CQL_ERR_ENCODING 2206   /* unknown encoding id, or a text that is not valid in it */
#define CQL_ERR_ENUM_VALUE 2211 /* an enum or setting value is not correct */
#define CQL_ERR_USER_ABORT 2402 /* the progress callback asked to stop */
#define CQL_ERR_FILE_TYPE 3001  /* the file type is not supported */
#define CQL_ERR_FILE_NOT_FOUND 3002
#define CQL_ERR_FILE_READ 3003       /* the file cannot be read */
#define CQL_ERR_DAMAGED 3004         /* the PDF is damaged beyond repair */
#define CQL_ERR_FILE_WRITE 3005      /* an output file cannot be written */
#define CQL_ERR_NOT_PDF 3017         /* no "%PDF-" in the first 1,024 bytes */
#define CQL_ERR_IS_ACTION_LIST 3021  /* the file is one of the library's action lists */
#define CQL_ERR_IS_PROFILE 3022      /* the file is one of the library's PDF profiles */
#define CQL_ERR_ENCRYPTED 3027       /* encrypted files are not supported */
#define CQL_ERR_REPORT 3402          /* could not create a report (layout missing or invalid) */
#define CQL_ERR_NO_SESSIONS 5005     /* the document holds no vouched session information */
#define CQL_ERR_RULES_NOT_FOUND 6001 /* a PDF profile or action list file does not exist */
#define CQL_ERR_PROFILE_INVALID 6002 /* a PDF profile file is malformed */
#define CQL_ERR_ACTIONS_INVALID 6003 /* an action list file is malformed */
#define CQL_ERR_RULES_VERSION 6004   /* a profile or action list of an unknown format version */
#define CQL_ERR_OUT_OF_MEMORY 8004   /* fatal */
#define CQL_ERR_INTERNAL 8888        /* fatal */
#define CQL_ERR_INTERNAL_STATE 8889  /* fatal */
#define CQL_ERR_NOT_IMPLEMENTED 9999

/* ---- Encodings of texts --------------------------------------------------------------------- */
#define CQL_ENC_OTHER 100000 /* never accepted */
#define CQL_ENC_ASCII 100001
#define CQL_ENC_SYSTEM 100002 /* the system code page: UTF-8 on this platform */
#define CQL_ENC_UTF8 100003
#define CQL_ENC_UTF16 100004 /* char16_t units in the machine's (little-endian) order */

/* ---- Sub-blocks ----------------------------------------------------------------------------- */
typedef struct CQL_StringIn {
  int32_t size;     /* sizeof(CQL_StringIn) */
  const void* text; /* zero-terminated */
  int32_t encoding;
} CQL_StringIn;

typedef struct CQL_StringOut {
  int32_t size;   /* sizeof(CQL_StringOut) */
  void* buffer;   /* NULL on the first call of the two-call pattern */
  int32_t length; /* in: capacity in bytes; out: byte length of the text without terminator */
} CQL_StringOut;

typedef struct CQL_PathIn {
  int32_t size;     /* sizeof(CQL_PathIn) */
  const void* text; /* zero-terminated POSIX path */
  int32_t encoding;
  int32_t reserved1; /* 0 */
  int32_t reserved2; /* 0 */
} CQL_PathIn;

typedef struct CQL_Date {
  int32_t size; /* sizeof(CQL_Date) */
  int32_t year, month, day, hour, minute, second;
  int32_t zoneSign; /* -1 west of UTC, 0 UTC or unknown, +1 east */
  int32_t zoneHour, zoneMinute;
} CQL_Date;

/* ---- Initialisation ---------------------------------------------------------------------------
 */
typedef struct CQL_InitFolders {
  int32_t size;
  const CQL_PathIn* resourceFolder;        /* "PDF Profiles", "Action Lists", "Report Templates" below it */
  const CQL_PathIn* folder2;               /* reserved, may be NULL */
  const CQL_PathIn* folder3;               /* reserved, may be NULL */
  const CQL_PathIn* folder4;               /* reserved, may be NULL */
  const CQL_PathIn* settingsFile;          /* reserved, may be NULL */
  const CQL_PathIn* defaultReportTemplate; /* layout used when a configuration names none */
} CQL_InitFolders;

typedef struct CQL_ApplicationInfo {
  int32_t size;
  int32_t encoding;
  const void* applicationName; /* shown in reports as their creator */
  const void* productVersion;
  const void* fileVersion;
  const void* companyName;
} CQL_ApplicationInfo;

typedef struct CQL_InitParams {
  int32_t size;
  const CQL_PathIn* tempFolder;           /* created when missing; NULL or unusable: $TMPDIR or /tmp */
  int32_t reserved1;                      /* 0 */
  int32_t reserved2;                      /* 0 */
  const CQL_InitFolders* folders;         /* may be NULL */
  const CQL_ApplicationInfo* application; /* may be NULL */
  const CQL_PathIn* networkKitFolder;     /* passed through, may be NULL */
} CQL_InitParams;

/* Without a resource folder in the folders block the library takes the folder named by the
 * environment variable QX_PDFLIB_RESOURCES, if any. */
CQL_Result CQL_Initialize(const CQL_InitParams* params);
CQL_Result CQL_Finalize(void); /* CQL_ERR_NOT_INITIALISED when not initialised */
CQL_Result CQL_CollectGarbage(void);

/* ---- Configurations ---------------------------------------------------------------------------
 */
CQL_Result CQL_CreateConfiguration(CQL_Handle* configuration);
CQL_Result CQL_CloseConfiguration(CQL_Handle* configuration); /* writes 0 */
CQL_Result CQL_SetAsCurrentConfiguration(CQL_Handle* configuration);

/* Setting ids and their values */
#define CQL_SETTING_MEASUREMENT_UNIT 1 /* long 1 pt, 2 pica, 3 inch, 4 cm, 5 mm */
#define CQL_SETTING_LANGUAGE 1001      /* string: "enUS", "deDE", "frFR" */
#define CQL_SETTING_FONT_FOLDER 2001   /* path: adds one custom font folder */
#define CQL_SETTING_USER_NAME 3007     /* strings 3007 to 3017: user information */
#define CQL_SETTING_USER_COMPANY 3008
#define CQL_SETTING_USER_STREET 3009
#define CQL_SETTING_USER_CITY 3010
#define CQL_SETTING_USER_STATE 3011
#define CQL_SETTING_USER_COUNTRY 3012
#define CQL_SETTING_USER_POSTAL_CODE 3013
#define CQL_SETTING_USER_PHONE 3014
#define CQL_SETTING_USER_FAX 3015
#define CQL_SETTING_USER_EMAIL 3016
#define CQL_SETTING_USER_MESSAGE 3017
#define CQL_SETTING_VOUCHED_MODE 3018    /* long: CQL_VOUCHED_... */
#define CQL_SETTING_ROLLBACK 3019        /* long: CQL_ROLLBACK_... */
#define CQL_SETTING_SESSION_COMMENT 3020 /* string */
#define CQL_SETTING_CHANGE_PROFILE 3021  /* bool: a vouched session records the current profile */
#define CQL_SETTING_ADD_RULES 6001       /* path: sets the PDF profile or appends an action list */
#define CQL_SETTING_CLEAR_RULES 6002     /* long: CQL_CLEAR_... */
#define CQL_SETTING_REPORT_LAYOUT 7002   /* path: PDF report layout; empty: the default layout */
#define CQL_SETTING_REPORT_LIMIT 7003    /* long: hits listed per check, 0 = all */

#define CQL_VOUCHED_MAKE 4000030
#define CQL_VOUCHED_KEEP 4000031
#define CQL_VOUCHED_REMOVE 4000033
#define CQL_ROLLBACK_ALLOWED 4000010
#define CQL_ROLLBACK_NOT_ALLOWED 4000011
#define CQL_CLEAR_PROFILE 1049601
#define CQL_CLEAR_ACTION_LISTS 1049602

CQL_Result CQL_SetLongToSetting(CQL_Handle* configuration, int32_t setting, int32_t value);
CQL_Result CQL_SetBoolToSetting(CQL_Handle* configuration, int32_t setting, int32_t value);
CQL_Result CQL_SetStringToSetting(CQL_Handle* configuration, int32_t setting, const CQL_StringIn* value);
CQL_Result CQL_SetFilePathToSetting(CQL_Handle* configuration, int32_t setting, const CQL_PathIn* path);

CQL_Result CQL_FontAddDefaultSystemFontFolders(void);
CQL_Result CQL_FontRemoveDefaultSystemFolders(void);
CQL_Result CQL_FontRemoveAllCustomFolders(CQL_Handle* configuration);

typedef struct CQL_ProfileSet {
  int32_t size;
  const CQL_PathIn* gray;
  const CQL_PathIn* rgb;
  const CQL_PathIn* cmyk;
  const CQL_PathIn* lab;
} CQL_ProfileSet;

#define CQL_CM_IMAGES 1
#define CQL_CM_OTHER_OBJECTS 2
#define CQL_CM_ALL_OBJECTS 3

typedef struct CQL_ColorManagement {
  int32_t size;
  int32_t objectKind; /* CQL_CM_... */
  int32_t enabled;
  int32_t renderingIntent;      /* 5410001 object defined .. 5410005 perceptual */
  const CQL_ProfileSet* source; /* only when enabled */
  const CQL_ProfileSet* target; /* only when enabled and not same-as-source */
  int32_t overrideSource;
  int32_t sameAsSource;
  int32_t overrideTarget;
  int32_t engine;   /* -1, 0 .. 5 */
  int32_t reserved; /* 0 */
} CQL_ColorManagement;

CQL_Result CQL_ConfigureColorManagement(CQL_Handle* configuration, const CQL_ColorManagement* settings);

/* Two calls: codes NULL gives the count of problems of the configuration (missing or malformed
 * profile and action list files, layout, font folders, colour profiles); then an array of that
 * many codes is filled. */
typedef struct CQL_CheckConfigurationParams {
  int32_t size;
  CQL_Handle* configuration;
  int32_t count; /* in: capacity of codes; out: number of codes */
  int32_t* codes;
} CQL_CheckConfigurationParams;
CQL_Result CQL_CheckConfiguration(CQL_CheckConfigurationParams* params);

/* ---- Documents and reports ------------------------------------------------------------------- */
typedef struct CQL_OpenTexts {
  int32_t size;
  const CQL_StringIn* jobName;    /* shown in the report when not empty; may be NULL */
  const CQL_StringIn* jobComment; /* shown in the report when not empty; may be NULL */
} CQL_OpenTexts;

/* The file a caller has judged safe to open: its device and inode numbers. */
typedef struct CQL_FileIdentity {
  int32_t size;
  uint64_t device;
  uint64_t inode;
} CQL_FileIdentity;

typedef struct CQL_OpenParams {
  int32_t size;
  const CQL_PathIn* file;
  CQL_Handle* document;                /* receives the new handle */
  const CQL_OpenTexts* texts;          /* may be NULL */
  const CQL_FileIdentity* expectedFile; /* may be NULL */
} CQL_OpenParams;
/* 3017 without "%PDF-" in the first 1,024 bytes, 3027 when encrypted, 3004 when qpdf cannot
 * read it; a file that needed repair opens and its report counts the repair as one fix.
 * With expectedFile, the file is opened without following a symbolic link in its last step and
 * read only through that descriptor; a link there, or a file of another device or inode (one
 * swapped in after the caller's check), gives 3003. */
CQL_Result CQL_CreatePdfHandle(CQL_OpenParams* params);
CQL_Result CQL_DeletePdfHandle(CQL_Handle* document); /* writes 0 */

#define CQL_SINGLE_LINE_DEFAULT 0
#define CQL_SINGLE_LINE_ENCRYPTED 3

typedef struct CQL_SingleLineReportParams {
  int32_t size;
  int32_t errorCode;
  const CQL_PathIn* file;
  CQL_Handle* report; /* receives the new handle */
  int32_t mode;       /* CQL_SINGLE_LINE_... */
} CQL_SingleLineReportParams;
CQL_Result CQL_CreateSingleLineReport(CQL_SingleLineReportParams* params);

#define CQL_PROCESS_FULL 20000000 /* actions, then checks */
#define CQL_PROCESS_CHECKS_ONLY 20000001
#define CQL_PROCESS_ACTIONS_ONLY 20000002

typedef struct CQL_ProcessOptions {
  int32_t size;
  int32_t mode;     /* CQL_PROCESS_... */
  int32_t reserved; /* 0 */
} CQL_ProcessOptions;

typedef struct CQL_ProcessParams {
  int32_t size;
  CQL_Handle* document;
  CQL_Handle* report;                /* receives the new report handle */
  const CQL_ProcessOptions* options; /* NULL: CQL_PROCESS_FULL */
} CQL_ProcessParams;
/* Runs the current configuration's action lists, then its PDF profile, on the document. */
CQL_Result CQL_Process(CQL_ProcessParams* params);

typedef struct CQL_ReportStats {
  int32_t size;
  CQL_Handle* report;
  int32_t errors, warnings, fixes, failures, nonCriticalFailures;
} CQL_ReportStats;
CQL_Result CQL_GetReportStatsForReport(CQL_ReportStats* params);

typedef struct CQL_SavePdfParams {
  int32_t size;
  CQL_Handle* document;
  const CQL_PathIn* target; /* written to a temporary file in its folder, then renamed */
  int32_t optimise;         /* object streams and compressed streams */
  int32_t optimiseForWeb;   /* linearised */
} CQL_SavePdfParams;
CQL_Result CQL_SavePdf(const CQL_SavePdfParams* params);

typedef struct CQL_CheckPdfParams {
  int32_t size;
  const CQL_PathIn* file;
} CQL_CheckPdfParams;
/* Whether a PDF file, such as one just saved, is sound: it opens without repair, every page is
 * there and its contents parse, and every stream of the document decodes. 3004 otherwise (the
 * last error description says what failed); 3002 and 3003 when the file is missing or cannot be
 * read. The file is only read. */
CQL_Result CQL_CheckPdf(const CQL_CheckPdfParams* params);

typedef struct CQL_SaveReportParams {
  int32_t size;
  CQL_Handle* report;
  const CQL_PathIn* target;
} CQL_SaveReportParams;
CQL_Result CQL_SaveReport(const CQL_SaveReportParams* params);      /* PDF report */
CQL_Result CQL_ExportXMLReport(const CQL_SaveReportParams* params); /* UTF-8 XML report */
CQL_Result CQL_DeleteReportHandle(CQL_Handle* report);              /* writes 0 */

typedef struct CQL_ReportLinksParams {
  int32_t size;
  CQL_Handle* document;
  CQL_Handle* report;
  const CQL_PathIn* linkTarget; /* the PDF report's hits link to pages of this file */
} CQL_ReportLinksParams;
CQL_Result CQL_ResetReportLinksForReport(const CQL_ReportLinksParams* params);

typedef struct CQL_PageCountParams {
  int32_t size;
  CQL_Handle* document;
  int32_t pageCount; /* 0 when the call fails */
} CQL_PageCountParams;
CQL_Result CQL_GetPageCount(CQL_PageCountParams* params);

typedef struct CQL_DocumentInfo {
  int32_t size;
  CQL_Handle* document;
  int32_t encoding; /* of the texts below */
  CQL_StringOut* title;
  CQL_StringOut* author;
  CQL_StringOut* subject;
  CQL_StringOut* keywords;
  CQL_StringOut* creator;
  CQL_StringOut* producer;
  CQL_StringOut* trapped;
  CQL_Date* created;  /* may be NULL; zeros when the document has no date */
  CQL_Date* modified; /* may be NULL */
  int32_t majorVersion;
  int32_t minorVersion;
} CQL_DocumentInfo;
/* Two calls. Any text block may be NULL. The texts are those of the document in memory, so a
 * title set by an action list shows. */
CQL_Result CQL_GetDocumentInfo(CQL_DocumentInfo* params);

/* Document states of a vouched session */
#define CQL_DOCSTATE_NOT_ENSURED 3000001
#define CQL_DOCSTATE_NOT_PREFLIGHTED 3000003
#define CQL_DOCSTATE_PREFLIGHT_ERRORS 3000004
#define CQL_DOCSTATE_PREFLIGHT_OK 3000005
#define CQL_DOCSTATE_EDITED_UNENSURED 3000006
#define CQL_DOCSTATE_TAMPERED 3000007

typedef struct CQL_SessionCount {
  int32_t size;
  CQL_Handle* document;
  int32_t count;
} CQL_SessionCount;
/* The sessions recorded in the file as it was opened; 5005 when it holds none. */
CQL_Result CQL_Vigilo_GetNumSessions(CQL_SessionCount* params);

typedef struct CQL_SessionInfo {
  int32_t size;
  CQL_Handle* document;
  int32_t index;              /* 0 .. count - 1, the last being the newest */
  int32_t documentState;      /* out: CQL_DOCSTATE_...; the newest session of a file changed after
                                 it was saved reads CQL_DOCSTATE_TAMPERED */
  CQL_Date* date;             /* may be NULL */
  int32_t encoding;           /* of the texts below */
  CQL_StringOut* profileName; /* may be NULL */
  CQL_StringOut* comment;     /* may be NULL */
  CQL_StringOut* userName;    /* may be NULL */
  int32_t rollbackAllowed;    /* out */
} CQL_SessionInfo;
CQL_Result CQL_Vigilo_GetSessionInfo(CQL_SessionInfo* params);

/* ---- Progress ---------------------------------------------------------------------------------
 */
/* Kinds of a progress record */
#define CQL_PROGRESS_INITIALISING (-1)
#define CQL_PROGRESS_DOCUMENT (-2) /* start and end of processing, actions */
#define CQL_PROGRESS_PAGE (-3)     /* page checks; page is 1-based */
#define CQL_PROGRESS_IDLE (-4)
#define CQL_PROGRESS_SAVING_PDF (-5)
#define CQL_PROGRESS_REPORT (-6) /* assembling the report */
#define CQL_PROGRESS_SAVING_PDF_REPORT (-7)
#define CQL_PROGRESS_SAVING_XML_REPORT (-8)
#define CQL_PROGRESS_EXTRACTING_REPORT (-9)

typedef struct CQL_ProgressRecord {
  int32_t size;
  int32_t kind;
  int32_t page;
  int32_t pageCount;
} CQL_ProgressRecord;

/* A non-zero answer stops the processing (or the opening); the call then returns
 * CQL_ERR_USER_ABORT. From inside the callback only functions that read (information, counts,
 * the last error) and CQL_RemoveProgressCallback may be called; any other gives CQL_ERR_BUSY. */
typedef int32_t (*CQL_ProgressCallback)(double fraction, const CQL_ProgressRecord* record);

typedef struct CQL_ProgressRegistration {
  int32_t size;
  CQL_ProgressCallback callback;
  double startFraction;     /* fraction reported at the start; page fractions run from it to 1 */
  double minimumStep;       /* page calls that advance less than this are skipped */
  int32_t maximumPageCalls; /* at most this many page calls per processing, 0 = no limit */
} CQL_ProgressRegistration;
/* One callback at a time; a new registration replaces the old one. */
CQL_Result CQL_RegisterProgressCallback(const CQL_ProgressRegistration* params);
CQL_Result CQL_RemoveProgressCallback(int32_t which); /* -1 removes every callback */

/* ---- Errors and information ----------------------------------------------------------------- */
typedef struct CQL_ErrorDescription {
  int32_t size;
  CQL_StringOut* text;
  int32_t encoding;
  int32_t reserved;
} CQL_ErrorDescription;
/* The description of the last call that returned an error (empty when none did). */
CQL_Result CQL_GetLastErrorDescription(CQL_ErrorDescription* params);

/* Build types of the library's information: alpha, beta, release candidate, final release. */
#define CQL_BUILD_ALPHA 9000000
#define CQL_BUILD_BETA 9000001
#define CQL_BUILD_RC 9000002
#define CQL_BUILD_FINAL 9000003

typedef struct CQL_LibraryInfo {
  int32_t size;
  int32_t encoding; /* of the three texts; they stay owned by the library */
  int32_t majorVersion, minorVersion, buildType, releaseNumber, buildNumber;
  int32_t limit1; /* documents open at once */
  int32_t limit2; /* configurations at once */
  int32_t limit3; /* pages per document, 0 = no limit */
  const void* applicationName;
  const void* crypticName;
  const void* productCode;
} CQL_LibraryInfo;

typedef struct CQL_LibraryInfoParams {
  int32_t size;
  CQL_LibraryInfo* info;
  int32_t reserved1;
  int32_t reserved2;
} CQL_LibraryInfoParams;
CQL_Result CQL_GetLibraryInfo(CQL_LibraryInfoParams* params);

typedef struct CQL_ReportTemplateInfo {
  int32_t size;
  int32_t encoding; /* of name */
  const CQL_PathIn* file;
  int32_t valid;       /* out: 1 when the file is a valid report layout */
  CQL_StringOut* name; /* out when valid: the layout's name (two calls) */
} CQL_ReportTemplateInfo;
CQL_Result CQL_GetReportTemplateInfo(CQL_ReportTemplateInfo* params);

CQL_Result CQL_GetLanguageCount(int32_t* count);

/* Three lists, each text ended by a zero: codes in ASCII, names in the system code page, names
 * in UTF-16. Two calls; any block may be NULL. */
typedef struct CQL_SupportedLanguages {
  int32_t size;
  CQL_StringOut* codes;
  CQL_StringOut* namesSystem;
  CQL_StringOut* namesUnicode;
} CQL_SupportedLanguages;
CQL_Result CQL_GetSupportedLanguages(CQL_SupportedLanguages* params);

/* ---- Conversion of profile collections of earlier versions ---------------------------------- */
#define CQL_COLLECTION_PROFILES 1
#define CQL_COLLECTION_ACTION_LISTS 3

typedef struct CQL_ConvertOldDBParams {
  int32_t size;
  int32_t kind; /* CQL_COLLECTION_... */
  int32_t flag; /* 0 */
} CQL_ConvertOldDBParams;
/* This library keeps no collections of an earlier format: there is nothing to convert. */
CQL_Result CQL_ConvertOldCorvaneDB(const CQL_ConvertOldDBParams* params);

typedef struct CQL_ConvertedMutatorParams {
  int32_t size;
  int32_t kind; /* CQL_COLLECTION_... */
  int32_t id;
  int32_t encoding;
  CQL_StringOut* path;
} CQL_ConvertedMutatorParams;
/* CQL_ERR_RULES_NOT_FOUND: no converted file exists for the id. */
CQL_Result CQL_GetConvertedMutatorFromOldCorvaneDB(CQL_ConvertedMutatorParams* params);

#ifdef __cplusplus
}
#endif

#endif
