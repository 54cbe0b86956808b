/*
 * Checks host names and text before they go into URLs and protocol commands, and brackets IPv6
 * addresses for URLs.
 */
#include "platform/netkit/NetKitAddress.h"

bool NetKitIsValidHost(const std::string& host) {
  std::string bare = host;
  if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']') {
    bare = bare.substr(1, bare.size() - 2);
  }
  if (bare.empty() || bare.size() > 253) {
    return false;
  }
  for (char c : bare) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_' || c == ':';
    if (!ok) {
      return false;
    }
  }
  return true;
}

std::string NetKitUrlHost(const std::string& host) {
  if (host.find(':') != std::string::npos && host.front() != '[') {
    return "[" + host + "]";
  }
  return host;
}

bool NetKitHasLineBreak(const std::string& text) {
  // The length 3 is given because a set built from the literal alone would stop before the NUL and
  // miss it.
  return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}
