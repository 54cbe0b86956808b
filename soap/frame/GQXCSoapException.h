#pragma once

#include "base/error/GException.h"

// Trouble with SOAP, raised by the SOAP server (and parked on its threads for the main thread).
// Its text, when it has one, is its message; otherwise the message is the string-table text of
// its code ("A general communication error (SOAP) has occurred").
class GQXCSoapException : public GException {
 public:
  static constexpr int kCode = 40720300;

  GQXCSoapException();
  explicit GQXCSoapException(const char* utf8Text);
  GQXCSoapException(const GQXCSoapException& other);
  GQXCSoapException& operator=(const GQXCSoapException& other);
  ~GQXCSoapException() override;

  const GString& GetMessage() const override;
  int GetCode() const override { return kCode; }
  const GString& GetText() const { return mText; }

 protected:
  GString mText;
};
