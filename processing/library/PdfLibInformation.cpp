/*
 * Asks the PDF library about itself, its report templates and its languages, and turns the answers
 * into the system's strings. Texts arrive in two ways: the library information gives bare pointers
 * measured up to their terminator, while template names and language lists take one call for the
 * lengths and another for the texts. Codes from 2000 end a query before its results are read.
 * Language lists come as one run of zero-ended texts, which SplitList cuts into table entries.
 */
#include "processing/library/PdfLibInformation.h"

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "platform/pdflib/CQLibrary.h"
#include "processing/library/PdfLibGuard.h"
#include "processing/library/PdfLibStrings.h"

namespace {
// Carries no conversion of its own, because a list must be split on its raw bytes before its parts
// become strings.
struct TextOut {
  GBuffer storage;
  CQL_StringOut block{};
  TextOut() { MakeEmptyLibraryString(block); }
  bool Reserve() { return ReserveLibraryString(storage, block); }
};

// The pointer comes without a length, so the text must end in a zero of its encoding. A null
// pointer gives an empty string.
GString LibraryText(const void* text, int32_t encodingId) {
  return ConvertLibraryString(text, LibraryStringByteLength(text, encodingId), encodingId);
}

// Splits a list of texts each ended by a zero unit (one byte, or two for UTF-16); a last text
// without its zero still counts. Reads no further than the text the library reported.
void SplitList(const TextOut& list, int32_t encodingId, GTable<GString>& out) {
  if (list.block.buffer == nullptr) return;
  const int32_t unit = encodingId == CQL_ENC_UTF16 ? 2 : 1;
  // The smaller of the reported length and the reserved storage, so a length reported too large
  // cannot lead past the buffer.
  const int32_t length = list.block.length < list.storage.Length() ? list.block.length : list.storage.Length();
  const char* bytes = list.storage.Data();
  int32_t start = 0;
  // With one-byte units, "de", zero, "en" has length 5: the zero at 2 yields "de" and moves start
  // to 3, and the remainder after the loop yields "en". A zero after "en" would end that entry
  // inside the loop and leave no remainder. Two zeros in a row add an empty entry, which keeps
  // later positions in step.
  for (int32_t at = 0; at + unit <= length; at += unit) {
    // In UTF-16 a Latin letter has one zero byte of its own, so both bytes of a unit must be zero
    // to end a text.
    const bool zero = bytes[at] == 0 && (unit == 1 || bytes[at + 1] == 0);
    if (!zero) continue;
    out.Append(ConvertLibraryString(bytes + start, at - start, encodingId));
    start = at + unit;
  }
  if (start + unit <= length) out.Append(ConvertLibraryString(bytes + start, length - start, encodingId));
}
}  // namespace

int32_t PdfLibGetLibraryInfo(PdfLibLibraryInfo& info) {
  info = PdfLibLibraryInfo();
  return PdfLibGuarded([&]() -> int32_t {
    CQL_LibraryInfo block{};
    block.size = static_cast<int32_t>(sizeof block);
    block.encoding = CQL_ENC_UTF8;
    CQL_LibraryInfoParams params{};
    params.size = static_cast<int32_t>(sizeof params);
    params.info = &block;
    const int32_t result = CQL_GetLibraryInfo(&params);
    if (result >= 2000) return result;
    info.mMajorVersion = block.majorVersion;
    info.mMinorVersion = block.minorVersion;
    info.mBuildType = block.buildType;
    info.mReleaseNumber = block.releaseNumber;
    info.mBuildNumber = block.buildNumber;
    info.mLimit1 = block.limit1;
    info.mLimit2 = block.limit2;
    info.mLimit3 = block.limit3;
    // The names are read in the encoding the block holds after the call.
    info.mApplicationName = LibraryText(block.applicationName, block.encoding);
    info.mCrypticName = LibraryText(block.crypticName, block.encoding);
    info.mProductCode = LibraryText(block.productCode, block.encoding);
    return result;
  });
}

int32_t PdfLibGetReportTemplateInfo(const GPathName& file, bool& valid, GString& name) {
  valid = false;
  name.Clear();
  if (file.IsEmpty()) return CQL_ERR_INVALID_ARGUMENT;
  return PdfLibGuarded([&]() -> int32_t {
    GBuffer pathStorage;
    CQL_PathIn path{};
    MakeLibraryPath(file, pathStorage, path);
    TextOut text;
    CQL_ReportTemplateInfo params{};
    params.size = static_cast<int32_t>(sizeof params);
    params.encoding = CQL_ENC_UTF16;
    params.file = &path;
    params.name = &text.block;
    const int32_t first = CQL_GetReportTemplateInfo(&params);
    // Only the value 1 means valid; for another value the code is returned with valid false and
    // the name empty.
    if (first >= 2000 || params.valid != 1) return first;
    // Settled by the first call alone, so valid can be true beside an empty name when fetching the
    // name fails.
    valid = true;
    if (!text.Reserve()) return first;
    const int32_t second = CQL_GetReportTemplateInfo(&params);
    if (second < 2000) name = ConvertLibraryString(text.storage, text.block, CQL_ENC_UTF16);
    return second;
  });
}

// Entries are added behind whatever the tables already hold, so a caller wanting only this answer
// passes empty tables. A failure returns before either table is touched.
int32_t PdfLibGetSupportedLanguages(GTable<GString>& codes, GTable<GString>& names) {
  return PdfLibGuarded([&]() -> int32_t {
    int32_t count = 0;
    int32_t result = CQL_GetLanguageCount(&count);
    if (result >= 2000 || count <= 0) return result;
    TextOut lists[3];
    CQL_SupportedLanguages params{};
    params.size = static_cast<int32_t>(sizeof params);
    params.codes = &lists[0].block;
    params.namesSystem = &lists[1].block;
    params.namesUnicode = &lists[2].block;
    result = CQL_GetSupportedLanguages(&params);
    if (result >= 2000) return result;
    // All three lists get buffers, the system code page one included, since the second call is
    // handed all three blocks.
    for (TextOut& list : lists) {
      if (!list.Reserve()) return CQL_ERR_INVALID_ARGUMENT;
    }
    result = CQL_GetSupportedLanguages(&params);
    if (result >= 2000) return result;
    SplitList(lists[0], CQL_ENC_ASCII, codes);
    // Texts are Unicode throughout this system, so the names come from the library's UTF-16 list;
    // its system code page list would lose characters on a machine set to another code page.
    SplitList(lists[2], CQL_ENC_UTF16, names);
    return result;
  });
}
