/*
 * Builds the profile bytes for the tests and points the program's folders at temporary ones. Some
 * profiles come from Little CMS; others are put together field by field, so that a test can also
 * have tags and headers the library would not write. The environment is registered during static
 * initialisation, creates its folders before the first test and removes them after the last. The
 * path functions read those folders and may be called only in between.
 */
#include "colour/tests/ColourTestSupport.h"

#include <dirent.h>
#include <lcms2.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "base/file/GSpecialFolders.h"
#include "base/locale/GBaseStringTables.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"

namespace colourtest {

namespace {

// With a null buffer the first call just sets the size; the second one fills the bytes. The handle
// is closed here, so callers must not use it afterwards.
Bytes Save(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  Bytes bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// ICC numbers are big endian. The buffer grows when needed: writing at 128 into 128 bytes makes it
// 132 long.
void Put32(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  b[at] = uint8_t(v >> 24);
  b[at + 1] = uint8_t(v >> 16);
  b[at + 2] = uint8_t(v >> 8);
  b[at + 3] = uint8_t(v);
}

// Needs at least four characters. The step through uint8_t keeps a byte above 127 from being
// sign-extended over the others.
uint32_t Sig(const std::string& s) {
  return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
         uint32_t(uint8_t(s[3]));
}

std::unique_ptr<TempFolder> gRoot;
std::unique_ptr<TempFolder> gTemp;

}  // namespace

Bytes RGBProfile(const char* description) {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  cmsSetProfileVersion(profile, 2.1);
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(text, "en", "US", description);
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
  cmsMLUfree(text);
  return Save(profile);
}

Bytes RGBDeviceLink() {
  cmsHPROFILE a = cmsCreate_sRGBProfile(), b = cmsCreate_sRGBProfile();
  cmsHTRANSFORM t = cmsCreateTransform(a, TYPE_RGB_16, b, TYPE_RGB_16, INTENT_PERCEPTUAL, 0);
  cmsHPROFILE link = cmsTransform2DeviceLink(t, 2.1, 0);
  // The link is a profile of its own, so the transform and both sources can be released before it
  // is saved.
  cmsDeleteTransform(t);
  cmsCloseProfile(a);
  cmsCloseProfile(b);
  return Save(link);
}

Bytes RawProfile(const char* space, const char* deviceClass, const std::vector<std::pair<std::string, Bytes>>& tags) {
  Bytes b(128, 0);
  Put32(b, 8, 0x02100000);
  Put32(b, 12, Sig(deviceClass));
  Put32(b, 16, Sig(space));
  Put32(b, 20, Sig("XYZ "));
  Put32(b, 36, Sig("acsp"));
  Put32(b, 128, static_cast<uint32_t>(tags.size()));
  // The tag data starts behind the header, the count and the 12-byte entries, at 156 for two tags.
  size_t data = 132 + 12 * tags.size();
  b.resize(data);
  for (size_t i = 0; i < tags.size(); ++i) {
    Put32(b, 132 + 12 * i, Sig(tags[i].first));
    // The offset is the current end of the buffer, so it must be taken before the data is
    // appended. The size leaves out the padding that brings the next tag to a multiple of four.
    Put32(b, 136 + 12 * i, static_cast<uint32_t>(b.size()));
    Put32(b, 140 + 12 * i, static_cast<uint32_t>(tags[i].second.size()));
    b.insert(b.end(), tags[i].second.begin(), tags[i].second.end());
    while (b.size() % 4 != 0) b.push_back(0);
  }
  // The total is known only now, after the last padding.
  Put32(b, 0, static_cast<uint32_t>(b.size()));
  return b;
}

Bytes TextDescription(const std::string& text) {
  Bytes b;
  Put32(b, 0, Sig("desc"));
  Put32(b, 4, 0);
  // The count includes the closing zero: Plain counts as 6.
  Put32(b, 8, static_cast<uint32_t>(text.size() + 1));
  b.insert(b.end(), text.begin(), text.end());
  b.push_back(0);
  return b;
}

Bytes LocalizedDescription(const std::u16string& text, uint32_t records) {
  Bytes b;
  Put32(b, 0, Sig("mluc"));
  Put32(b, 4, 0);
  Put32(b, 8, records);
  Put32(b, 12, 12);
  Put32(b, 16, Sig("enUS"));
  Put32(b, 20, static_cast<uint32_t>(text.size() * 2));
  // The text starts 28 bytes into the tag, after 16 bytes of head and one 12-byte record. That
  // record is written even when records is 0, so the text is present but must not be found.
  Put32(b, 24, 28);
  for (char16_t u : text) {
    b.push_back(uint8_t(u >> 8));
    b.push_back(uint8_t(u));
  }
  return b;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Entries(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

void ColourEnvironment::SetUp() {
  // Both folders must exist before anything below asks for their paths.
  gRoot.reset(new TempFolder("qx-colour-root"));
  gTemp.reset(new TempFolder("qx-colour-temp"));
  setenv("QX_ROOT", gRoot->Path().c_str(), 1);
  std::filesystem::create_directories(SystemColorFolder());
  GSetSpecialFolderPath(23, GPathName(QX_ICC_DIR));
  GSetSpecialFolderPath(-2, GPathName(gTemp->Path().c_str()));
  GLocalization::Init();
  GRegisterBaseStringTables();
}

void ColourEnvironment::TearDown() {
  GLocalization::Shutdown();
  gTemp.reset();
  gRoot.reset();
}

const std::string& ColourEnvironment::Root() { return gRoot->Path(); }
std::string ColourEnvironment::SystemColorFolder() { return gRoot->Path() + "/usr/share/color/icc"; }
const std::string& ColourEnvironment::TempFolderPath() { return gTemp->Path(); }

void ColourEnvironment::ClearSystemColorFolder() {
  std::filesystem::remove_all(SystemColorFolder());
  std::filesystem::create_directories(SystemColorFolder());
}

namespace {
// Google Test takes ownership of the environment, so it is not deleted here.
testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new ColourEnvironment);
}

}  // namespace colourtest
