#pragma once

#include <string>

struct soap;
class GBuffer;
class GString;

// Texts between the frame's strings and the std::string of the generated bindings: service names
// and instance ids travel as their bytes, other texts as UTF-8.
namespace GQXCSoapText {
std::string FromBuffer(const GBuffer& bytes);
std::string FromString(const GString& text);
GString ToString(const std::string& utf8);
// Service names, instance ids and processor ids: 8-bit ASCII in the process, UTF-8 on the wire.
std::string FromName(const GBuffer& ascii);
GBuffer ToName(const std::string& utf8);
// gSOAP's description of the context's fault.
GString FaultText(soap* context);
}  // namespace GQXCSoapText
