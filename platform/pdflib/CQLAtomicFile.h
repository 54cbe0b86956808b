// Writes a file beside its target and renames it into place, so that a crash or a failed write
// never leaves a half-written output under the target's name.
#pragma once

#include <cstdio>
#include <string>

namespace cql {

class CQLAtomicFile {
 public:
  CQLAtomicFile() = default;
  CQLAtomicFile(const CQLAtomicFile&) = delete;
  CQLAtomicFile& operator=(const CQLAtomicFile&) = delete;
  ~CQLAtomicFile();  // removes the temporary file unless it was committed

  // Creates the temporary file in the target's folder; false with a description on failure.
  bool Open(const std::string& target, std::string& error);
  FILE* Stream() { return mStream; }
  // The temporary file's path, for reading back what was written before the commit.
  const std::string& TempPath() const { return mTemp; }
  // Flushes, syncs and renames the file over the target.
  bool Commit(std::string& error);

 private:
  std::string mTarget, mTemp;
  FILE* mStream = nullptr;
};

}  // namespace cql
