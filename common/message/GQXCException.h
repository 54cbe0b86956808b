#pragma once

#include "base/error/GException.h"

// The common layer's exception: a GException that also names where it was raised. Its message is
// the text of the code with the location as its argument, built the first time it is asked for.
class GQXCException : public GException {
 public:
  explicit GQXCException(int code);
  GQXCException(int code, const GString& location);
  // The copy keeps the location but builds its own message.
  GQXCException(const GQXCException& other);
  GQXCException& operator=(const GQXCException& other);
  ~GQXCException() override;

  const GString& GetMessage() const override;
  // Null when the exception was made without a location.
  const GString* GetLocation() const { return mLocation; }

 private:
  GString* mLocation;
  mutable GString* mMessage;
};
