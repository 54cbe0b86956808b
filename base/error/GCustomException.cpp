/*
 * Keeps the message text in a heap string that each exception object owns alone, so copies outlive
 * their source.
 */
#include "base/error/GCustomException.h"

GCustomException::GCustomException(int code, const GString& text) : GException(code), mText(new GString(text)) {}

GCustomException::GCustomException(const GCustomException& other) : GException(other), mText(new GString(*other.mText)) {}

GCustomException& GCustomException::operator=(const GCustomException& other) {
  if (this != &other) {
    // Copied first, so a failed allocation leaves the target unchanged.
    GString* text = new GString(*other.mText);
    GException::operator=(other);
    delete mText;
    mText = text;
  }
  return *this;
}

GCustomException::~GCustomException() { delete mText; }
