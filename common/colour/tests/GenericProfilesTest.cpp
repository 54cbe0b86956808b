/*
 * Checks the built profile files in two ways. The first test reads each file with the product's
 * own header reader and with Little CMS, and compares colour space, version, device class and
 * description. The second sends colours through pairs of profiles and compares them with values
 * worked out from the device formulas. Both find the files through ProfilePath, in the folder that
 * the build passes as QX_ICC_DIR.
 */
#include <gtest/gtest.h>
#include <lcms2.h>

#include <string>

#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/colour/GCDefaultProfileNames.h"
#include "common/colour/GCICCProfileHeader.h"

// The generic profiles as the build generates them into the resource folder's "ICC".
namespace {

std::string ProfilePath(const char* name) { return std::string(QX_ICC_DIR) + "/" + name; }

// Owns one open Little CMS profile and closes it when it goes out of scope. Copying is off because
// two copies would close the same handle twice. The handle is null when the file could not be
// opened, so callers test Get() first.
class Profile {
 public:
  explicit Profile(const char* name) : mHandle(cmsOpenProfileFromFile(ProfilePath(name).c_str(), "r")) {}
  ~Profile() {
    if (mHandle) cmsCloseProfile(mHandle);
  }
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
  cmsHPROFILE Get() const { return mHandle; }

 private:
  cmsHPROFILE mHandle;
};

// Converts one colour between two of the generated profiles, in floating point.
void Convert(const char* from, cmsUInt32Number fromFormat, const char* to, cmsUInt32Number toFormat,
             const double* in, double* out) {
  Profile source(from), target(to);
  // A failed ASSERT leaves Convert but not the test that called it, which goes on with whatever
  // out held before.
  ASSERT_NE(nullptr, source.Get());
  ASSERT_NE(nullptr, target.Get());
  cmsHTRANSFORM transform =
      cmsCreateTransform(source.Get(), fromFormat, target.Get(), toFormat, INTENT_RELATIVE_COLORIMETRIC, 0);
  ASSERT_NE(nullptr, transform);
  cmsDoTransform(transform, in, out, 1);
  cmsDeleteTransform(transform);
}

TEST(GenericProfilesTest, EachIsAVersion2ProfileOfItsSpaceDescribedByItsName) {
  struct Case {
    const char* name;
    int32_t space;
    cmsProfileClassSignature deviceClass;
  } cases[] = {
      {DefaultGrayProfileName(), GCICCProfileHeader::kGray, cmsSigDisplayClass},
      {DefaultRGBProfileName(), GCICCProfileHeader::kRGB, cmsSigDisplayClass},
      {DefaultCMYKProfileName(), GCICCProfileHeader::kCMYK, cmsSigOutputClass},
      {DefaultLabProfileName(), GCICCProfileHeader::kLab, cmsSigAbstractClass},
      {DefaultXYZProfileName(), GCICCProfileHeader::kXYZ, cmsSigAbstractClass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GCICCProfileHeader header(GPathName(GString(ProfilePath(c.name).c_str())));
    EXPECT_TRUE(header.IsValid());
    EXPECT_EQ(c.space, header.GetColorSpace());

    Profile profile(c.name);
    ASSERT_NE(nullptr, profile.Get());
    // The encoded version has the major number in the top byte and the minor number in the next
    // four bits, so 0x02100000 is 2.1.
    EXPECT_EQ(0x02100000u, cmsGetEncodedICCversion(profile.Get()));
    EXPECT_EQ(c.deviceClass, cmsGetDeviceClass(profile.Get()));
    char description[256] = {};
    cmsGetProfileInfoASCII(profile.Get(), cmsInfoDescription, "en", "US", description, sizeof description);
    // The description is the file name without its extension: "Generic Corvane Gray.icm" must hold
    // "Generic Corvane Gray".
    const std::string file = c.name;
    EXPECT_EQ(file.substr(0, file.rfind('.')), description);
  }
}

TEST(GenericProfilesTest, TransformsBetweenThemFollowTheDeviceFormulas) {
  // A D50 grey of 18 % luminance is a neutral mid grey.
  const double xyz[3] = {0.1736, 0.18, 0.1485};
  // L is 116 times the cube root of 0.18, less 16, which is about 49.5. X and Z are the D50 white
  // scaled by the same 0.18, so a and b come out near zero.
  double lab[3] = {};
  Convert(DefaultXYZProfileName(), TYPE_XYZ_DBL, DefaultLabProfileName(), TYPE_Lab_DBL, xyz, lab);
  EXPECT_NEAR(49.5, lab[0], 1.0);
  EXPECT_NEAR(0.0, lab[1], 1.0);
  EXPECT_NEAR(0.0, lab[2], 1.0);

  // The expected inks follow k = min(c, m, y). For the grey 0.2, c, m and y are each 0.8, so k
  // takes all of it and 0, 0, 0, 80 is left. For red, c is 0, so k is 0 and m and y stay at 100.
  struct Case {
    double rgb[3];
    double cmyk[4];  // in percent, as Little CMS gives CMYK in floating point
  } cases[] = {
      {{1, 0, 0}, {0, 100, 100, 0}},
      {{0.2, 0.2, 0.2}, {0, 0, 0, 80}},
      {{1, 1, 1}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    double cmyk[4] = {};
    Convert(DefaultRGBProfileName(), TYPE_RGB_DBL, DefaultCMYKProfileName(), TYPE_CMYK_DBL, c.rgb, cmyk);
    // The CMYK profile interpolates in a sampled table, so the inks are compared within 3
    // percentage points and not exactly.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.cmyk[i], cmyk[i], 3.0) << c.rgb[0] << "," << c.rgb[1] << " #" << i;
  }

  // No ink at all leaves the white of the paper, so L must lie close to 100.
  const double paper[4] = {0, 0, 0, 0};
  Convert(DefaultCMYKProfileName(), TYPE_CMYK_DBL, DefaultLabProfileName(), TYPE_Lab_DBL, paper, lab);
  EXPECT_GT(lab[0], 95.0);
}

}  // namespace
