/*
 * Turns text into raw bytes with indentation, which waits for the first byte of a line; so an
 * empty line gets no tabs and a level change before that byte still counts.
 */
#include "sysframework/xml/XmlOutStream.h"

namespace Xml {
OutStream& OutStream::put(char byte) {
  if (byte == '\n') {
    mAtLineStart = true;
  } else if (mAtLineStart) {
    mAtLineStart = false;
    for (int32_t i = 0; i < mLevel; ++i) putRaw('\t');
  }
  putRaw(byte);
  return *this;
}

OutStream& OutStream::put(const std::string& text) {
  for (char byte : text) put(byte);
  return *this;
}

OutStream& OutStream::putRawText(const std::string& text) {
  for (char byte : text) putRaw(byte);
  return *this;
}

bool StringOutStream::skipTo(int32_t position) {
  if (position < 0 || static_cast<size_t>(position) > mText.size()) return false;
  // Moving back drops the text behind the position.
  mText.resize(static_cast<size_t>(position));
  return true;
}
}  // namespace Xml
