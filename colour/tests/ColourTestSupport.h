#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "testing/TempFolder.h"

// Profiles for the colour engine's tests, made with Little CMS or byte by byte, and a root folder
// of the test program's own: the system colour directory lies below it, the ICC resource folder
// is the build's generated one, and temporary profile copies go to a folder of their own.
namespace colourtest {

using Bytes = std::vector<uint8_t>;

// sRGB as a version 2.1 display profile with the description given.
Bytes RGBProfile(const char* description);
// An RGB to RGB device link.
Bytes RGBDeviceLink();
// A profile written byte by byte: header with the data colour space and class, then the tags in
// the order given (signature, tag data).
Bytes RawProfile(const char* space, const char* deviceClass, const std::vector<std::pair<std::string, Bytes>>& tags);
// A 'desc' tag of the text description type, and one of the multi-localised type.
Bytes TextDescription(const std::string& text);
Bytes LocalizedDescription(const std::u16string& text, uint32_t records);

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);
// Entries of a folder whose names begin with the prefix.
std::vector<std::string> Entries(const std::string& folder, const std::string& prefix);

class ColourEnvironment : public testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

  static const std::string& Root();
  static std::string SystemColorFolder();
  static const std::string& TempFolderPath();
  // Empties the system colour directory.
  static void ClearSystemColorFolder();
};

}  // namespace colourtest
