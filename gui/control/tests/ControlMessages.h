#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Message sequences written as their four characters: Codes({"pvlu", "pval"}).
inline std::vector<uint32_t> Codes(std::initializer_list<const char*> names) {
  std::vector<uint32_t> codes;
  for (const char* name : names) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) code = (code << 8) | static_cast<uint8_t>(name[i]);
    codes.push_back(code);
  }
  return codes;
}
