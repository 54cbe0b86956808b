/*
 * CQMLibrary.h: the C interface of the profile library.
 *
 * The monitor lists, describes and compares PDF profiles and action lists through these CQM_
 * functions. The files are the PDF library's own (platform/pdflib/README.md); this library reads
 * them with the PDF library's parser and never changes them.
 *
 * Conventions shared by every function (those of CQLibrary.h):
 * - Every function returns a CQM_Result: 0 success, 1 to 1999 a warning (the call did its work),
 *   2000 and above an error. 8004 and 8888 are fatal.
 * - Parameter blocks and their sub-blocks begin with their size in bytes (sizeof the struct
 *   below); a size that differs gives CQM_ERR_BLOCK_SIZE.
 * - Handles are 32-bit numbers, 0 meaning none.
 * - Texts passed in are zero-terminated in the encoding named beside them. Texts passed out use
 *   the two-call pattern: a CQM_StringOut whose buffer is NULL learns the byte length, a second
 *   call with a buffer (length = its capacity in bytes) receives the text. The library never
 *   writes beyond the capacity and always sets length to the full byte length of the text.
 * - The manager and chooser dialogs need the window system, which this library does not reach:
 *   they answer CQM_ERR_NOT_AVAILABLE.
 * - All calls are made from one thread at a time. No C++ exception ever leaves a CQM_ function.
 */
#ifndef QX_PLATFORM_PROFILELIB_CQMLIBRARY_H
#define QX_PLATFORM_PROFILELIB_CQMLIBRARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t CQM_Result;
typedef uint32_t CQM_Handle;

/* ---- Result codes ------------------------------------------------------------------------- */
#define CQM_OK 0
#define CQM_WARN_COLOR_PROFILE 1004 /* a colour profile file does not exist */
#define CQM_WARN_LANGUAGE 1005      /* the language is not supported; English is used */
#define CQM_ERR_NOT_INITIALISED 2002
#define CQM_ERR_ALREADY_INITIALISED 2003
#define CQM_ERR_TOO_MANY_HANDLES 2004 /* setting CQM_SETTING_MAX_HANDLES */
#define CQM_ERR_FOLDER_NOT_FOUND 2020 /* a folder does not exist (or is no folder) */
#define CQM_ERR_INVALID_ARGUMENT 2201 /* a missing block or text, an empty or relative path */
#define CQM_ERR_BLOCK_SIZE 2202
#define CQM_ERR_BUFFER_TOO_SMALL 2203
#define CQM_ERR_INVALID_HANDLE 2204
#define CQM_ERR_UNKNOWN_SETTING 2205
#define CQM_ERR_ENCODING 2206        /* unknown encoding id, or a text that is not valid in it */
#define CQM_ERR_ENUM_VALUE 2211      /* a kind, mode or setting value is not correct */
#define CQM_ERR_FILE_NOT_FOUND 6001  /* the file cannot be read */
#define CQM_ERR_PROFILE_INVALID 6002 /* a malformed PDF profile, or not one of the library's files */
#define CQM_ERR_ACTIONS_INVALID 6003 /* a malformed action list */
#define CQM_ERR_RULES_VERSION 6004   /* a file of an unknown format version */
#define CQM_ERR_OUT_OF_MEMORY 8004   /* fatal */
#define CQM_ERR_INTERNAL 8888        /* fatal */
#define CQM_ERR_NOT_AVAILABLE 9999   /* the dialogs: no window system */

/* ---- Encodings of texts --------------------------------------------------------------------- */
#define CQM_ENC_OTHER 100000 /* never accepted */
#define CQM_ENC_ASCII 100001
#define CQM_ENC_SYSTEM 100002 /* the system code page: UTF-8 on this platform */
#define CQM_ENC_UTF8 100003
#define CQM_ENC_UTF16 100004 /* char16_t units in the machine's order */

/* ---- Sub-blocks ----------------------------------------------------------------------------- */
typedef struct CQM_StringIn {
  int32_t size;     /* sizeof(CQM_StringIn) */
  const void* text; /* zero-terminated */
  int32_t encoding;
} CQM_StringIn;

typedef struct CQM_StringOut {
  int32_t size;   /* sizeof(CQM_StringOut) */
  void* buffer;   /* NULL on the first call of the two-call pattern */
  int32_t length; /* in: capacity in bytes; out: byte length of the text without terminator */
} CQM_StringOut;

typedef struct CQM_PathIn {
  int32_t size;     /* sizeof(CQM_PathIn) */
  const void* text; /* zero-terminated absolute POSIX path */
  int32_t encoding;
  int32_t reserved1; /* 0 */
  int32_t reserved2; /* 0 */
} CQM_PathIn;

