#pragma once

#include <new>

#include "base/string/GString.h"

// Failures of the base library: thrown by value, caught as GException&. An exception carries a
// numeric code (its message comes from the string tables) and the text of what the thread was
// doing when it was built (the top error-context frame, GErrorContext).
class GException {
 public:
  static constexpr int kGeneralError = 2450;
  static constexpr int kOutOfMemory = 2451;

  GException();
  explicit GException(int code);
  // The copy takes the context of the copying thread, not the source's.
  GException(const GException& other);
  GException& operator=(const GException& other);
  virtual ~GException();

  // The text of the code from the string tables; empty when no table has it.
  virtual const GString& GetMessage() const;
  virtual int GetCode() const { return mCode; }
  const GString& GetContext() const { return mContext; }
  // The context, ": " when there is one, then the message. Logs print exceptions through it.
  void GetDescription(GString& out) const;

 protected:
  // Fills mContext from the calling thread's error-context frames. An allocation failure while
  // capturing leaves the context empty at once: it neither purges caches nor signals "memory low".
  void CaptureContext();

  int mCode;
  GString mContext;
};

// The class thrown for most codes.
class GSimpleException : public GException {
 public:
  explicit GSimpleException(int code) : GException(code) {}
  GSimpleException(const GSimpleException& other) = default;
};

// Raised when memory is exhausted. It never captures context, so reporting a failed allocation
// does not allocate; it is also a std::bad_alloc for code that only knows the standard library.
class GMemoryException : public GException, public std::bad_alloc {
 public:
  GMemoryException() : GException(kOutOfMemory) {}
  GMemoryException(const GMemoryException& other) : GException(other), std::bad_alloc(other) {}
  const char* what() const noexcept override { return "bad allocation"; }
};
