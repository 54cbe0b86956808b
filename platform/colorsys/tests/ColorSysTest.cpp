/*
 * Exercises the colour system's C interface from the outside, using profiles that Little CMS
 * builds in memory instead of files shipped with the tests. A built profile is serialised to
 * bytes, opened through OpenColorProfileA, and the handle then feeds the header, tag, transform or
 * PostScript calls. The colour directory, the CMM lookup and the selected module are state of the
 * process, so the tests that change them put the defaults back before they end. Calls with
 * variable-length results are asked for a size first and then called again with a buffer of that
 * size.
 */
#include <gtest/gtest.h>
#include <lcms2.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/colorsys/ColorSys.h"
#include "testing/TempFolder.h"

namespace {

// Takes ownership of the profile and closes it, so a caller can pass a freshly created one
// directly. The first save, with a null buffer, only reports the length that the second one fills.
std::vector<uint8_t> Saved(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

std::vector<uint8_t> SRGB() { return Saved(cmsCreate_sRGBProfile()); }
std::vector<uint8_t> Lab() { return Saved(cmsCreateLab4Profile(nullptr)); }

HPROFILE OpenMemory(const std::vector<uint8_t>& bytes) {
  PROFILE p{PROFILE_MEMBUFFER, bytes.data(), static_cast<uint32_t>(bytes.size())};
  return OpenColorProfileA(&p, PROFILE_READ, CS_FILE_SHARE_READ, CS_OPEN_EXISTING);
}

TEST(ColorSysProfileTest, OpeningRefusesWhatIsNoProfile) {
  const std::vector<uint8_t> good = SRGB();
  // One byte short of the 128-byte header.
  std::vector<uint8_t> shortData(good.begin(), good.begin() + 127);
  std::vector<uint8_t> noMagic = good;
  // Offset 36 is where the "acsp" signature starts, so changing one byte is enough to break it.
  noMagic[36] = 'x';
  std::vector<uint8_t> sizeBeyond = good;
  // The size field is big-endian and comes first, so this makes the header claim at least
  // 0x7F000000 bytes, far more than the data holds.
  sizeBeyond[0] = 0x7F;
  struct Case {
    const char* name;
    const std::vector<uint8_t>* bytes;
    bool opens;
  } cases[] = {{"profile", &good, true}, {"127 bytes", &shortData, false}, {"no acsp", &noMagic, false},
               {"size beyond the data", &sizeBeyond, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HPROFILE h = OpenMemory(*c.bytes);
    EXPECT_EQ(c.opens, h != nullptr);
    // Refused cases stop here; the checks below need an open handle.
    if (h == nullptr) {
      EXPECT_EQ(uint32_t(CS_ERROR_INVALID_PROFILE), ColorSysGetLastError());
      continue;
    }
    CSBool valid = false;
    EXPECT_TRUE(IsColorProfileValid(h, &valid));
    EXPECT_TRUE(valid);
    PROFILEHEADER header;
    ASSERT_TRUE(GetColorProfileHeader(h, &header));
    // Signatures carry their first character in the top byte: 52 47 42 20 is 'RGB ', and 6D 6E 74
    // 72 below is 'mntr'.
    EXPECT_EQ(0x52474220u, header.phDataColorSpace);
    EXPECT_EQ(0x6D6E7472u, header.phClass);
    EXPECT_EQ(good.size(), header.phSize);
    uint32_t size = 0;
    ASSERT_TRUE(GetColorProfileElement(h, 0x64657363u, 0, &size, nullptr, nullptr));  // 'desc'
    std::vector<uint8_t> tag(size);
    ASSERT_TRUE(GetColorProfileElement(h, 0x64657363u, 0, &size, tag.data(), nullptr));
    EXPECT_EQ(tag.size(), size);
    // An absent tag fails even when just its size is asked for.
    EXPECT_FALSE(GetColorProfileElement(h, 0x636C7274u, 0, &size, nullptr, nullptr));  // no 'clrt'
    EXPECT_TRUE(CloseColorProfile(h));
  }
}

TEST(ColorSysProfileTest, FilesAreReadOnlyWhenRegular) {
  TempFolder folder("qx-colorsys");
  const std::vector<uint8_t> bytes = SRGB();
  const std::string file = folder.File("p.icc"), fifo = folder.File("fifo.icc");
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  // The data size of a path counts its terminator, hence the + 1.
  PROFILE p{PROFILE_FILENAME, file.c_str(), static_cast<uint32_t>(file.size() + 1)};
  HPROFILE h = OpenColorProfileA(&p, PROFILE_READ, CS_FILE_SHARE_READ, CS_OPEN_EXISTING);
  ASSERT_NE(nullptr, h);
  CloseColorProfile(h);
  // A FIFO would block a plain open forever.
  PROFILE f{PROFILE_FILENAME, fifo.c_str(), static_cast<uint32_t>(fifo.size() + 1)};
  EXPECT_EQ(nullptr, OpenColorProfileA(&f, PROFILE_READ, CS_FILE_SHARE_READ, CS_OPEN_EXISTING));
  const std::string missing = folder.File("none.icc");
  PROFILE m{PROFILE_FILENAME, missing.c_str(), static_cast<uint32_t>(missing.size() + 1)};
  EXPECT_EQ(nullptr, OpenColorProfileA(&m, PROFILE_READ, CS_FILE_SHARE_READ, CS_OPEN_EXISTING));
  EXPECT_EQ(uint32_t(CS_ERROR_FILE_NOT_FOUND), ColorSysGetLastError());
}

// Reads the directory while checking the size protocol. Sizes are in bytes with the terminator:
// "/opt/icc" has 8 characters, so 18 bytes are reported, 9 units are allocated and the last resize
// drops the terminator to leave 8.
std::u16string Directory() {
  uint32_t size = 0;
  EXPECT_TRUE(GetColorDirectoryW(nullptr, nullptr, &size));
  std::u16string text(size / 2, u'\0');
  // Room for a single UTF-16 unit, too little for any path expected here; the failed call must
  // still report the full size.
  uint32_t small = 2;
  EXPECT_FALSE(GetColorDirectoryW(nullptr, &text[0], &small));
  EXPECT_EQ(size, small);
  EXPECT_TRUE(GetColorDirectoryW(nullptr, &text[0], &size));
  text.resize(size / 2 - 1);
  return text;
}

TEST(ColorSysDirectoryTest, TheDirectoryLiesBelowTheRootUnlessSet) {
  // C3 A9 is the UTF-8 form of U+00E9, so two bytes of the variable must become one UTF-16 unit.
  setenv("QX_ROOT", "/tmp/qx-root-\xC3\xA9", 1);
  EXPECT_EQ(u"/tmp/qx-root-\u00E9/usr/share/color/icc", Directory());
  unsetenv("QX_ROOT");
  EXPECT_EQ(u"/usr/share/color/icc", Directory());
  EXPECT_FALSE(ColorSysSetColorDirectory("relative"));
  EXPECT_TRUE(ColorSysSetColorDirectory("/opt/icc"));
  EXPECT_EQ(u"/opt/icc", Directory());
  EXPECT_TRUE(ColorSysSetColorDirectory(nullptr));
  EXPECT_EQ(u"/usr/share/color/icc", Directory());
}

CSBool OnlyAdobe(uint32_t type) { return type == 0x41444245u; }

TEST(ColorSysCMMTest, OnlyTheWindowsModuleOrARegisteredOneIsSelected) {
  ColorSysSetCMMLookup(nullptr);
  EXPECT_TRUE(SelectCMM(0x57696E20u));
  EXPECT_FALSE(SelectCMM(0x41444245u));
  // A refused module leaves the earlier selection in place.
  EXPECT_EQ(0x57696E20u, ColorSysGetSelectedCMM());
  ColorSysSetCMMLookup(OnlyAdobe);
  EXPECT_TRUE(SelectCMM(0x41444245u));
  EXPECT_FALSE(SelectCMM(0x4C696E6Fu));
  EXPECT_EQ(0x41444245u, ColorSysGetSelectedCMM());
  ColorSysSetCMMLookup(nullptr);
  // The selection outlives the test, so it is set back to 'Win ', which needs no lookup.
  SelectCMM(0x57696E20u);
}

TEST(ColorSysTransformTest, OneTransformServesColoursAndBitmapsOfAnyFormat) {
  const std::vector<uint8_t> rgbBytes = SRGB(), labBytes = Lab();
  HPROFILE profiles[2] = {OpenMemory(rgbBytes), OpenMemory(labBytes)};
  ASSERT_NE(nullptr, profiles[0]);
  ASSERT_NE(nullptr, profiles[1]);
  // One intent per profile; a single intent for the whole chain is also accepted.
  const uint32_t intents[2] = {CS_INTENT_RELATIVE_COLORIMETRIC, CS_INTENT_RELATIVE_COLORIMETRIC};
  HTRANSFORM t = CreateMultiProfileTransform(profiles, 2, intents, 2, BEST_MODE | ENABLE_GAMUT_CHECKING, 0);
  ASSERT_NE(nullptr, t);
  // The transform keeps what it needs of the profiles.
  CloseColorProfile(profiles[0]);
  CloseColorProfile(profiles[1]);

  // Zero initialisation makes the second colour black.
  COLOR in[2] = {}, out[2] = {};
  for (int i = 0; i < 3; ++i) in[0].words[i] = 65535;  // white
  ASSERT_TRUE(TranslateColors(t, in, 2, COLOR_RGB, out, COLOR_Lab));
  // L spans 0 to 100 over 0 to 65535, so 65535 / 655.35 gives 100. For a and b, the neutral 32896
  // / 257 - 128 gives 0.
  EXPECT_NEAR(100.0, out[0].words[0] / 655.35, 0.5);
  EXPECT_NEAR(0.0, out[0].words[1] / 257.0 - 128, 0.5);
  EXPECT_NEAR(0.0, out[1].words[0] / 655.35, 0.5);  // black

  const uint8_t pixels[6] = {255, 255, 255, 0, 0, 0};
  uint8_t lab[6] = {};
  // The same transform now serves 8-bit pixels; strides of 0 mean packed rows, 6 bytes here.
  ASSERT_TRUE(TranslateBitmapBits(t, pixels, BM_RGBTRIPLETS, 2, 1, 0, lab, BM_x555Lab, 0, nullptr, 0));
  EXPECT_NEAR(255, lab[2], 1);  // reversed: b a L
  EXPECT_NEAR(128, lab[1], 1);
  // Bytes 3 to 5 are the black pixel, with its L last.
  EXPECT_NEAR(0, lab[5], 1);
  EXPECT_FALSE(TranslateColors(t, in, 1, COLOR_Yxy, out, COLOR_Lab));
  EXPECT_FALSE(TranslateBitmapBits(t, pixels, 0x77, 2, 1, 0, lab, BM_x555Lab, 0, nullptr, 0));
  EXPECT_TRUE(DeleteColorTransform(t));
}

TEST(ColorSysTransformTest, AChainThatCannotBeJoinedFailsAtCreation) {
  const std::vector<uint8_t> rgbBytes = SRGB();
  HPROFILE h = OpenMemory(rgbBytes);
  // Intents run from 0 to 3, so 20 is out of range.
  const uint32_t badIntent = 20, intent = 0;
  HPROFILE two[2] = {h, h};
  EXPECT_EQ(nullptr, CreateMultiProfileTransform(two, 2, &badIntent, 1, 0, 0));
  EXPECT_EQ(nullptr, CreateMultiProfileTransform(two, 0, &intent, 1, 0, 0));
  // The same two handles with a valid intent do join, so the refusals above come from the
  // arguments and not from the profiles.
  HTRANSFORM t = CreateMultiProfileTransform(two, 2, &intent, 1, 0, 0);
  EXPECT_NE(nullptr, t);
  DeleteColorTransform(t);
  CloseColorProfile(h);
}

TEST(ColorSysPostScriptTest, ResourcesAreAskedBySizeThenWritten) {
  const std::vector<uint8_t> bytes = SRGB();
  HPROFILE h = OpenMemory(bytes);
  uint32_t size = 0;
  CSBool binary = false;
  ASSERT_TRUE(GetPS2ColorSpaceArray(h, 0, CSA_RGB, nullptr, &size, &binary));
  ASSERT_GT(size, 0u);
  std::vector<uint8_t> text(size);
  ASSERT_TRUE(GetPS2ColorSpaceArray(h, 0, CSA_RGB, text.data(), &size, &binary));
  // The search covers just the bytes reported as written by the second call.
  EXPECT_NE(std::string::npos, std::string(text.begin(), text.begin() + size).find("CIEBased"));
  // An RGB profile cannot supply a CMYK array, and this shows already at the size query.
  EXPECT_FALSE(GetPS2ColorSpaceArray(h, 0, CSA_CMYK, nullptr, &size, &binary));
  uint32_t crd = 0;
  EXPECT_TRUE(GetPS2ColorRenderingDictionary(h, 0, nullptr, &crd, &binary));
  EXPECT_GT(crd, 0u);
  CloseColorProfile(h);
}

}  // namespace
