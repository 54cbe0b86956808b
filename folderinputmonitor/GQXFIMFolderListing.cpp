/*
 * Turns the raw bytes of a name into printable ASCII, byte by byte.
 */
#include "folderinputmonitor/GQXFIMFolderListing.h"

#include <cstdio>
#include <string>

GString GQXFIMFolderListing::Escape(const GBuffer& bytes) {
  std::string text;
  for (int i = 0; i < bytes.Length(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes.Data()[i]);
    // The backslash is escaped as well, as \x5C, so a name that really contains the text \x41
    // cannot be mistaken for an escaped byte.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  return GString(text.c_str());
}
