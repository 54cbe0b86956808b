#pragma once

#include <string>

// Files and texts for tests that talk to the loopback servers.

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return mPath; }
  std::string File(const std::string& name) const { return mPath + "/" + name; }

 private:
  std::string mPath;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// Deterministic bytes that include CR, LF, NUL and '.' so that any text conversion shows.
std::string BinaryBytes(size_t count);
// Skips every character outside the base64 alphabet, padding included.
std::string Base64Decode(const std::string& text);
std::string Base64Encode(const std::string& bytes);
