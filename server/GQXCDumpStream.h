#pragma once

#include "base/string/GString.h"

// The text of a dump while it is put together; line ends are "\n" until the file is written.
// Flags print as 1 or 0.
class GQXCDumpStream {
 public:
  GQXCDumpStream& operator<<(const GString& text) {
    mText += text;
    return *this;
  }
  GQXCDumpStream& operator<<(const char* ascii) {
    mText += GString(ascii);
    return *this;
  }
  GQXCDumpStream& operator<<(int value) {
    mText += GString(value);
    return *this;
  }
  GQXCDumpStream& operator<<(long long value) {
    mText += GString(value);
    return *this;
  }
  GQXCDumpStream& operator<<(bool flag) {
    mText += GString(flag ? "1" : "0");
    return *this;
  }

  const GString& GetText() const { return mText; }

 private:
  GString mText;
};
