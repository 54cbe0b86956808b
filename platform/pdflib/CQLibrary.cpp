// The exported CQL_ functions: each checks its blocks and handles, then does its work on the
// library's state under the entry guard, which keeps every exception inside.
#include "platform/pdflib/CQLibrary.h"

#include "platform/pdflib/CQLAtomicFile.h"
#include "platform/pdflib/CQLBlocks.h"
#include "platform/pdflib/CQLFileSystem.h"
#include "platform/pdflib/CQLState.h"
#include "platform/pdflib/CQLPdfReport.h"
#include "platform/pdflib/CQLReportLayout.h"
#include "platform/pdflib/CQLReportTexts.h"
#include "platform/pdflib/CQLText.h"
#include "platform/pdflib/CQLXmlReport.h"
#include "platform/pdflib/CQLibraryTest.h"

#include <qpdf/QPDF.hh>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

using cql::CheckBlock;
using cql::CQLState;
using cql::IsFile;
using cql::IsFolder;
using cql::MakeFolders;

namespace {

CQLState& Lib() { return CQLState::Instance(); }

// TMPDIR counts only when it names an existing folder; when it is empty or points nowhere, /tmp is
// used.
std::string SystemTemp() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp && IsFolder(tmp) ? tmp : "/tmp";
}

// Decodes straight into the library's fields, pairing targets and texts by position. A text that
// fails leaves the earlier ones stored, so CQL_Initialize must call Reset after a failure. Without
// an application block, or for a null text, the fields stay as they were.
CQL_Result ReadApplication(const CQL_ApplicationInfo* app, CQLState& lib) {
  if (app == nullptr) return CQL_OK;
  if (const CQL_Result r = CheckBlock(app)) return r;
  std::string* targets[] = {&lib.mApplicationName, &lib.mProductVersion, &lib.mFileVersion, &lib.mCompanyName};
  const void* texts[] = {app->applicationName, app->productVersion, app->fileVersion, app->companyName};
  for (int i = 0; i < 4; ++i)
    if (texts[i] && !cql::DecodeText(texts[i], app->encoding, *targets[i])) return CQL_ERR_ENCODING;
  return CQL_OK;
}

// The texts of a document information dictionary entry.
std::string InfoText(QPDF& pdf, const char* key) {
  QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
  if (!info.isDictionary()) return "";
  // The entries of /Info may be of any type, and whatever is not a string reads as empty.
  // getUTF8Value turns PDFDocEncoding and UTF-16 strings into the library's UTF-8.
  QPDFObjectHandle v = info.getKey(key);
  return v.isString() ? v.getUTF8Value() : "";
}

cql::CQLDate InfoDate(QPDF& pdf, const char* key) {
  cql::CQLDate date;
  // A date that does not parse is set back to a default one, so that nothing of a half-read date
  // is passed on.
  if (!cql::CQLDate::FromPdfText(InfoText(pdf, key), date)) date = cql::CQLDate();
  return date;
}

// A range test, so it holds only while the library's encodings are numbered without gaps from
// CQL_ENC_ASCII to CQL_ENC_UTF16. Callers use it before they write any output.
bool IsLibraryEncoding(int32_t encoding) { return encoding >= CQL_ENC_ASCII && encoding <= CQL_ENC_UTF16; }

// A short write returns before Commit, so the target is committed only after the stream has
// accepted the whole text.
CQL_Result WriteReportFile(const std::string& text, const std::string& target, std::string& error) {
  cql::CQLAtomicFile file;
  if (!file.Open(target, error)) return CQL_ERR_FILE_WRITE;
  if (std::fwrite(text.data(), 1, text.size(), file.Stream()) != text.size()) {
    error = "Cannot write " + target + ": " + std::strerror(errno);
    return CQL_ERR_FILE_WRITE;
  }
  return file.Commit(error) ? CQL_OK : CQL_ERR_FILE_WRITE;
}

}  // namespace

