#pragma once

#include <exception>
#include <string>

// The failure of an ICC engine, with the engine's message text. Where a conversion is built or
// run it becomes a GCSimpleException with a code.
class BCMException : public std::exception {
 public:
  explicit BCMException(const char* text) : mText(text) {}
  const char* GetText() const { return mText.c_str(); }
  const char* what() const noexcept override { return mText.c_str(); }

 private:
  std::string mText;
};
