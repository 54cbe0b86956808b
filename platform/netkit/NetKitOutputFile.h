#pragma once

#include <cstddef>
#include <string>

// A received file is written beside its target under a unique temporary name and renamed over
// the target only when the transfer succeeded: a failed or aborted transfer leaves neither a
// half file nor a damaged older one, and a link planted at the target is replaced, never followed.
class NetKitOutputFile {
 public:
  NetKitOutputFile() = default;
  NetKitOutputFile(const NetKitOutputFile&) = delete;
  NetKitOutputFile& operator=(const NetKitOutputFile&) = delete;
  ~NetKitOutputFile();

  bool Open(const std::string& target);
  bool IsOpen() const { return mFd >= 0; }
  bool Write(const char* data, size_t size);
  // Renames the temporary file over the target; false when that fails (the temporary is removed).
  bool Commit();
  // Removes the temporary file.
  void Discard();

 private:
  std::string mTarget;
  std::string mTemp;
  int mFd = -1;
};