typedef struct CQM_Date {
  int32_t size; /* sizeof(CQM_Date) */
  int32_t year, month, day, hour, minute, second;
  int32_t zoneSign; /* -1 west of UTC, 0 UTC, +1 east */
  int32_t zoneHour, zoneMinute;
} CQM_Date;

/* ---- Initialisation ---------------------------------------------------------------------------
 */
typedef struct CQM_InitFolders {
  int32_t size;
  const CQM_PathIn* resourceFolder;  /* its "PDF Profiles" and "Action Lists" are the examples */
  const CQM_PathIn* folder2;         /* reserved, may be NULL */
  const CQM_PathIn* folder3;         /* reserved, may be NULL */
  const CQM_PathIn* companyFolder;   /* the company's own files, may be NULL */
  const CQM_PathIn* preferencesFile; /* the dialogs' view settings, may be NULL */
} CQM_InitFolders;

typedef struct CQM_InitParams {
  int32_t size;
  void* applicationHandle;         /* kept for the dialogs */
  const CQM_InitFolders* folders;  /* may be NULL */
  const CQM_StringIn* language;    /* "enUS", "deDE", "frFR"; may be NULL (English) */
  const CQM_StringIn* application; /* the name and version the dialogs show; may be NULL */
} CQM_InitParams;

/* A folder of the folders block that does not exist is ignored. */
CQM_Result CQM_Initialize(const CQM_InitParams* params);
CQM_Result CQM_Finalize(void); /* CQM_ERR_NOT_INITIALISED when not initialised */

/* ---- Settings --------------------------------------------------------------------------------- */
#define CQM_SETTING_LIST_MODE 1 /* long: what the dialogs list, CQM_LIST_... */
#define CQM_SETTING_LIST_FOLDERS                                                                         \
  5                                        /* long: a folder kind whose files the dialogs list too; 2020 \
                                              when no folder of that kind was added */
#define CQM_SETTING_LOCAL_PROFILE_FOLDER 6 /* path: where new PDF profiles are saved; 2020 when missing */
#define CQM_SETTING_LOCAL_ACTION_FOLDER 7  /* path: where new action lists are saved; 2020 when missing */
#define CQM_SETTING_MAX_HANDLES 8          /* long 1 to 1000: handles open at once (default 32) */

#define CQM_LIST_ALL 1
#define CQM_LIST_PROFILES 2
#define CQM_LIST_ACTION_LISTS 3
#define CQM_LIST_PROFILES_BY_FOLDER 4
#define CQM_LIST_ACTION_LISTS_BY_FOLDER 5

CQM_Result CQM_SetLongToSetting(int32_t setting, int32_t value);
CQM_Result CQM_SetFilePathToSetting(int32_t setting, const CQM_PathIn* path);

/* ---- Folders ---------------------------------------------------------------------------------- */
#define CQM_FOLDER_EXAMPLES 2 /* the files that came with the library */
#define CQM_FOLDER_COMPANY 4
#define CQM_FOLDER_SHARED 5
#define CQM_FOLDER_LOCAL 6 /* the user's own */

#define CQM_MODE_READ_ONLY 1 /* its files are shown as locked */
#define CQM_MODE_READ_WRITE 2

typedef struct CQM_FolderParams {
  int32_t size;
  int32_t kind; /* CQM_FOLDER_... */
  int32_t mode; /* CQM_MODE_... */
  const CQM_PathIn* folder;
  const CQM_PathIn* actionListFolder; /* may be NULL: the action lists lie in folder too */
} CQM_FolderParams;
/* 2020 when a folder does not exist; nothing is added then. Adding a folder twice changes
 * nothing. */
CQM_Result CQM_AddFolder(const CQM_FolderParams* params);

/* ---- Colour management ------------------------------------------------------------------------ */
#define CQM_CM_IMAGES 1
#define CQM_CM_OTHER_OBJECTS 2
#define CQM_CM_ALL_OBJECTS 3

typedef struct CQM_ProfileSet {
  int32_t size;
  const CQM_PathIn* gray;
  const CQM_PathIn* rgb;
  const CQM_PathIn* cmyk;
  const CQM_PathIn* lab;
} CQM_ProfileSet;

typedef struct CQM_ColorManagement {
  int32_t size;
  int32_t objectKind; /* CQM_CM_... */
  int32_t enabled;
  const CQM_ProfileSet* source; /* required when enabled */
  int32_t renderingIntent;      /* when enabled: 5410001 object defined .. 5410005 perceptual */
  const CQM_ProfileSet* target; /* when enabled and not same-as-source */
  int32_t sameAsSource;
  int32_t reserved; /* 0 */
} CQM_ColorManagement;
/* The settings the dialogs show for profiles with colour checks. CQM_WARN_COLOR_PROFILE when a
 * named profile file does not exist (the settings are kept). */
