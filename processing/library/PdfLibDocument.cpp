/*
 * Wraps the PDF library's calls on documents, reports, sessions, progress and errors. A wrapper
 * tests the arguments it requires, then fills size-stamped blocks inside PdfLibGuarded, so an
 * exception thrown while a path or text is built comes back as a code. Paths and texts sit in
 * local helpers that own the bytes the blocks point at until the library returns. Codes below 2000
 * count as answers whose results may be read; only the report counts ask for exactly 0. Opening a
 * document gives the handle that processing needs, and processing gives the report handle that the
 * counts, exports and links need.
 */
#include "processing/library/PdfLibDocument.h"

#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "processing/library/PdfLibGuard.h"
#include "processing/library/PdfLibStrings.h"

namespace {
// Owns the converted bytes of one path and the block pointing at them. The object must outlive the
// library call, and a second Set would overwrite the path of the first.
struct PathArg {
  GBuffer storage;
  CQL_PathIn block{};
  const CQL_PathIn* Set(const GPathName& path) {
    MakeLibraryPath(path, storage, block);
    return &block;
  }
};

// The same for a text, sent as UTF-16. An empty text still yields a block, one with no characters
// in it, and not a null pointer.
struct TextArg {
  GBuffer storage;
  CQL_StringIn block{};
  const CQL_StringIn* Set(const GString& text) {
    MakeLibraryStringIn(text, CQL_ENC_UTF16, storage, block);
    return &block;
  }
};

// One text of the two-call pattern: the block and the buffer behind it.
struct TextOut {
  GBuffer storage;
  CQL_StringOut block{};
  // Starting with no buffer and length 0 lets the first library call report the length alone.
  TextOut() { MakeEmptyLibraryString(block); }
  // Belongs between the two library calls: it takes the length the first one left in the block and
  // puts the buffer and its capacity there for the second.
  bool Reserve() { return ReserveLibraryString(storage, block); }
  GString Text(int32_t encodingId) const { return ConvertLibraryString(storage, block, encodingId); }
};

// The braces zero what a wrapper does not set, so optional pointers stay null. The size comes from
// the template argument, which must therefore be the very block type the called function takes.
template <class Block>
Block SizedBlock() {
  Block block{};
  block.size = static_cast<int32_t>(sizeof(Block));
  return block;
}

// Saving and exporting take the same parameter block and differ only in the function passed in. An
// empty target is not refused here; it reaches the library as an empty path.
int32_t SaveReportWith(CQL_Result (*save)(const CQL_SaveReportParams*), CQL_Handle* report, const GPathName& target) {
  if (PdfLibMissing(report)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    PathArg path;
    auto params = SizedBlock<CQL_SaveReportParams>();
    params.report = report;
    params.target = path.Set(target);
    return save(&params);
  });
}
}  // namespace

int32_t PdfLibCreatePdfHandle(const GPathName& file, CQL_Handle* document, const GString& jobName,
                              const GString& jobComment) {
  if (document == nullptr || file.IsEmpty()) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    PathArg path;
    // Declared outside the condition below because the library still reads their storage through
    // params.texts when it is called.
    TextArg name, comment;
    auto texts = SizedBlock<CQL_OpenTexts>();
    auto params = SizedBlock<CQL_OpenParams>();
    params.file = path.Set(file);
    params.document = document;
    // One filled text sends both: a job name with no comment travels with an empty comment. With
    // both empty, params.texts stays null.
    if (!jobName.IsEmpty() || !jobComment.IsEmpty()) {
      texts.jobName = name.Set(jobName);
      texts.jobComment = comment.Set(jobComment);
      params.texts = &texts;
    }
    return CQL_CreatePdfHandle(&params);
  });
}

int32_t PdfLibCreatePdfHandleOfFile(const GPathName& file, uint64_t device, uint64_t inode, CQL_Handle* document) {
  if (document == nullptr || file.IsEmpty()) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    PathArg path;
    // The identity block is a local that params only points at, so it has to live in this scope
    // until the call returns.
    auto identity = SizedBlock<CQL_FileIdentity>();
    identity.device = device;
    identity.inode = inode;
    auto params = SizedBlock<CQL_OpenParams>();
    params.file = path.Set(file);
    params.document = document;
    params.expectedFile = &identity;
    return CQL_CreatePdfHandle(&params);
  });
}

// Needs no document handle, so it also serves a file that could not be opened. What *report
// already holds is not looked at; a handle still in use there must be kept elsewhere or freed
// first.
int32_t PdfLibCreateSingleLineReport(int32_t errorCode, const GPathName& file, CQL_Handle* report) {
  if (report == nullptr) return CQL_OK;
  return PdfLibGuarded([&]() -> int32_t {
    PathArg path;
    auto params = SizedBlock<CQL_SingleLineReportParams>();
    params.errorCode = errorCode;
    params.file = path.Set(file);
    params.report = report;
    params.mode = errorCode == CQL_ERR_ENCRYPTED ? CQL_SINGLE_LINE_ENCRYPTED : CQL_SINGLE_LINE_DEFAULT;
    return CQL_CreateSingleLineReport(&params);
  });
}

