/*
 * Sets up the library for each test and wraps its C calls, so that tests can pass UTF-8 strings
 * and get results back. SetUp creates a folder, initializes the library and makes a configuration
 * current; the setting helpers change that configuration, and Open, Process, Stats and the save
 * calls then work on handles the test holds. Most wrappers return the result code unchecked, so
 * that tests can expect failures, while Run and Stats check for success themselves.
 */
#include "platform/pdflib/tests/PdfLibFixture.h"

#include "platform/pdflib/CQLibraryTest.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace cqltest {

// Takes well-formed UTF-8: the lead byte alone decides how many bytes follow, and they are read
// without a check.
std::u16string ToUtf16(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    char32_t c;
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += extra + 1;
    if (c >= 0x10000) {
      // Characters beyond U+FFFF become a surrogate pair. For U+1F600 the rest is 0xF600: the
      // upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// The block points into mText, so the PathArg must live until the library call that uses it has
// returned.
PathArg::PathArg(const std::string& utf8) : mText(ToUtf16(utf8)) {
  mBlock.size = sizeof(CQL_PathIn);
  mBlock.text = mText.c_str();
  mBlock.encoding = CQL_ENC_UTF16;
}

TextArg::TextArg(const std::string& utf8) : mText(ToUtf16(utf8)) {
  mBlock.size = sizeof(CQL_StringIn);
  mBlock.text = mText.c_str();
  mBlock.encoding = CQL_ENC_UTF16;
}

// A file that cannot be read gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces an existing file. The stream is a temporary, so the file is closed by the time this
// returns.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// A failed ASSERT here skips the test body, but TearDown still runs.
void PdfLibTest::SetUp() {
  mFolder = std::make_unique<TempFolder>("pdflib-test");
  mDir = mFolder->Path();
  ASSERT_FALSE(mDir.empty());
  PathArg temp(mDir + "/libtemp");
  PathArg resources(QX_PDFLIB_RESOURCES_DIR);
  CQL_InitFolders folders{};
  folders.size = sizeof folders;
  folders.resourceFolder = resources.get();
  const std::u16string appName = u"PdfLibTest (p1)";
  CQL_ApplicationInfo app{};
  app.size = sizeof app;
  app.encoding = CQL_ENC_UTF16;
  app.applicationName = appName.c_str();
  CQL_InitParams init{};
  init.size = sizeof init;
  init.tempFolder = temp.get();
  init.folders = &folders;
  init.application = &app;
  ASSERT_EQ(CQL_Initialize(&init), CQL_OK);
  ASSERT_EQ(CQL_CreateConfiguration(&mConfiguration), CQL_OK);
  // Process names no configuration in its parameters, so the one the setting helpers change has to
  // be the current one.
  ASSERT_EQ(CQL_SetAsCurrentConfiguration(&mConfiguration), CQL_OK);
}

void PdfLibTest::TearDown() {
  CQL_Test_SetForcedResult(nullptr, 0, 0);
  // Comes before the folder is released, because the library's temp folder lies inside it.
  CQL_Finalize();
  mFolder.reset();
}

std::string PdfLibTest::Resource(const std::string& relative) const {
  return std::string(QX_PDFLIB_RESOURCES_DIR) + "/" + relative;
}

std::string PdfLibTest::Pdf(const std::string& name, const PdfSpec& spec) {
  const std::string path = File(name);
  MakePdf(spec, path);
  return path;
}

std::string PdfLibTest::Rules(const std::string& name, const std::string& text) {
  const std::string path = File(name);
  WriteFile(path, text);
  return path;
}

CQL_Result PdfLibTest::SetPath(int32_t setting, const std::string& path) {
  PathArg arg(path);
  return CQL_SetFilePathToSetting(&mConfiguration, setting, arg.get());
}

CQL_Result PdfLibTest::SetLong(int32_t setting, int32_t value) {
  return CQL_SetLongToSetting(&mConfiguration, setting, value);
}

CQL_Result PdfLibTest::SetString(int32_t setting, const std::string& value) {
  TextArg arg(value);
  return CQL_SetStringToSetting(&mConfiguration, setting, arg.get());
}

CQL_Result PdfLibTest::Open(const std::string& path, CQL_Handle& document) {
  PathArg file(path);
  CQL_OpenParams p{};
  p.size = sizeof p;
  p.file = file.get();
  p.document = &document;
  return CQL_CreatePdfHandle(&p);
}

CQL_Result PdfLibTest::Process(CQL_Handle& document, CQL_Handle& report) {
  CQL_ProcessOptions options{sizeof(CQL_ProcessOptions), CQL_PROCESS_FULL, 0};
  CQL_ProcessParams p{};
  p.size = sizeof p;
  p.document = &document;
  p.report = &report;
  p.options = &options;
  return CQL_Process(&p);
}

Counts PdfLibTest::Stats(CQL_Handle& report) {
  CQL_ReportStats s{};
  s.size = sizeof s;
  s.report = &report;
  EXPECT_EQ(CQL_GetReportStatsForReport(&s), CQL_OK);
  // Keep this order: tests compare with literals such as {0, 0, 1, 0, 0}, where the third number
  // is the fixes.
  return {s.errors, s.warnings, s.fixes, s.failures, s.nonCriticalFailures};
}

CQL_Result PdfLibTest::SavePdf(CQL_Handle& document, const std::string& target, bool optimise, bool web) {
  PathArg path(target);
  CQL_SavePdfParams p{};
  p.size = sizeof p;
  p.document = &document;
  p.target = path.get();
  p.optimise = optimise;
  p.optimiseForWeb = web;
  return CQL_SavePdf(&p);
}

CQL_Result PdfLibTest::SaveReport(CQL_Handle& report, const std::string& target) {
  PathArg path(target);
  CQL_SaveReportParams p{sizeof(CQL_SaveReportParams), &report, path.get()};
  return CQL_SaveReport(&p);
}

CQL_Result PdfLibTest::SaveXml(CQL_Handle& report, const std::string& target) {
  PathArg path(target);
  CQL_SaveReportParams p{sizeof(CQL_SaveReportParams), &report, path.get()};
  return CQL_ExportXMLReport(&p);
}

std::string PdfLibTest::LastError() {
  CQL_StringOut out{sizeof(CQL_StringOut), nullptr, 0};
  CQL_ErrorDescription d{sizeof(CQL_ErrorDescription), &out, CQL_ENC_UTF8, 0};
  // The first call has no buffer and asks for the length alone. Failure and an empty description
  // both give "".
  if (CQL_GetLastErrorDescription(&d) != CQL_OK || out.length == 0) return "";
  // One byte more than the length leaves room for the terminator; the resize below drops it again.
  std::string text(static_cast<size_t>(out.length) + 1, '\0');
  out.buffer = &text[0];
  out.length = static_cast<int32_t>(text.size());
  CQL_GetLastErrorDescription(&d);
  text.resize(static_cast<size_t>(out.length));
  return text;
}

Counts PdfLibTest::Run(const std::string& path, CQL_Handle& document, CQL_Handle& report) {
  EXPECT_EQ(Open(path, document), CQL_OK) << LastError();
  EXPECT_EQ(Process(document, report), CQL_OK) << LastError();
  // Without a report the counts are -1, which no expected set of real counts can match, so the
  // caller's comparison fails too.
  return report ? Stats(report) : Counts{-1, -1, -1, -1, -1};
}

}  // namespace cqltest