CQM_Result CQM_ConfigureColorManagement(const CQM_ColorManagement* settings);

/* ---- Profiles and action lists ---------------------------------------------------------------- */
typedef struct CQM_MutatorParams {
  int32_t size;
  const CQM_PathIn* file;
  CQM_Handle handle; /* out */
} CQM_MutatorParams;
/* Reads and checks the file: 6001 to 6004 as the PDF library gives them for its files. */
CQM_Result CQM_CreateMutatorHandle(CQM_MutatorParams* params);
CQM_Result CQM_DeleteMutatorHandle(CQM_Handle* handle); /* writes 0 */

#define CQM_KIND_PROFILE 1
#define CQM_KIND_ACTION_LIST 2

typedef struct CQM_MutatorInfo {
  int32_t size;
  int32_t encoding;    /* of the texts below */
  CQM_StringOut* name; /* the "name:" line, else the file name without extension */
  CQM_StringOut* description;
  CQM_StringOut* author;
  CQM_StringOut* summary;   /* the keywords of its checks or actions, ", " between them */
  CQM_Date* modified;       /* the file's modification time in UTC; may be NULL */
  int32_t kind;             /* out: CQM_KIND_... */
  int32_t ruleCount;        /* out: checks of a profile, actions of an action list */
  int32_t locked;           /* out: 1 when the file lies in a read-only folder or cannot be written */
  int32_t example;          /* out: 1 when the file came with the library */
  int32_t changesDocuments; /* out: 1 for an action list with at least one action */
} CQM_MutatorInfo;

typedef struct CQM_MutatorInfoParams {
  int32_t size;
  CQM_Handle handle;
  CQM_MutatorInfo* info;
} CQM_MutatorInfoParams;
/* Two calls; any text block may be NULL. The information is that of the file when its handle
 * was made. */
CQM_Result CQM_GetMutatorInfo(CQM_MutatorInfoParams* params);

#define CQM_COMPARE_BYTES 1 /* the same bytes */
#define CQM_COMPARE_RULES                                                   \
  2 /* the same lines once comments, blank lines, indentation and line ends \
       are left out */

typedef struct CQM_FindIdenticalParams {
  int32_t size;
  const CQM_PathIn* file;   /* the file to match, or NULL when handle is given */
  CQM_Handle handle;        /* an open handle, used when file is NULL */
  const CQM_PathIn* folder; /* 2020 when it does not exist */
  int32_t subFolders;       /* 1: search its sub-folders too (symbolic links are not followed) */
  int32_t compare;          /* CQM_COMPARE_... */
  int32_t encoding;         /* of path */
  CQM_StringOut* path;      /* out: the first identical file of the same kind in name order (a
                               folder's own files before its sub-folders), the file itself
                               excepted; empty when there is none */
} CQM_FindIdenticalParams;
/* Two calls: the first reports the length of the path found. */
CQM_Result CQM_FindIdenticalMutatorInFolder(CQM_FindIdenticalParams* params);

/* ---- Dialogs and idle time (CQM_ERR_NOT_AVAILABLE) ------------------------------------------ */
typedef int32_t (*CQM_ManagerCallback)(int32_t event, CQM_Handle handle);

#define CQM_DIALOG_MODAL 1
#define CQM_DIALOG_MODELESS 2

typedef struct CQM_ManagerDialogParams {
  int32_t size;
  CQM_ManagerCallback callback; /* may be NULL */
  int32_t mode;                 /* CQM_DIALOG_... */
} CQM_ManagerDialogParams;
CQM_Result CQM_ShowMutatorManagerDialog(const CQM_ManagerDialogParams* params);
CQM_Result CQM_HideMutatorManagerDialog(void);

typedef struct CQM_ManagerDialogInfo {
  int32_t size;
  int32_t shown;    /* out: 1 while the dialog is shown (never here) */
  int32_t modeless; /* out: 1 while it is shown modeless */
} CQM_ManagerDialogInfo;
/* shown and modeless are 0 whatever the code. */
CQM_Result CQM_GetMutatorManagerDialogInfo(CQM_ManagerDialogInfo* params);

typedef struct CQM_ChooserDialogParams {
  int32_t size;
  int32_t kind;     /* CQM_KIND_... */
  int32_t encoding; /* of chosen */
  CQM_StringOut* chosen;
} CQM_ChooserDialogParams;
CQM_Result CQM_ShowMutatorChooserDialog(CQM_ChooserDialogParams* params);
CQM_Result CQM_DoIdleTime(void);

#ifdef __cplusplus
}
#endif

#endif
