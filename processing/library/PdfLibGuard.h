#pragma once

#include <cstdint>
#include <new>

#include "platform/pdflib/CQLibrary.h"

// The wrappers promise a code and never an exception; what the system's types may throw while a
// wrapper builds or reads its blocks becomes the library's own codes for the same trouble.
template <class Body>
int32_t PdfLibGuarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return CQL_ERR_OUT_OF_MEMORY;
  } catch (...) {
    return CQL_ERR_INTERNAL;
  }
}

// A handle is missing when there is no variable for it or the variable holds none.
inline bool PdfLibMissing(const CQL_Handle* handle) { return handle == nullptr || *handle == 0; }

// The first non-zero code wins.
inline int32_t PdfLibFirstNonZero(int32_t kept, int32_t next) { return kept != CQL_OK ? kept : next; }
