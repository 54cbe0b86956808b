#pragma once

#include <string>

#include "testing/TempFolder.h"

class GString;

// Sets an environment variable for its lifetime and restores the old value.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string mName;
  bool mHadValue;
  std::string mOldValue;
};

std::string Utf8(const GString& text);
std::string SelfPath();
void WriteFile(const std::string& path, const std::string& text, int mode);