// The document variable must already hold a handle, while the report variable may hold 0, since it
// is only the place for the new one.
int32_t PdfLibProcess(CQL_Handle* document, CQL_Handle* report) {
  if (PdfLibMissing(document) || report == nullptr) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    auto options = SizedBlock<CQL_ProcessOptions>();
    options.mode = CQL_PROCESS_FULL;
    options.reserved = 0;
    auto params = SizedBlock<CQL_ProcessParams>();
    params.document = document;
    params.report = report;
    params.options = &options;
    return CQL_Process(&params);
  });
}

int32_t PdfLibGetReportStats(CQL_Handle* report, PdfLibReportStats& stats) {
  // Reset before the handle test, so that an early return cannot leave the counts of an earlier
  // report behind.
  stats = PdfLibReportStats();
  if (PdfLibMissing(report)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    auto params = SizedBlock<CQL_ReportStats>();
    params.report = report;
    const int32_t result = CQL_GetReportStatsForReport(&params);
    // Stricter than the other wrappers: a code of 1 is no failure elsewhere, yet here it leaves
    // all five counts at -1.
    if (result == CQL_OK) {
      stats.mErrors = params.errors;
      stats.mWarnings = params.warnings;
      stats.mFixes = params.fixes;
      stats.mFailures = params.failures;
      stats.mNonCriticalFailures = params.nonCriticalFailures;
    }
    return result;
  });
}

int32_t PdfLibSavePdf(CQL_Handle* document, const GPathName& target, bool optimise, bool optimiseForWeb) {
  if (PdfLibMissing(document)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    PathArg path;
    auto params = SizedBlock<CQL_SavePdfParams>();
    params.document = document;
    params.target = path.Set(target);
    params.optimise = optimise ? 1 : 0;
    params.optimiseForWeb = optimiseForWeb ? 1 : 0;
    return CQL_SavePdf(&params);
  });
}

// Works from the path alone, so no document handle has to be open for the check.
int32_t PdfLibCheckPdf(const GPathName& file) {
  if (file.IsEmpty()) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    PathArg path;
    auto params = SizedBlock<CQL_CheckPdfParams>();
    params.file = path.Set(file);
    return CQL_CheckPdf(&params);
  });
}

int32_t PdfLibSaveReport(CQL_Handle* report, const GPathName& target) {
  return SaveReportWith(&CQL_SaveReport, report, target);
}

int32_t PdfLibExportXMLReport(CQL_Handle* report, const GPathName& target) {
  return SaveReportWith(&CQL_ExportXMLReport, report, target);
}

// Unlike the two saving wrappers, this one refuses an empty path before the library sees it.
int32_t PdfLibResetReportLinks(CQL_Handle* document, CQL_Handle* report, const GPathName& linkTarget) {
  if (PdfLibMissing(document) || PdfLibMissing(report) || linkTarget.IsEmpty()) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    PathArg path;
    auto params = SizedBlock<CQL_ReportLinksParams>();
    params.document = document;
    params.report = report;
    params.linkTarget = path.Set(linkTarget);
    return CQL_ResetReportLinksForReport(&params);
  });
}

int32_t PdfLibGetPageCount(CQL_Handle* document, int32_t& pageCount) {
  pageCount = 0;
  if (PdfLibMissing(document)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    auto params = SizedBlock<CQL_PageCountParams>();
    params.document = document;
    const int32_t result = CQL_GetPageCount(&params);
    // The block's count is trusted only below 2000: a code of 1999 keeps it, 2000 gives 0 whatever
    // the block holds.
    pageCount = result < 2000 ? params.pageCount : 0;
    return result;
  });
}

