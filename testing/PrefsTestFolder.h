#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "base/path/GPathName.h"
#include "testing/TempFolder.h"

// A fresh folder for one test, with the preference tests' ways to name and read its files.
class PrefsTestFolder : public TempFolder {
 public:
  PrefsTestFolder() : TempFolder("qx-prefs") {}
  GPathName PathName(const std::string& name) const { return GPathName(File(name).c_str()); }

  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static void Write(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
  }
};

inline std::string Utf16LE(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}