extern "C" {

/* ---- Initialisation ------------------------------------------------------------------------- */

CQL_Result CQL_Initialize(const CQL_InitParams* params) {
  // The flags are 0: the library need not be initialised, but a call from inside a progress
  // callback is refused as busy.
  return Lib().Call("CQL_Initialize", 0, [&](std::string& error) -> CQL_Result {
    CQLState& lib = Lib();
    if (const CQL_Result r = CheckBlock(params)) return r;
    if (lib.mInitialised) return CQL_ERR_ALREADY_INITIALISED;
    // The paths are read into locals first, so a bad block is refused before Reset runs.
    std::string temp, resources, defaultTemplate, networkKit;
    if (const CQL_Result r = cql::ReadOptionalPath(params->tempFolder, temp)) return r;
    if (const CQL_Result r = cql::ReadOptionalPath(params->networkKitFolder, networkKit)) return r;
    if (const CQL_InitFolders* folders = params->folders) {
      if (const CQL_Result r = CheckBlock(folders)) return r;
      if (const CQL_Result r = cql::ReadOptionalPath(folders->resourceFolder, resources)) return r;
      if (const CQL_Result r = cql::ReadOptionalPath(folders->defaultReportTemplate, defaultTemplate)) return r;
    }
    lib.Reset();
    if (const CQL_Result r = ReadApplication(params->application, lib)) {
      lib.Reset();
      return r;
    }
    if (resources.empty()) {
      const char* env = std::getenv("QX_PDFLIB_RESOURCES");
      if (env) resources = env;
    }
    // The shipped template is taken only when its file exists; otherwise the path stays empty and
    // ReportLayout falls back to the built-in layout. A template named by the caller is not looked
    // at here, so one that is not valid shows only when CQL_SaveReport loads it.
    if (defaultTemplate.empty() && !resources.empty()) {
      const std::string shipped = resources + "/Report Templates/Default/ServerReportDefault.prefs";
      if (IsFile(shipped)) defaultTemplate = shipped;
    }
    CQL_Result result = CQL_OK;
    if (temp.empty()) {
      temp = SystemTemp();
    } else if (!MakeFolders(temp)) {
      // An unusable folder is a warning, not a failure: the library starts with the system's
      // folder, and the caller learns of it from the code.
      error = "The temporary folder " + temp + " cannot be used; " + SystemTemp() + " is used.";
      temp = SystemTemp();
      result = CQL_WARN_TEMP_FOLDER;
    }
    lib.mTempFolder = temp;
    lib.mResourceFolder = resources;
    lib.mDefaultTemplate = defaultTemplate;
    lib.mNetworkKitFolder = networkKit;
    lib.ReadForcedFromEnvironment();
    // Set last, so that an exception on the way leaves the library uninitialised and
    // CQL_Initialize can be called again.
    lib.mInitialised = true;
    return result;
  });
}

// Frees every document, report and configuration still open. The caller's own handle variables are
// not zeroed; used after the next initialise they give CQL_ERR_INVALID_HANDLE, as their numbers
// are no longer in a table.
CQL_Result CQL_Finalize(void) {
  return Lib().Call("CQL_Finalize", CQLState::kNeedsInit, [&](std::string&) {
    Lib().Reset();
    return CQL_OK;
  });
}

CQL_Result CQL_CollectGarbage(void) {
  return Lib().Call("CQL_CollectGarbage", CQLState::kNeedsInit | CQLState::kWhileProcessing, [&](std::string&) {
    // Called on every tick of a processor's main loop: cheap unless documents
    // were freed.
    if (Lib().mFreedMemory) {
      // Cleared before the trim, so later ticks do nothing until CQL_DeletePdfHandle or Reset sets
      // it again.
      Lib().mFreedMemory = false;
#if !defined(__SANITIZE_ADDRESS__)
      // (Under the address sanitizer the documents' memory is not the C library's to give back.)
      malloc_trim(0);
#endif
    }
    return CQL_OK;
  });
}

/* ---- Configurations ---------------------------------------------------------------------------
 */

CQL_Result CQL_CreateConfiguration(CQL_Handle* configuration) {
  return Lib().Call("CQL_CreateConfiguration", CQLState::kNeedsInit, [&](std::string&) {
    CQLState& lib = Lib();
    if (configuration == nullptr) return CQL_ERR_INVALID_ARGUMENT;
    if (lib.mConfigurations.size() >= CQLState::kMaxConfigurations) return CQL_ERR_TOO_MANY_HANDLES;
    const CQL_Handle h = lib.NewHandle();
    // The object goes into the table before the caller's variable is written, so when memory runs
    // out the variable is untouched and no handle is handed out.
    lib.mConfigurations[h] = std::make_unique<cql::CQLConfiguration>();
    *configuration = h;
    return CQL_OK;
  });
}

CQL_Result CQL_CloseConfiguration(CQL_Handle* configuration) {
  return Lib().Call("CQL_CloseConfiguration", CQLState::kNeedsInit, [&](std::string&) {
    CQLState& lib = Lib();
    CQL_Result r = CQL_OK;
    if (!lib.Find(lib.mConfigurations, configuration, r)) return r;
    lib.mConfigurations.erase(*configuration);
    // Closing the current configuration sends processing back to the empty one. The caller's
    // variable is zeroed only after this comparison, and a second close with it gives
    // CQL_ERR_INVALID_ARGUMENT, since Find refuses 0.
    if (lib.mCurrent == *configuration) lib.mCurrent = 0;
    *configuration = 0;
    return CQL_OK;
  });
}

CQL_Result CQL_SetAsCurrentConfiguration(CQL_Handle* configuration) {
  return Lib().Call("CQL_SetAsCurrentConfiguration", CQLState::kNeedsInit, [&](std::string&) {
    CQLState& lib = Lib();
    CQL_Result r = CQL_OK;
    if (!lib.Find(lib.mConfigurations, configuration, r)) return r;
    // The number is stored, not the caller's pointer, so the caller may reuse its variable.
    // Settings changed later still apply, because the configuration is looked up at each use.
    lib.mCurrent = *configuration;
    return CQL_OK;
  });
}

CQL_Result CQL_SetLongToSetting(CQL_Handle* configuration, int32_t setting, int32_t value) {
  return Lib().Call("CQL_SetLongToSetting", CQLState::kNeedsInit, [&](std::string& error) {
    CQL_Result r = CQL_OK;
    cql::CQLConfiguration* c = Lib().Find(Lib().mConfigurations, configuration, r);
    // Find puts its reason in r when it returns null; otherwise SetLong decides the result. The
    // other setters follow the same order, handle first and then value, so a call with both wrong
    // reports the handle.
    return c ? c->SetLong(setting, value, error) : r;
  });
}

CQL_Result CQL_SetBoolToSetting(CQL_Handle* configuration, int32_t setting, int32_t value) {
  return Lib().Call("CQL_SetBoolToSetting", CQLState::kNeedsInit, [&](std::string& error) {
    CQL_Result r = CQL_OK;
    cql::CQLConfiguration* c = Lib().Find(Lib().mConfigurations, configuration, r);
    return c ? c->SetBool(setting, value, error) : r;
  });
}

CQL_Result CQL_SetStringToSetting(CQL_Handle* configuration, int32_t setting, const CQL_StringIn* value) {
  return Lib().Call("CQL_SetStringToSetting", CQLState::kNeedsInit, [&](std::string& error) {
    CQL_Result r = CQL_OK;
    cql::CQLConfiguration* c = Lib().Find(Lib().mConfigurations, configuration, r);
    if (!c) return r;
    std::string text;
    if ((r = cql::ReadText(value, text))) return r;
    return c->SetString(setting, text, error);
  });
}

CQL_Result CQL_SetFilePathToSetting(CQL_Handle* configuration, int32_t setting, const CQL_PathIn* path) {
  return Lib().Call("CQL_SetFilePathToSetting", CQLState::kNeedsInit, [&](std::string& error) {
    CQL_Result r = CQL_OK;
    cql::CQLConfiguration* c = Lib().Find(Lib().mConfigurations, configuration, r);
    if (!c) return r;
    // A null block is refused here because ReadOptionalPath is made for blocks that may be left
    // out, as in CQL_Initialize.
    if (path == nullptr) return CQL_ERR_INVALID_ARGUMENT;
    std::string file;
    if ((r = cql::ReadOptionalPath(path, file))) return r;
    return c->SetPath(setting, file, error);
  });
}

CQL_Result CQL_FontAddDefaultSystemFontFolders(void) {
  // One switch for the whole library, not for a configuration. Reset turns it off, so it must be
  // set again after each CQL_Initialize.
  return Lib().Call("CQL_FontAddDefaultSystemFontFolders", CQLState::kNeedsInit, [&](std::string&) {
    Lib().mDefaultFontFolders = true;
    return CQL_OK;
  });
}

CQL_Result CQL_FontRemoveDefaultSystemFolders(void) {
  return Lib().Call("CQL_FontRemoveDefaultSystemFolders", CQLState::kNeedsInit, [&](std::string&) {
    Lib().mDefaultFontFolders = false;
    return CQL_OK;
  });
}

CQL_Result CQL_FontRemoveAllCustomFolders(CQL_Handle* configuration) {
  return Lib().Call("CQL_FontRemoveAllCustomFolders", CQLState::kNeedsInit, [&](std::string&) {
    CQL_Result r = CQL_OK;
    cql::CQLConfiguration* c = Lib().Find(Lib().mConfigurations, configuration, r);
    if (c) c->RemoveCustomFontFolders();
    return r;
  });
}

CQL_Result CQL_ConfigureColorManagement(CQL_Handle* configuration, const CQL_ColorManagement* settings) {
  return Lib().Call("CQL_ConfigureColorManagement", CQLState::kNeedsInit, [&](std::string& error) {
    CQL_Result r = CQL_OK;
    cql::CQLConfiguration* c = Lib().Find(Lib().mConfigurations, configuration, r);
    if (!c) return r;
    if ((r = CheckBlock(settings))) return r;
    // Everything is gathered in a local first, so a bad path leaves the configuration's colour
    // settings as they were.
    cql::CQLColorSettings color;
    color.enabled = settings->enabled != 0;
    color.renderingIntent = settings->renderingIntent;
    color.overrideSource = settings->overrideSource != 0;
    color.sameAsSource = settings->sameAsSource != 0;
    color.overrideTarget = settings->overrideTarget != 0;
    color.engine = settings->engine;
    // Fills the four paths in the order gray, RGB, CMYK, Lab; only the position in the array tells
    // them apart. A missing set is allowed and leaves them empty.
    auto readSet = [&](const CQL_ProfileSet* set, std::array<std::string, 4>& paths) {
      if (set == nullptr) return CQL_OK;
      if (const CQL_Result b = CheckBlock(set)) return b;
      const CQL_PathIn* items[] = {set->gray, set->rgb, set->cmyk, set->lab};
      for (int i = 0; i < 4; ++i)
        if (const CQL_Result p = cql::ReadOptionalPath(items[i], paths[i])) return p;
      return CQL_OK;
    };
    // With colour management off neither set is read, so wrong paths in them go unreported. With
    // sameAsSource the target set is skipped and its paths stay empty; they are not copied from
    // the source.
    if (color.enabled) {
      if ((r = readSet(settings->source, color.source))) return r;
      if (!color.sameAsSource && (r = readSet(settings->target, color.target))) return r;
    }
    return c->SetColorManagement(settings->objectKind, color, error);
  });
}

CQL_Result CQL_CheckConfiguration(CQL_CheckConfigurationParams* params) {
  return Lib().Call("CQL_CheckConfiguration", CQLState::kNeedsInit, [&](std::string&) {
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    cql::CQLConfiguration* c = Lib().Find(Lib().mConfigurations, params->configuration, r);
    if (!c) return r;
    const std::vector<CQL_Result> codes = c->Check();
    const auto n = static_cast<int32_t>(codes.size());
    // A null codes array asks for the number alone. With 3 codes and room for 2, the first 2 are
    // written, count becomes 3 and the call returns CQL_ERR_BUFFER_TOO_SMALL, so the caller can
    // come back with enough room.
    if (params->codes != nullptr) {
      if (params->count < n) r = CQL_ERR_BUFFER_TOO_SMALL;
      for (int32_t i = 0; i < n && i < params->count; ++i) params->codes[i] = codes[i];
    }
    // count is both input and output: the room it gives must be used before the number of codes
    // overwrites it.
    params->count = n;
    return r;
  });
}

/* ---- Documents and reports ------------------------------------------------------------------- */

CQL_Result CQL_CreatePdfHandle(CQL_OpenParams* params) {
  return Lib().Call("CQL_CreatePdfHandle", CQLState::kNeedsInit, [&](std::string& error) {
    CQLState& lib = Lib();
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    if (params->document == nullptr) return CQL_ERR_INVALID_ARGUMENT;
    std::string path, jobName, jobComment;
    if ((r = cql::ReadPath(params->file, path))) return r;
    // Placed before the remaining checks, so a call that fails on its texts, its identity block or
    // the handle limit is logged too.
    lib.LogOpen(path);
    if (params->texts) {
      if ((r = CheckBlock(params->texts))) return r;
      if ((r = cql::ReadOptionalText(params->texts->jobName, jobName))) return r;
      if ((r = cql::ReadOptionalText(params->texts->jobComment, jobComment))) return r;
    }
    // The identity is passed on only when the caller gave one; otherwise Open gets a null pointer,
    // not default numbers that would look like a real demand.
    cql::CQLDocument::Identity expected;
    if (params->expectedFile) {
      if ((r = CheckBlock(params->expectedFile))) return r;
      expected.device = params->expectedFile->device;
      expected.inode = params->expectedFile->inode;
    }
    // The limit is tested before the open, which might otherwise read and repair a large file for
    // nothing.
    if (lib.mDocuments.size() >= CQLState::kMaxDocuments) return CQL_ERR_TOO_MANY_HANDLES;
    std::unique_ptr<cql::CQLDocument> doc;
    {
      // A long repair reports progress; the callback may only read meanwhile.
      const cql::CQLState::ProcessingScope opening(lib);
      // The early return also ends the scope, so mProcessing is cleared on every way out; left
      // set, later calls without kWhileProcessing would be refused as busy.
      if ((r = cql::CQLDocument::Open(path, lib.mProgress, doc, error, params->expectedFile ? &expected : nullptr)))
        return r;
    }
    doc->mJobName = jobName;
    doc->mJobComment = jobComment;
    const CQL_Handle h = lib.NewHandle();
    lib.mDocuments[h] = std::move(doc);
    *params->document = h;
    return CQL_OK;
  });
}

CQL_Result CQL_DeletePdfHandle(CQL_Handle* document) {
  return Lib().Call("CQL_DeletePdfHandle", CQLState::kNeedsInit, [&](std::string&) {
    CQLState& lib = Lib();
    CQL_Result r = CQL_OK;
    if (!lib.Find(lib.mDocuments, document, r)) return r;
    lib.mDocuments.erase(*document);
    // Tells the next CQL_CollectGarbage that there may be memory to give back to the system.
    lib.mFreedMemory = true;
    *document = 0;
    return CQL_OK;
  });
}

CQL_Result CQL_CreateSingleLineReport(CQL_SingleLineReportParams* params) {
  // Makes a report for a file that gave no document: it takes a path and an error code, and no
  // document handle.
  return Lib().Call("CQL_CreateSingleLineReport", CQLState::kNeedsInit, [&](std::string&) {
    CQLState& lib = Lib();
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    if (params->report == nullptr) return CQL_ERR_INVALID_ARGUMENT;
    if (params->mode != CQL_SINGLE_LINE_DEFAULT && params->mode != CQL_SINGLE_LINE_ENCRYPTED) return CQL_ERR_ENUM_VALUE;
    auto report = std::make_unique<cql::CQLReport>();
    if ((r = cql::ReadOptionalPath(params->file, report->filePath))) return r;
    report->singleLine = true;
    report->errorCode = params->errorCode;
    report->mode = params->mode;
    report->errorText = cql::DescribeResult(params->errorCode);
    // DescribeResult has no text for an unlisted code below 2000; the number itself then stands
    // in, so the report's failure never has an empty message.
    if (report->errorText.empty()) report->errorText = "Code " + std::to_string(params->errorCode);
    report->date = cql::CQLDate::Now();
    report->language = lib.CurrentConfiguration().mLanguage;
    report->applicationName = lib.mApplicationName;
    // The file could not be processed at all: that is the report's one failure.
    report->Add(cql::Severity::Failure, "open", "open", 0, report->errorText);
    // Reports have no limit on their number, unlike documents and configurations; each stays in
    // memory until CQL_DeleteReportHandle or Reset.
    const CQL_Handle h = lib.NewHandle();
    lib.mReports[h] = std::move(report);
    *params->report = h;
    return CQL_OK;
  });
}

CQL_Result CQL_Process(CQL_ProcessParams* params) {
  return Lib().Call("CQL_Process", CQLState::kNeedsInit, [&](std::string& error) {
    CQLState& lib = Lib();
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    cql::CQLDocument* doc = lib.Find(lib.mDocuments, params->document, r);
    if (!doc) return r;
    if (params->report == nullptr) return CQL_ERR_INVALID_ARGUMENT;
    int32_t mode = CQL_PROCESS_FULL;
    if (params->options) {
      if ((r = CheckBlock(params->options))) return r;
      mode = params->options->mode;
      if (mode != CQL_PROCESS_FULL && mode != CQL_PROCESS_CHECKS_ONLY && mode != CQL_PROCESS_ACTIONS_ONLY)
        return CQL_ERR_ENUM_VALUE;
    }
    // Held locally until the run succeeds: an error or an abort frees it, and the caller gets no
    // report handle.
    auto report = std::make_unique<cql::CQLReport>();
    report->applicationName = lib.mApplicationName;
    // The run works on references to the document and the current configuration. While this guard
    // lives, a callback that tries to close or change them is refused as busy. Only calls from the
    // processing thread meet this refusal; other threads wait at the library's mutex.
    const cql::CQLState::ProcessingScope processing(lib);
    if ((r = cql::CQLPreflight::Run(*doc, lib.CurrentConfiguration(), mode, lib.mProgress, *report, error))) return r;
    const CQL_Handle h = lib.NewHandle();
    lib.mReports[h] = std::move(report);
    *params->report = h;
    return CQL_OK;
  });
}

CQL_Result CQL_GetReportStatsForReport(CQL_ReportStats* params) {
  return Lib().Call("CQL_GetReportStatsForReport", CQLState::kNeedsInit | CQLState::kWhileProcessing,
                    [&](std::string&) {
                      CQL_Result r = CheckBlock(params);
                      if (r) return r;
                      cql::CQLReport* report = Lib().Find(Lib().mReports, params->report, r);
                      if (!report) return r;
                      // The indexes are the values of Severity, which CQLXmlReport uses on the
                      // same array; a change in the order of that enum must be followed here.
                      params->errors = report->counts[0];
                      params->warnings = report->counts[1];
                      params->fixes = report->counts[2];
                      params->failures = report->counts[3];
                      params->nonCriticalFailures = report->counts[4];
                      return CQL_OK;
                    });
}

CQL_Result CQL_SavePdf(const CQL_SavePdfParams* params) {
  return Lib().Call("CQL_SavePdf", CQLState::kNeedsInit, [&](std::string& error) {
    CQLState& lib = Lib();
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    cql::CQLDocument* doc = lib.Find(lib.mDocuments, params->document, r);
    if (!doc) return r;
    std::string target;
    if ((r = cql::ReadPath(params->target, target))) return r;
    // Uses the configuration that is current now, which need not be the one the document was
    // processed with.
    return doc->Save(target, params->optimise != 0, params->optimiseForWeb != 0, lib.CurrentConfiguration(), error);
  });
}

CQL_Result CQL_CheckPdf(const CQL_CheckPdfParams* params) {
  return Lib().Call("CQL_CheckPdf", CQLState::kNeedsInit, [&](std::string& error) {
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    std::string path;
    if ((r = cql::ReadPath(params->file, path))) return r;
    return cql::CQLDocument::Check(path, error);
  });
}

CQL_Result CQL_SaveReport(const CQL_SaveReportParams* params) {
  return Lib().Call("CQL_SaveReport", CQLState::kNeedsInit, [&](std::string& error) {
    CQLState& lib = Lib();
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    cql::CQLReport* report = lib.Find(lib.mReports, params->report, r);
    if (!report) return r;
    std::string target;
    if ((r = cql::ReadPath(params->target, target))) return r;
    cql::CQLReportLayout layout;
    // The layout is chosen at each save, so a change of the current configuration shows in the
    // next report saved. A template that does not load ends the call before the target is written,
    // with the loader's description as the error.
    if (!lib.ReportLayout(layout, error)) return CQL_ERR_REPORT;
    return cql::CQLPdfReport::Write(*report, layout, lib.mApplicationName, target, error);
  });
}

CQL_Result CQL_ExportXMLReport(const CQL_SaveReportParams* params) {
  return Lib().Call("CQL_ExportXMLReport", CQLState::kNeedsInit, [&](std::string& error) {
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    cql::CQLReport* report = Lib().Find(Lib().mReports, params->report, r);
    if (!report) return r;
    std::string target;
    if ((r = cql::ReadPath(params->target, target))) return r;
    // The whole text is built before the target is opened, so running out of memory while building
    // it leaves the file alone.
    return WriteReportFile(cql::CQLXmlReport::ToXml(*report), target, error);
  });
}

CQL_Result CQL_DeleteReportHandle(CQL_Handle* report) {
  return Lib().Call("CQL_DeleteReportHandle", CQLState::kNeedsInit, [&](std::string&) {
    CQLState& lib = Lib();
    CQL_Result r = CQL_OK;
    if (!lib.Find(lib.mReports, report, r)) return r;
    lib.mReports.erase(*report);
    *report = 0;
    return CQL_OK;
  });
}

CQL_Result CQL_ResetReportLinksForReport(const CQL_ReportLinksParams* params) {
  return Lib().Call("CQL_ResetReportLinksForReport", CQLState::kNeedsInit, [&](std::string&) {
    CQLState& lib = Lib();
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    // The document handle only has to be valid; the link is changed in the report alone.
    if (!lib.Find(lib.mDocuments, params->document, r)) return r;
    cql::CQLReport* report = lib.Find(lib.mReports, params->report, r);
    if (!report) return r;
    std::string target;
    if ((r = cql::ReadPath(params->linkTarget, target))) return r;
    report->linkTarget = target;
    return CQL_OK;
  });
}

CQL_Result CQL_GetPageCount(CQL_PageCountParams* params) {
  return Lib().Call("CQL_GetPageCount", CQLState::kNeedsInit | CQLState::kWhileProcessing, [&](std::string&) {
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    // Zeroed before the lookup, so a bad handle leaves 0 and not an old number in the block.
    params->pageCount = 0;
    cql::CQLDocument* doc = Lib().Find(Lib().mDocuments, params->document, r);
    if (!doc) return r;
    params->pageCount = doc->PageCount();
    return CQL_OK;
  });
}

CQL_Result CQL_GetDocumentInfo(CQL_DocumentInfo* params) {
  return Lib().Call("CQL_GetDocumentInfo", CQLState::kNeedsInit | CQLState::kWhileProcessing, [&](std::string&) {
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    cql::CQLDocument* doc = Lib().Find(Lib().mDocuments, params->document, r);
    if (!doc) return r;
    if (!IsLibraryEncoding(params->encoding)) return CQL_ERR_ENCODING;
    QPDF& pdf = doc->Pdf();
    const std::pair<CQL_StringOut*, const char*> texts[] = {
        {params->title, "/Title"},       {params->author, "/Author"},   {params->subject, "/Subject"},
        {params->keywords, "/Keywords"}, {params->creator, "/Creator"}, {params->producer, "/Producer"},
        {params->trapped, "/Trapped"}};
    for (const auto& t : texts) {
      std::string value = InfoText(pdf, t.second);
      // The PDF format makes /Trapped a name, for which InfoText returns an empty text. The name
      // is then read by itself, and substr(1) drops its slash: /True gives True.
      if (std::strcmp(t.second, "/Trapped") == 0 && value.empty()) {
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        if (info.isDictionary() && info.getKey("/Trapped").isName())
          value = info.getKey("/Trapped").getName().substr(1);
      }
      // Results are merged rather than returned at once, so that one text that does not fit does
      // not keep the rest, the dates and the version from being filled in.
      r = cql::MergeResult(r, cql::WriteText(t.first, value, params->encoding));
    }
    r = cql::MergeResult(r, cql::WriteDate(params->created, InfoDate(pdf, "/CreationDate")));
    r = cql::MergeResult(r, cql::WriteDate(params->modified, InfoDate(pdf, "/ModDate")));
    doc->EffectiveVersion(params->majorVersion, params->minorVersion);
    return r;
  });
}

CQL_Result CQL_Vigilo_GetNumSessions(CQL_SessionCount* params) {
  return Lib().Call("CQL_Vigilo_GetNumSessions", CQLState::kNeedsInit | CQLState::kWhileProcessing, [&](std::string&) {
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    cql::CQLDocument* doc = Lib().Find(Lib().mDocuments, params->document, r);
    if (!doc) return r;
    // The count is written in both cases; a document without sessions gives 0 together with
    // CQL_ERR_NO_SESSIONS.
    params->count = static_cast<int32_t>(doc->Sessions().size());
    return params->count == 0 ? CQL_ERR_NO_SESSIONS : CQL_OK;
  });
}

CQL_Result CQL_Vigilo_GetSessionInfo(CQL_SessionInfo* params) {
  return Lib().Call("CQL_Vigilo_GetSessionInfo", CQLState::kNeedsInit | CQLState::kWhileProcessing, [&](std::string&) {
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    cql::CQLDocument* doc = Lib().Find(Lib().mDocuments, params->document, r);
    if (!doc) return r;
    // Comes before the index test, so a document without sessions gives this code for any index.
    // With 2 sessions the valid indexes are 0 and 1.
    if (doc->Sessions().empty()) return CQL_ERR_NO_SESSIONS;
    if (params->index < 0 || static_cast<size_t>(params->index) >= doc->Sessions().size())
      return CQL_ERR_INVALID_ARGUMENT;
    if (!IsLibraryEncoding(params->encoding)) return CQL_ERR_ENCODING;
    const cql::CQLSession& s = doc->Sessions()[params->index];
    // Asked of the document, because the record's own state field tells only how that session left
    // it.
    params->documentState = doc->SessionState(static_cast<size_t>(params->index));
    params->rollbackAllowed = s.rollbackAllowed ? 1 : 0;
    r = cql::WriteDate(params->date, s.date);
    r = cql::MergeResult(r, cql::WriteText(params->profileName, s.profile, params->encoding));
    r = cql::MergeResult(r, cql::WriteText(params->comment, s.comment, params->encoding));
    r = cql::MergeResult(r, cql::WriteText(params->userName, s.user, params->encoding));
    return r;
  });
}

/* ---- Progress ---------------------------------------------------------------------------------
 */

CQL_Result CQL_RegisterProgressCallback(const CQL_ProgressRegistration* params) {
  return Lib().Call("CQL_RegisterProgressCallback", CQLState::kNeedsInit, [&](std::string&) {
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    if (params->callback == nullptr) return CQL_ERR_INVALID_ARGUMENT;
    // Written as negated ranges so that a NaN, which fails these comparisons, is refused as well.
    // A start of 1 is out of range, while a minimum step of 1 is allowed.
    if (!(params->startFraction >= 0 && params->startFraction < 1) ||
        !(params->minimumStep >= 0 && params->minimumStep <= 1) || params->maximumPageCalls < 0)
      return CQL_ERR_ENUM_VALUE;
    // There is one slot for a callback: registering again replaces the earlier one. Nothing is
    // stored until all values are checked.
    cql::CQLProgressSettings& p = Lib().mProgress;
    p.callback = params->callback;
    p.startFraction = params->startFraction;
    p.minimumStep = params->minimumStep;
    p.maximumPageCalls = params->maximumPageCalls;
    return CQL_OK;
  });
}

CQL_Result CQL_RemoveProgressCallback(int32_t which) {
  // May run inside the callback itself, which can thus remove its own registration; registering a
  // new one there is refused as busy.
  return Lib().Call("CQL_RemoveProgressCallback", CQLState::kNeedsInit | CQLState::kWhileProcessing, [&](std::string&) {
    if (which != -1 && which != 0) return CQL_ERR_INVALID_ARGUMENT;
    Lib().mProgress = cql::CQLProgressSettings();
    return CQL_OK;
  });
}

/* ---- Errors and information ----------------------------------------------------------------- */

CQL_Result CQL_GetLastErrorDescription(CQL_ErrorDescription* params) {
  // Needs no initialised library, so that the reason for a failed CQL_Initialize can be read.
  return Lib().Call("CQL_GetLastErrorDescription", CQLState::kWhileProcessing, [&](std::string&) {
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    if (params->text == nullptr) return CQL_ERR_INVALID_ARGUMENT;
    return cql::WriteText(params->text, Lib().LastError(), params->encoding);
  });
}

CQL_Result CQL_GetLibraryInfo(CQL_LibraryInfoParams* params) {
  return Lib().Call("CQL_GetLibraryInfo", CQLState::kWhileProcessing, [&](std::string&) {
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    CQL_LibraryInfo* info = params->info;
    if ((r = CheckBlock(info))) return r;
    if (!IsLibraryEncoding(info->encoding)) return CQL_ERR_ENCODING;
    info->majorVersion = 1;
    info->minorVersion = 0;
    info->buildType = CQL_BUILD_FINAL;
    info->releaseNumber = 0;
    info->buildNumber = 1;
    info->limit1 = CQLState::kMaxDocuments;
    info->limit2 = CQLState::kMaxConfigurations;
    info->limit3 = 0;
    // The texts are ASCII, so one spelling serves every 8-bit encoding.
    const bool wide = info->encoding == CQL_ENC_UTF16;
    // These pointers go to string literals, which live as long as the library is loaded: the
    // caller needs no buffer and must not free them.
    info->applicationName =
        wide ? static_cast<const void*>(u"Quarrix PDF library") : static_cast<const void*>("Quarrix PDF library");
    info->crypticName = wide ? static_cast<const void*>(u"qxpdf-qpdf") : static_cast<const void*>("qxpdf-qpdf");
    info->productCode = wide ? static_cast<const void*>(u"QXPDF-1") : static_cast<const void*>("QXPDF-1");
    return CQL_OK;
  });
}

CQL_Result CQL_GetReportTemplateInfo(CQL_ReportTemplateInfo* params) {
  return Lib().Call("CQL_GetReportTemplateInfo", CQLState::kWhileProcessing, [&](std::string&) {
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    if (!IsLibraryEncoding(params->encoding)) return CQL_ERR_ENCODING;
    std::string path, ignored;
    if ((r = cql::ReadPath(params->file, path))) return r;
    cql::CQLReportLayout layout;
    // A template that is not valid is an answer, not an error: valid becomes 0, the call returns
    // CQL_OK and the name is not written.
    params->valid = cql::CQLReportLayout::Load(path, layout, ignored) ? 1 : 0;
    if (!params->valid) return CQL_OK;
    return cql::WriteText(params->name, layout.name, params->encoding);
  });
}

CQL_Result CQL_GetLanguageCount(int32_t* count) {
  return Lib().Call("CQL_GetLanguageCount", CQLState::kWhileProcessing, [&](std::string&) {
    if (count == nullptr) return CQL_ERR_INVALID_ARGUMENT;
    *count = cql::CQLReportTexts::LanguageCount();
    return CQL_OK;
  });
}

CQL_Result CQL_GetSupportedLanguages(CQL_SupportedLanguages* params) {
  return Lib().Call("CQL_GetSupportedLanguages", CQLState::kWhileProcessing, [&](std::string&) {
    CQL_Result r = CheckBlock(params);
    if (r) return r;
    std::string codes, names, wide, bytes;
    // One pass builds the lists, so the same position means the same language in each. Each entry
    // ends with its own terminator: the codes en and de would give six bytes, two letters and a
    // zero for each.
    for (int i = 0; i < cql::CQLReportTexts::LanguageCount(); ++i) {
      codes += cql::CQLReportTexts::Code(i);
      codes += '\0';
      names += cql::CQLReportTexts::Name(i);
      names += '\0';
      // EncodeText adds no terminator, so the two zero bytes that end a UTF-16 text are appended
      // by hand.
      cql::EncodeText(cql::CQLReportTexts::Name(i), CQL_ENC_UTF16, bytes);
      wide += bytes;
      wide.append(2, '\0');
    }
    r = cql::WriteBytes(params->codes, codes, 1);
    r = cql::MergeResult(r, cql::WriteBytes(params->namesSystem, names, 1));
    return cql::MergeResult(r, cql::WriteBytes(params->namesUnicode, wide, 2));
  });
}

/* ---- Conversion of earlier collections --------------------------------------------------------
 */

CQL_Result CQL_ConvertOldCorvaneDB(const CQL_ConvertOldDBParams* params) {
  return Lib().Call("CQL_ConvertOldCorvaneDB", CQLState::kNeedsInit, [&](std::string&) {
    if (const CQL_Result r = CheckBlock(params)) return r;
    if (params->kind != CQL_COLLECTION_PROFILES && params->kind != CQL_COLLECTION_ACTION_LISTS)
      return CQL_ERR_ENUM_VALUE;
    return CQL_OK;
  });
}

CQL_Result CQL_GetConvertedMutatorFromOldCorvaneDB(CQL_ConvertedMutatorParams* params) {
  return Lib().Call("CQL_GetConvertedMutatorFromOldCorvaneDB", CQLState::kNeedsInit, [&](std::string& error) {
    if (const CQL_Result r = CheckBlock(params)) return r;
    if (params->kind != CQL_COLLECTION_PROFILES && params->kind != CQL_COLLECTION_ACTION_LISTS)
      return CQL_ERR_ENUM_VALUE;
    if (!IsLibraryEncoding(params->encoding)) return CQL_ERR_ENCODING;
    // Gives Call a description that names the id, which SetLastError prefers to the general
    // sentence for the code.
    error = "No converted file exists for id " + std::to_string(params->id) + ".";
    return CQL_ERR_RULES_NOT_FOUND;
  });
}

/* ---- Test hooks -------------------------------------------------------------------------------
 */

CQL_Result CQL_Test_SetForcedResult(const char* function, int32_t code, int32_t times) {
  // Goes around Call, so a test can set or clear results before the library is initialised and
  // while another thread is processing. It therefore needs its own barrier, as no exception may
  // cross into C callers.
  try {
    return Lib().SetForced(function, code, times);
  } catch (...) {
    return CQL_ERR_INTERNAL;
  }
}

}  // extern "C"
