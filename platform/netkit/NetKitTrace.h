#pragma once

#include <string>
#include <vector>

#include "platform/netkit/NetKit.h"

// The process-wide trace sink of the kit. Lines are cheap to skip: callers test Enabled() before
// they build one.
class NetKitTrace {
 public:
  static void Install(NetKitTraceCallback callback, void* context);
  static bool Enabled();
  static void Write(const std::string& line);
  // Replaces every occurrence of each non-empty secret by "****", so that a password that
  // reaches a line by any route (an echo, an error text) is never handed out.
  static void Scrub(std::string& line, const std::vector<std::string>& secrets);
};
