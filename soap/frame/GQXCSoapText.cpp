/*
 * Converts between the frame's string classes and UTF-8 std::string, with GString as the middle
 * step wherever the encoding changes.
 */
#include "soap/frame/GQXCSoapText.h"

#include <stdsoap2.h>

#include <sstream>

#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace GQXCSoapText {

std::string FromBuffer(const GBuffer& bytes) {
  // The length bounds the copy, so zero bytes inside the buffer are kept; an empty buffer's Data
  // is not touched.
  return std::string(bytes.Length() == 0 ? "" : bytes.Data(), static_cast<size_t>(bytes.Length()));
}

std::string FromString(const GString& text) { return FromBuffer(text.ToUTF8()); }

GString ToString(const std::string& utf8) { return GString::FromUTF8(utf8.c_str(), static_cast<int>(utf8.size())); }

std::string FromName(const GBuffer& ascii) { return FromString(GString(ascii, GEncoding::GetASCII())); }

GBuffer ToName(const std::string& utf8) {
  GBuffer ascii;
  // Goes the way of FromName backwards: UTF-8 to GString, then GString to ASCII bytes.
  ToString(utf8).ConvertTo(ascii, GEncoding::GetASCII());
  return ascii;
}

GString FaultText(soap* context) {
  std::ostringstream fault;
  soap_stream_fault(context, fault);
  return ToString(fault.str());
}

}  // namespace GQXCSoapText
