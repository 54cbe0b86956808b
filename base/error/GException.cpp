#include "base/error/GException.h"

#include "base/error/GErrorContext.h"
#include "base/locale/GLocalization.h"
#include "base/memory/GAllocator.h"

namespace {
// Raised by the allocator when an allocation fails while this thread captures a context, so that
// running out of memory there gives up the context at once instead of purging the allocator's
// caches.
class PrivateException {};
void ThrowPrivateException() { throw PrivateException(); }
}  // namespace

GException::GException() : mCode(kGeneralError) { CaptureContext(); }

GException::GException(int code) : mCode(code) {
  if (code != kOutOfMemory) CaptureContext();
}

GException::GException(const GException& other) : mCode(other.mCode) {
  if (mCode != kOutOfMemory) CaptureContext();
}

GException& GException::operator=(const GException& other) {
  if (this != &other) {
    mCode = other.mCode;
    mContext.Clear();
    if (mCode != kOutOfMemory) CaptureContext();
  }
  return *this;
}

GException::~GException() = default;

const GString& GException::GetMessage() const { return GGetString(mCode); }

void GException::GetDescription(GString& out) const {
  out = mContext;
  if (!mContext.IsEmpty()) out += GString(": ");
  out += GetMessage();
}

void GException::CaptureContext() {
  // Only this thread fails fast: the process-wide new-handler stays in force for the others.
  GAllocator::FailFastHandler kept = GAllocator::SetThreadFailFastHandler(&ThrowPrivateException);
  try {
    GErrorContext::GetText(mContext);
  } catch (...) {
    mContext.Clear();
  }
  GAllocator::SetThreadFailFastHandler(kept);
}
