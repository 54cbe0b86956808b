/*
 * Carries an optional text beside the one fixed code, and lets the text take the place of the base
 * class's message.
 */
#include "soap/frame/GQXCSoapException.h"

GQXCSoapException::GQXCSoapException() : GException(kCode) {}

GQXCSoapException::GQXCSoapException(const char* utf8Text) : GException(kCode), mText(GString::FromUTF8(utf8Text)) {}

GQXCSoapException::GQXCSoapException(const GQXCSoapException& other) : GException(other), mText(other.mText) {}

GQXCSoapException& GQXCSoapException::operator=(const GQXCSoapException& other) {
  if (this != &other) {
    GException::operator=(other);
    mText = other.mText;
  }
  return *this;
}

GQXCSoapException::~GQXCSoapException() = default;

// An empty text counts as none, so an exception built from "" reports the base's message too.
const GString& GQXCSoapException::GetMessage() const { return mText.IsEmpty() ? GException::GetMessage() : mText; }
