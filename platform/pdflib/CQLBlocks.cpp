/*
 * Moves texts, paths and dates between the caller's C blocks and the library's UTF-8 strings.
 * Readers check the block's size field before using its other members, then decode by the encoding
 * the block names. Writers take a NULL block as a result the caller does not want and return
 * success. The early returns on a CheckBlock result rely on CQL_OK being zero.
 */
#include "platform/pdflib/CQLBlocks.h"

#include "platform/pdflib/CQLDate.h"
#include "platform/pdflib/CQLText.h"

#include <cstring>

namespace cql {

CQL_Result ReadText(const CQL_StringIn* block, std::string& utf8) {
  if (const CQL_Result r = CheckBlock(block)) return r;
  if (block->text == nullptr) return CQL_ERR_INVALID_ARGUMENT;
  return DecodeText(block->text, block->encoding, utf8) ? CQL_OK : CQL_ERR_ENCODING;
}

CQL_Result ReadOptionalText(const CQL_StringIn* block, std::string& utf8) {
  utf8.clear();
  if (block == nullptr) return CQL_OK;
  if (const CQL_Result r = CheckBlock(block)) return r;
  if (block->text == nullptr) return CQL_OK;
  return DecodeText(block->text, block->encoding, utf8) ? CQL_OK : CQL_ERR_ENCODING;
}

CQL_Result ReadOptionalPath(const CQL_PathIn* block, std::string& path) {
  path.clear();
  if (block == nullptr) return CQL_OK;
  if (const CQL_Result r = CheckBlock(block)) return r;
  if (block->text == nullptr) return CQL_OK;
  if (!DecodeText(block->text, block->encoding, path)) return CQL_ERR_ENCODING;
  // A zero byte inside would silently cut the name at the system call.
  return path.find('\0') == std::string::npos ? CQL_OK : CQL_ERR_INVALID_ARGUMENT;
}

CQL_Result ReadPath(const CQL_PathIn* block, std::string& path) {
  if (block == nullptr) return CQL_ERR_INVALID_ARGUMENT;
  // An absent text and an empty one both arrive here as an empty path, so the one test below
  // rejects the two.
  if (const CQL_Result r = ReadOptionalPath(block, path)) return r;
  return path.empty() ? CQL_ERR_INVALID_ARGUMENT : CQL_OK;
}

CQL_Result WriteBytes(CQL_StringOut* block, const std::string& bytes, size_t terminator) {
  if (block == nullptr) return CQL_OK;
  if (const CQL_Result r = CheckBlock(block)) return r;
  // The limit keeps the size within int32_t, so the cast below cannot wrap.
  if (bytes.size() > 0x7FFFFFF0u) return CQL_ERR_BUFFER_TOO_SMALL;
  const auto needed = static_cast<int32_t>(bytes.size());
  if (block->buffer == nullptr) {
    block->length = needed;
    return CQL_OK;
  }
  // length goes in as the buffer's capacity and comes out as the bytes needed, even when the
  // buffer is too small, so that the caller can retry.
  const int32_t capacity = block->length;
  block->length = needed;
  if (capacity < needed) return CQL_ERR_BUFFER_TOO_SMALL;
  std::memcpy(block->buffer, bytes.data(), bytes.size());
  // The terminator is optional: 5 bytes with a 1-byte terminator fit a capacity of 5 without it,
  // while a capacity of 6 adds the zero. length does not count it.
  if (static_cast<size_t>(capacity) >= bytes.size() + terminator)
    std::memset(static_cast<char*>(block->buffer) + bytes.size(), 0, terminator);
  return CQL_OK;
}

CQL_Result WriteText(CQL_StringOut* block, const std::string& utf8, int32_t encoding) {
  if (block == nullptr) return CQL_OK;
  std::string bytes;
  if (!EncodeText(utf8, encoding, bytes)) return CQL_ERR_ENCODING;
  return WriteBytes(block, bytes, TerminatorBytes(encoding));
}

CQL_Result WriteDate(CQL_Date* block, const CQLDate& date) {
  if (block == nullptr) return CQL_OK;
  if (const CQL_Result r = CheckBlock(block)) return r;
  block->year = date.year;
  block->month = date.month;
  block->day = date.day;
  block->hour = date.hour;
  block->minute = date.minute;
  block->second = date.second;
  block->zoneSign = date.zoneSign;
  block->zoneHour = date.zoneHour;
  block->zoneMinute = date.zoneMinute;
  return CQL_OK;
}

}  // namespace cql
