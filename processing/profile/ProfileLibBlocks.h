// The profile library's blocks filled from the system's types (header only, for the wrappers'
// sources). Its sub-blocks have the PDF library's layout and encoding ids, so the PDF library
// wrappers' conversions do the work.
#pragma once

#include <cstdint>
#include <new>

#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "platform/profilelib/CQMLibrary.h"
#include "processing/library/PdfLibStrings.h"

static_assert(CQM_ENC_UTF8 == CQL_ENC_UTF8 && CQM_ENC_UTF16 == CQL_ENC_UTF16, "the two libraries name encodings alike");

namespace profilelib {

template <class Block>
Block SizedBlock() {
  Block block{};
  block.size = static_cast<int32_t>(sizeof(Block));
  return block;
}

// A path block with the bytes behind it (UTF-16).
struct PathArg {
  GBuffer storage;
  CQM_PathIn block = SizedBlock<CQM_PathIn>();
  const CQM_PathIn* Set(const GPathName& path) {
    CQL_PathIn library{};
    MakeLibraryPath(path, storage, library);
    block.text = library.text;
    block.encoding = library.encoding;
    return &block;
  }
};

// A string block with the bytes behind it.
struct TextArg {
  GBuffer storage;
  CQM_StringIn block = SizedBlock<CQM_StringIn>();
  const CQM_StringIn* Set(const GString& text, int32_t encodingId) {
    CQL_StringIn library{};
    MakeLibraryStringIn(text, encodingId, storage, library);
    block.text = library.text;
    block.encoding = encodingId;
    return &block;
  }
};

// One text of the two-call pattern: the block and the buffer behind it.
struct TextOut {
  GBuffer storage;
  CQM_StringOut block = SizedBlock<CQM_StringOut>();
  bool Reserve() {
    CQL_StringOut library{static_cast<int32_t>(sizeof(CQL_StringOut)), nullptr, block.length};
    const bool reserved = ReserveLibraryString(storage, library);
    block.buffer = library.buffer;
    block.length = library.length;
    return reserved;
  }
  GString Text(int32_t encodingId) const {
    const CQL_StringOut library{static_cast<int32_t>(sizeof(CQL_StringOut)), block.buffer, block.length};
    return ConvertLibraryString(storage, library, encodingId);
  }
};

// The wrappers promise a code and never an exception.
template <class Body>
int32_t Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return CQM_ERR_OUT_OF_MEMORY;
  } catch (...) {
    return CQM_ERR_INTERNAL;
  }
}

// The first non-zero code wins, and an error replaces a warning.
inline int32_t Merge(int32_t kept, int32_t next) {
  if (kept == CQM_OK || (kept < 2000 && next >= 2000)) return next;
  return kept;
}

// The folder and option sequences: a missing folder (2020) neither stops them nor hides another
// code, which is why it ranks below every warning and error here.
inline bool GoesOn(int32_t kept) { return kept < 2000 || kept == CQM_ERR_FOLDER_NOT_FOUND; }
inline int32_t MergeSequence(int32_t kept, int32_t next) {
  if (kept == CQM_OK || (kept == CQM_ERR_FOLDER_NOT_FOUND && next != CQM_OK)) return next;
  if (kept < 2000 && next >= 2000 && next != CQM_ERR_FOLDER_NOT_FOUND) return next;
  return kept;
}

}  // namespace profilelib
