#pragma once

#include <string>

#include "base/string/GBuffer.h"

// Buffers as std::string, for comparing bytes with literals in tests.
inline std::string Bytes(const GBuffer& b) { return std::string(b.Data() ? b.Data() : "", b.Length()); }
inline GBuffer ToBuffer(const std::string& s) { return GBuffer(s.data(), static_cast<int>(s.size())); }

// Deterministic bytes that compress only partly, so that deflate output spans several blocks.
inline std::string MixedBytes(int n) {
  std::string s(n, '\0');
  unsigned x = 12345;
  for (int i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = (i / 64) % 2 ? static_cast<char>(x >> 24) : static_cast<char>('a' + i % 7);
  }
  return s;
}
