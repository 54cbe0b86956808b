/*
 * Gives a test a temporary folder that lives as long as the object, and a way to read a file's
 * bytes back unchanged.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder per test, removed with everything in it at the end.
class DebugTestFolder {
 public:
  DebugTestFolder() {
    // mkdtemp writes the final name over the six X in place, so it needs a writable string. If it
    // fails, mPath is empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "qxdebugXXXXXX").string();
    mPath = mkdtemp(&pattern[0]) != nullptr ? pattern : std::string();
  }
  ~DebugTestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  DebugTestFolder(const DebugTestFolder&) = delete;
  DebugTestFolder& operator=(const DebugTestFolder&) = delete;

  const std::string& Path() const { return mPath; }
  std::string File(const std::string& relative) const { return mPath + "/" + relative; }

 private:
  std::string mPath;
};

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
