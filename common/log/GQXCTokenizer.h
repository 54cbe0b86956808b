#pragma once

#include <cstdint>

class GBuffer;
class GOutputStream;
class GPushbackInputStream;
class GString;

// The tokens of the stored text form of messages (back-up files): integers and length-prefixed
// UTF-8 texts separated by white space (tab, line feed, carriage return, blank). Every reader
// returns the number of bytes it took, and gives them back to the source when it fails (0).
class GQXCTokenizer {
 public:
  // A text read back may not be longer than this: the files come from a shared folder.
  static constexpr int kMaxTextBytes = 1048576;

  static int SkipWhiteSpace(GPushbackInputStream& source);
  // An optional sign and decimal digits that fit 32 bits, followed by a white-space byte, which
  // stays unread.
  static int ReadInteger(GPushbackInputStream& source, int32_t& value);
  // An integer and all white space after it.
  static int ReadIntegerToken(GPushbackInputStream& source, int32_t& value);
  // 1 when the next byte is the character (taken), else 0.
  static int ExpectCharacter(GPushbackInputStream& source, char c);
  // Byte length, exactly one blank, that many UTF-8 bytes, then any white space.
  static int ReadTextToken(GPushbackInputStream& source, GString& text);
  // Byte length, a blank and the UTF-8 bytes (no white space after them).
  static void WriteTextToken(const GString& text, GOutputStream& target);
  static void AppendTextToken(const GString& text, GBuffer& target);

  static bool IsWhiteSpace(int byte) { return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r'; }
  // The next byte, or -1 at the end.
  static int ReadByte(GPushbackInputStream& source);
};
