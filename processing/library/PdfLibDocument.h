#pragma once

#include <cstdint>

#include "base/string/GString.h"
#include "platform/pdflib/CQLibrary.h"

class GPathName;

// Documents, reports, sessions, progress and errors of the PDF library. Every wrapper returns the
// library's code unchanged and never throws; a missing handle, address or callback gives
// CQL_ERR_INVALID_ARGUMENT before any library call. Handles are passed as the address of the
// variable that holds them, which the library writes when it creates or frees one.

// Opens the file into *document; the job name and comment go to the report when one is not empty.
int32_t PdfLibCreatePdfHandle(const GPathName& file, CQL_Handle* document, const GString& jobName = GString(),
                              const GString& jobComment = GString());
// The same for a file judged safe to open: the library opens it without following a link in its
// last step and only when it is still that device and inode (CQL_ERR_FILE_READ otherwise).
int32_t PdfLibCreatePdfHandleOfFile(const GPathName& file, uint64_t device, uint64_t inode, CQL_Handle* document);
// A report stating that the file could not be processed with errorCode; made in the encrypted mode
// for CQL_ERR_ENCRYPTED. Without an address there is nothing to make: 0, and no call.
int32_t PdfLibCreateSingleLineReport(int32_t errorCode, const GPathName& file, CQL_Handle* report);
// Runs the current configuration on the document; the new report handle goes to *report.
int32_t PdfLibProcess(CQL_Handle* document, CQL_Handle* report);

// The five counts of a report; -1 unless the library answered 0.
struct PdfLibReportStats {
  int32_t mErrors = -1;
  int32_t mWarnings = -1;
  int32_t mFixes = -1;
  int32_t mFailures = -1;
  int32_t mNonCriticalFailures = -1;
};
int32_t PdfLibGetReportStats(CQL_Handle* report, PdfLibReportStats& stats);

int32_t PdfLibSavePdf(CQL_Handle* document, const GPathName& target, bool optimise, bool optimiseForWeb);
// 0 when the saved file opens without repair with every page and every stream decodes;
// CQL_ERR_DAMAGED otherwise (the last error description says what).
int32_t PdfLibCheckPdf(const GPathName& file);
// CQL_ERR_REPORT when no report could be made.
int32_t PdfLibSaveReport(CQL_Handle* report, const GPathName& target);
int32_t PdfLibExportXMLReport(CQL_Handle* report, const GPathName& target);
// Links the PDF report's hits to pages of linkTarget; both handles and the path are required.
int32_t PdfLibResetReportLinks(CQL_Handle* document, CQL_Handle* report, const GPathName& linkTarget);
// pageCount is 0 when the call fails.
int32_t PdfLibGetPageCount(CQL_Handle* document, int32_t& pageCount);

// The document information the system keeps; the library's seventh text and its dates are dropped.
struct PdfLibDocumentInfo {
  GString mTitle;
  GString mAuthor;
  GString mSubject;
  GString mKeywords;
  GString mCreator;
  GString mProducer;
  int32_t mMajorVersion = -1;
  int32_t mMinorVersion = -1;
};
// Two calls: lengths, then texts. The first call's code when the second succeeds, else the
// second's; no second call after a failed first one. encodingId is the form the texts travel in.
int32_t PdfLibGetDocumentInfo(CQL_Handle* document, PdfLibDocumentInfo& info, int32_t encodingId = CQL_ENC_UTF16);

// CQL_ERR_NO_SESSIONS when the document holds no vouched session.
int32_t PdfLibGetNumSessions(CQL_Handle* document, int32_t& count);
int32_t PdfLibGetSessionInfo(CQL_Handle* document, int32_t index, int32_t& documentState);
// The document state of the newest session. Without a document: 0, and the state untouched. A
// document without sessions is CQL_DOCSTATE_NOT_ENSURED with code 0.
int32_t PdfLibGetPreflightStatus(CQL_Handle* document, int32_t& documentState);

int32_t PdfLibDeletePdfHandle(CQL_Handle* document);
int32_t PdfLibDeleteReportHandle(CQL_Handle* report);

int32_t PdfLibRegisterProgressCallback(CQL_ProgressCallback callback, int32_t maximumPageCalls, double minimumStep,
                                       double startFraction);
int32_t PdfLibRemoveProgressCallback(int32_t which);

// The description of the library's last error. The second call is made only when the first is
// below 2000 and finds a text; the description stays empty otherwise.
int32_t PdfLibGetLastErrorDescription(GString& description, int32_t encodingId = CQL_ENC_UTF8);
