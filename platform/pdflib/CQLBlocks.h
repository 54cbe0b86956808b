// Reading and writing the parameter blocks and sub-blocks of the C interface.
#pragma once

#include "platform/pdflib/CQLibrary.h"

#include <string>

namespace cql {

struct CQLDate;

// A block must be given and carry its own size.
template <class Block>
CQL_Result CheckBlock(const Block* block) {
  if (block == nullptr) return CQL_ERR_INVALID_ARGUMENT;
  return block->size == static_cast<int32_t>(sizeof(Block)) ? CQL_OK : CQL_ERR_BLOCK_SIZE;
}

// A text that must be given (it may be empty).
CQL_Result ReadText(const CQL_StringIn* block, std::string& utf8);
// A text that may be left out (NULL block or NULL text give "").
CQL_Result ReadOptionalText(const CQL_StringIn* block, std::string& utf8);
// A path that must be given and not be empty.
CQL_Result ReadPath(const CQL_PathIn* block, std::string& path);
// A path that may be left out or empty.
CQL_Result ReadOptionalPath(const CQL_PathIn* block, std::string& path);

// Writes a text by the two-call pattern; a NULL block is skipped.
CQL_Result WriteText(CQL_StringOut* block, const std::string& utf8, int32_t encoding);
// Writes ready encoded bytes; terminator is the size of one zero in their encoding.
CQL_Result WriteBytes(CQL_StringOut* block, const std::string& bytes, size_t terminator);
// A NULL block is skipped.
CQL_Result WriteDate(CQL_Date* block, const CQLDate& date);

// Keeps the first non-zero code, and lets an error replace an earlier warning.
inline CQL_Result MergeResult(CQL_Result kept, CQL_Result next) {
  if (kept == CQL_OK || (kept < 2000 && next > 2000)) return next;
  return kept;
}

}  // namespace cql
