// Reading and writing the parameter blocks of the C interface. The sub-blocks have the layout of
// the PDF library's, whose readers and writers do the work.
#pragma once

#include "platform/profilelib/CQMLibrary.h"

#include <ctime>
#include <string>

namespace cqm {

// A block must be given and carry its own size.
template <class Block>
CQM_Result CheckBlock(const Block* block) {
  if (block == nullptr) return CQM_ERR_INVALID_ARGUMENT;
  return block->size == static_cast<int32_t>(sizeof(Block)) ? CQM_OK : CQM_ERR_BLOCK_SIZE;
}

// A text that may be left out (NULL block or NULL text give "").
CQM_Result ReadOptionalText(const CQM_StringIn* block, std::string& utf8);
// A path that may be left out or empty; one that is given must be absolute.
CQM_Result ReadOptionalPath(const CQM_PathIn* block, std::string& path);
// A path that must be given, absolute.
CQM_Result ReadPath(const CQM_PathIn* block, std::string& path);

bool IsLibraryEncoding(int32_t encoding);
// Writes a text by the two-call pattern; a NULL block is skipped.
CQM_Result WriteText(CQM_StringOut* block, const std::string& utf8, int32_t encoding);
// The time in UTC; a NULL block is skipped.
CQM_Result WriteDate(CQM_Date* block, time_t time);

// Keeps the first non-zero code, and lets an error replace an earlier warning.
inline CQM_Result MergeResult(CQM_Result kept, CQM_Result next) {
  if (kept == CQM_OK || (kept < 2000 && next >= 2000)) return next;
  return kept;
}

}  // namespace cqm
