#include "base/error/GException.h"

namespace {
// Raised by the allocation-failure handler while a context is captured, so that running out of
// memory there gives up the context at once instead of purging the allocator's caches.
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

const GString& GException::GetMessage() const {
  // Messages come from the localisation tables, which are not built yet.
  static const GString empty;
  return empty;
}

void GException::GetDescription(GString& out) const {
  out = mContext;
  if (!mContext.IsEmpty()) out += GString(": ");
  out += GetMessage();
}

void GException::CaptureContext() {
  std::new_handler kept = std::set_new_handler(&ThrowPrivateException);
  try {
    mContext.Clear();
  } catch (...) {
    mContext.Clear();
  }
  std::set_new_handler(kept);
}
