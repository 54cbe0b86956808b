#pragma once

struct soap;

// The most bytes a string element may hold on the wire, by the element's name: what the
// operations can use of it (a path at most PATH_MAX, an id or a name what the server keeps).
// The generated readers pass it to gSOAP, which stops reading a longer string at once, so a
// caller cannot make a process hold a long text that it would refuse afterwards anyway. Every
// other string gets the context's general limit (soap->maxlength).
namespace GQXCSoapFieldBounds {
constexpr int kPathBytes = 4096;
constexpr int kIdentifierBytes = 255;
// The locator keeps instance ids of at most this many bytes; a longer one names no process.
constexpr int kInstanceIDBytes = 64;
constexpr int kDisplayNameBytes = 1024;

// The bound for the element, or -1 for the context's general limit.
int MaxBytes(const char* tag);
}  // namespace GQXCSoapFieldBounds

// Used by the generated string readers: the bound of the element, and on SOAP_LENGTH a sender
// fault that names the element and its bound instead of gSOAP's general text.
int GQXCSoapStringBound(soap* context, const char* tag);
void GQXCSoapStringTooLong(soap* context, const char* tag);