int32_t PdfLibGetDocumentInfo(CQL_Handle* document, PdfLibDocumentInfo& info, int32_t encodingId) {
  info = PdfLibDocumentInfo();
  if (PdfLibMissing(document)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    TextOut texts[7];
    auto params = SizedBlock<CQL_DocumentInfo>();
    params.document = document;
    params.encoding = encodingId;
    // This order fixes which text lands in which buffer; the targets further down must follow it,
    // or a title would end up as an author.
    CQL_StringOut** slots[] = {&params.title,   &params.author,   &params.subject, &params.keywords,
                               &params.creator, &params.producer, &params.trapped};
    for (int i = 0; i < 7; ++i) *slots[i] = &texts[i].block;
    const int32_t first = CQL_GetDocumentInfo(&params);
    if (first >= 2000) return first;
    for (TextOut& text : texts) {
      // Fails when a reported length is negative or too large to reserve. Nothing has been copied
      // yet, so info still holds its defaults.
      if (!text.Reserve()) return CQL_ERR_INVALID_ARGUMENT;
    }
    // The same parameter block serves again; its texts now have buffers, so this call fills them.
    const int32_t second = CQL_GetDocumentInfo(&params);
    if (second >= 2000) return second;
    GString* const targets[] = {&info.mTitle,    &info.mAuthor,  &info.mSubject,
                                &info.mKeywords, &info.mCreator, &info.mProducer};
    // Stops at six because the seventh text, trapped, has no member in info.
    for (int i = 0; i < 6; ++i) *targets[i] = texts[i].Text(encodingId);
    info.mMajorVersion = params.majorVersion;
    info.mMinorVersion = params.minorVersion;
    // A notice from the first call is not lost: 5 then 0 gives 5, and 0 then 7 gives 7.
    return PdfLibFirstNonZero(first, second);
  });
}

int32_t PdfLibGetNumSessions(CQL_Handle* document, int32_t& count) {
  count = 0;
  if (PdfLibMissing(document)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    auto params = SizedBlock<CQL_SessionCount>();
    params.document = document;
    const int32_t result = CQL_Vigilo_GetNumSessions(&params);
    if (result < 2000) count = params.count;
    return result;
  });
}

int32_t PdfLibGetSessionInfo(CQL_Handle* document, int32_t index, int32_t& documentState) {
  if (PdfLibMissing(document)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    auto params = SizedBlock<CQL_SessionInfo>();
    params.document = document;
    params.index = index;
    params.encoding = CQL_ENC_UTF16;
    const int32_t result = CQL_Vigilo_GetSessionInfo(&params);
    // A failure leaves the caller's value as it was; unlike the counts above, the state is not
    // reset at the start.
    if (result < 2000) documentState = params.documentState;
    return result;
  });
}

int32_t PdfLibGetPreflightStatus(CQL_Handle* document, int32_t& documentState) {
  if (PdfLibMissing(document)) return CQL_OK;
  int32_t count = 0;
  // No session shows itself in two ways, by the library's own code or by a count of 0, and both
  // end in the same state. The code is tested by name before the general failure test, so it is
  // not passed on to the caller.
  const int32_t result = PdfLibGetNumSessions(document, count);
  // A document that was never vouched is simply not ensured; that is no failure of the job.
  if (result == CQL_ERR_NO_SESSIONS || (result < 2000 && count <= 0)) {
    documentState = CQL_DOCSTATE_NOT_ENSURED;
    return CQL_OK;
  }
  if (result >= 2000) return result;
  // Sessions are numbered from 0, so with three of them the newest has index 2. The count is at
  // least 1 here, which keeps the index from going negative.
  return PdfLibGetSessionInfo(document, count - 1, documentState);
}

// A variable that still holds 0, as when nothing was opened, is answered with
// CQL_ERR_INVALID_ARGUMENT and no library call.
int32_t PdfLibDeletePdfHandle(CQL_Handle* document) {
  if (PdfLibMissing(document)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t { return CQL_DeletePdfHandle(document); });
}

int32_t PdfLibDeleteReportHandle(CQL_Handle* report) {
  if (PdfLibMissing(report)) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t { return CQL_DeleteReportHandle(report); });
}

// The last two parameters are both doubles and would swap without a compiler error: the minimum
// step comes before the start fraction.
int32_t PdfLibRegisterProgressCallback(CQL_ProgressCallback callback, int32_t maximumPageCalls, double minimumStep,
                                       double startFraction) {
  if (callback == nullptr) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    auto params = SizedBlock<CQL_ProgressRegistration>();
    params.callback = callback;
    params.startFraction = startFraction;
    params.minimumStep = minimumStep;
    params.maximumPageCalls = maximumPageCalls;
    return CQL_RegisterProgressCallback(&params);
  });
}

int32_t PdfLibRemoveProgressCallback(int32_t which) {
  return PdfLibGuarded([&]() -> int32_t { return CQL_RemoveProgressCallback(which); });
}

int32_t PdfLibGetLastErrorDescription(GString& description, int32_t encodingId) {
  description.Clear();
  return PdfLibGuarded([&]() -> int32_t {
    TextOut text;
    auto params = SizedBlock<CQL_ErrorDescription>();
    params.text = &text.block;
    params.encoding = encodingId;
    params.reserved = 0;
    const int32_t first = CQL_GetLastErrorDescription(&params);
    if (first >= 2000 || text.block.length <= 0) return first;
    // A text that cannot be reserved is not reported as an error of its own: the first code is
    // returned with the description left empty.
    if (!text.Reserve()) return first;
    const int32_t second = CQL_GetLastErrorDescription(&params);
    if (second < 2000) description = text.Text(encodingId);
    return second;
  });
}
