/*
 * Turns an error code and an optional location into a message text, built on first request and
 * cached; both strings are heap objects that each exception owns alone.
 */
#include "common/message/GQXCException.h"

#include "base/locale/GLocalization.h"

GQXCException::GQXCException(int code) : GException(code), mLocation(nullptr), mMessage(nullptr) {}

GQXCException::GQXCException(int code, const GString& location)
    : GException(code), mLocation(new GString(location)), mMessage(nullptr) {}

GQXCException::GQXCException(const GQXCException& other)
    : GException(other),
      mLocation(other.mLocation != nullptr ? new GString(*other.mLocation) : nullptr),
      mMessage(nullptr) {}

GQXCException& GQXCException::operator=(const GQXCException& other) {
  if (this == &other) return *this;
  // Allocated before anything is released, so a failed allocation leaves this object unchanged.
  GString* location = other.mLocation != nullptr ? new GString(*other.mLocation) : nullptr;
  GException::operator=(other);
  delete mLocation;
  mLocation = location;
  // The cached text belongs to the old code and location. References from earlier GetMessage calls
  // end here.
  delete mMessage;
  mMessage = nullptr;
  return *this;
}

GQXCException::~GQXCException() {
  delete mLocation;
  delete mMessage;
}

const GString& GQXCException::GetMessage() const {
  if (mMessage == nullptr) {
    GString* text = new GString(GGetString(mCode));
    if (mLocation != nullptr) text->Format(*mLocation);
    mMessage = text;
  }
  return *mMessage;
}
