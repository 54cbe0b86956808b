/*
 * Creates a uniquely named folder, hands out paths below it and deletes the tree in the
 * destructor, with static helpers that read and write raw bytes for exact comparison.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/path/GPathName.h"

// A fresh folder under $TMPDIR (or /tmp) for one test, removed with everything in it.
class PrefsTestFolder {
 public:
  PrefsTestFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qx-prefs-XXXXXX";
    char* made = mkdtemp(&pattern[0]);
    mPath = made != nullptr ? made : "";
  }
  ~PrefsTestFolder() {
    // With an error code remove_all reports failures instead of throwing them out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  const std::string& Path() const { return mPath; }
  std::string File(const std::string& name) const { return mPath + "/" + name; }
  GPathName PathName(const std::string& name) const { return GPathName(File(name).c_str()); }

  static std::string Read(const std::string& file) {
    // Binary mode keeps CR LF and zero bytes as they are.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static void Write(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
  }

 private:
  std::string mPath;
};

// "A" becomes the bytes 41 00; characters beyond ASCII would come out wrong.
inline std::string Utf16LE(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}
