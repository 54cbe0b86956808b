#pragma once

#include <string>

// A host name, IPv4 address or IPv6 address (bare or in brackets) and nothing else: no user
// part, path, blank or control character can ride along into a URL.
bool NetKitIsValidHost(const std::string& host);
// The host as a URL writes it: IPv6 addresses in brackets.
std::string NetKitUrlHost(const std::string& host);
// True when the text holds CR, LF or NUL, which would end a protocol command early.
bool NetKitHasLineBreak(const std::string& text);
