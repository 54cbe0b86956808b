/*
 * Helpers for the process tests: a scoped change of an environment variable, text conversion, the
 * path of the running binary and a file writer that sets the mode.
 */
#include "base/process/tests/ProcessTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "base/string/GBuffer.h"
#include "base/string/GString.h"

ScopedEnvironment::ScopedEnvironment(const char* name, const std::string& value) : mName(name) {
  const char* old = std::getenv(name);
  mHadValue = old != nullptr;
  // The value is copied before setenv, which may invalidate the pointer from getenv. mHadValue
  // tells an empty variable from an unset one.
  if (mHadValue) mOldValue = old;
  setenv(name, value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment() {
  if (mHadValue) {
    setenv(mName.c_str(), mOldValue.c_str(), 1);
  } else {
    unsetenv(mName.c_str());
  }
}

std::string Utf8(const GString& text) {
  GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

std::string SelfPath() {
  char self[4096] = {};
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  return n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
}

void WriteFile(const std::string& path, const std::string& text, int mode) {
  // The temporary stream closes at the end of this statement, so the text is written before chmod
  // can take the write permission away.
  std::ofstream(path) << text;
  chmod(path.c_str(), static_cast<mode_t>(mode));
}
