#pragma once

#include "base/error/GException.h"

// An exception whose message is its own text rather than the table text of its code.
class GCustomException : public GException {
 public:
  GCustomException(int code, const GString& text);
  GCustomException(const GCustomException& other);
  GCustomException& operator=(const GCustomException& other);
  ~GCustomException() override;

  const GString& GetMessage() const override { return *mText; }

 private:
  GString* mText;
};
