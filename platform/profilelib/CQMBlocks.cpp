/*
 * Turns the parameter blocks of the C interface into strings and back. The text and path functions
 * check a block's size, copy its fields into the matching block of the PDF library and let that
 * library convert. Paths must also be absolute, and dates are filled in here directly.
 */
#include "platform/profilelib/CQMBlocks.h"

#include "platform/pdflib/CQLBlocks.h"

namespace cqm {

// Encoding values are handed on unconverted, so differing numbers would make texts be read
// wrongly.
static_assert(CQM_ENC_ASCII == CQL_ENC_ASCII && CQM_ENC_UTF16 == CQL_ENC_UTF16, "both libraries name encodings alike");

CQM_Result ReadOptionalText(const CQM_StringIn* block, std::string& utf8) {
  utf8.clear();
  if (block == nullptr) return CQM_OK;
  if (const CQM_Result r = CheckBlock(block)) return r;
  // Copied field by field because the other library's block carries its own size.
  CQL_StringIn text{static_cast<int32_t>(sizeof(CQL_StringIn)), block->text, block->encoding};
  return cql::ReadOptionalText(&text, utf8);
}

CQM_Result ReadOptionalPath(const CQM_PathIn* block, std::string& path) {
  path.clear();
  if (block == nullptr) return CQM_OK;
  if (const CQM_Result r = CheckBlock(block)) return r;
  CQL_PathIn text{static_cast<int32_t>(sizeof(CQL_PathIn)), block->text, block->encoding, 0, 0};
  if (const CQM_Result r = cql::ReadOptionalPath(&text, path)) return r;
  // A relative path would depend on the caller's current folder, which the library does not share.
  return path.empty() || path[0] == '/' ? CQM_OK : CQM_ERR_INVALID_ARGUMENT;
}

CQM_Result ReadPath(const CQM_PathIn* block, std::string& path) {
  if (block == nullptr) return CQM_ERR_INVALID_ARGUMENT;
  if (const CQM_Result r = ReadOptionalPath(block, path)) return r;
  return path.empty() ? CQM_ERR_INVALID_ARGUMENT : CQM_OK;
}

bool IsLibraryEncoding(int32_t encoding) { return encoding >= CQM_ENC_ASCII && encoding <= CQM_ENC_UTF16; }

CQM_Result WriteText(CQM_StringOut* block, const std::string& utf8, int32_t encoding) {
  if (block == nullptr) return CQM_OK;
  if (const CQM_Result r = CheckBlock(block)) return r;
  CQL_StringOut out{static_cast<int32_t>(sizeof(CQL_StringOut)), block->buffer, block->length};
  const CQM_Result r = cql::WriteText(&out, utf8, encoding);
  // Copied back whatever the result, so that a first call made to learn the length receives it.
  block->length = out.length;
  return r;
}

CQM_Result WriteDate(CQM_Date* block, time_t time) {
  if (block == nullptr) return CQM_OK;
  if (const CQM_Result r = CheckBlock(block)) return r;
  struct tm fields {};
  // A time beyond the calendar's years leaves the date at zeros, as for a file without one.
  if (gmtime_r(&time, &fields) == nullptr) {
    // These values cancel the offsets added below: -1900 + 1900 gives year 0, and -1 + 1 gives
    // month 0.
    fields = tm{};
    fields.tm_year = -1900;
    fields.tm_mon = -1;
  }
  block->year = fields.tm_year + 1900;
  block->month = fields.tm_mon + 1;
  block->day = fields.tm_mday;
  block->hour = fields.tm_hour;
  block->minute = fields.tm_min;
  block->second = fields.tm_sec;
  block->zoneSign = 0;
  block->zoneHour = 0;
  block->zoneMinute = 0;
  return CQM_OK;
}

}  // namespace cqm
