// Writes the product's generic ICC profiles into a folder at build time:
//
//   qx-gen-generic-profiles <output folder>
//
// gray, RGB, CMYK and Lab profiles under the names the preferences look for, and the XYZ profile
// the colour engine holds. All are ICC version 2.1, so that every colour system reads them, with
// D50 as the white of the connection space. The CMYK profile is a printer profile whose tables are
// sampled from the device formulas between CMYK and RGB, over the generic RGB space, so that a
// job converted through it agrees with the engine's own device conversions.
//
// The output is the same on every build: the creation date and the profile id are set here, not
// taken from the clock.
#include <lcms2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/colour/GCDefaultProfileNames.h"

namespace {

// A fixed creation date (2024-01-01 00:00:00), written big-endian as the header wants it.
void FixHeader(std::vector<unsigned char>& bytes) {
  const unsigned short date[6] = {2024, 1, 1, 0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    bytes[24 + 2 * i] = static_cast<unsigned char>(date[i] >> 8);
    bytes[25 + 2 * i] = static_cast<unsigned char>(date[i] & 0xFF);
  }
  // Version 2 profiles have no profile id: the field is reserved and zero.
  std::fill(bytes.begin() + 84, bytes.begin() + 100, 0);
}

bool Describe(cmsHPROFILE profile, const std::string& fileName) {
  const std::string base = fileName.substr(0, fileName.rfind('.'));
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  bool ok = text != nullptr && cmsMLUsetASCII(text, "en", "US", base.c_str()) &&
            cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
  if (text) cmsMLUfree(text);
  cmsMLU* copyright = cmsMLUalloc(nullptr, 1);
  ok = ok && copyright != nullptr && cmsMLUsetASCII(copyright, "en", "US", "No copyright, use freely") &&
       cmsWriteTag(profile, cmsSigCopyrightTag, copyright);
  if (copyright) cmsMLUfree(copyright);
  return ok;
}

bool Save(cmsHPROFILE profile, const std::string& folder, const std::string& fileName) {
  bool ok = profile != nullptr && Describe(profile, fileName);
  cmsUInt32Number size = 0;
  ok = ok && cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<unsigned char> bytes(size);
  ok = ok && cmsSaveProfileToMem(profile, bytes.data(), &size) && size >= 128;
  if (profile) cmsCloseProfile(profile);
  if (!ok) {
    std::fprintf(stderr, "qx-gen-generic-profiles: cannot build %s\n", fileName.c_str());
    return false;
  }
  FixHeader(bytes);
  const std::string path = folder + "/" + fileName;
  FILE* file = std::fopen(path.c_str(), "wb");
  ok = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file) ok = std::fclose(file) == 0 && ok;
  if (!ok) std::fprintf(stderr, "qx-gen-generic-profiles: cannot write %s\n", path.c_str());
  return ok;
}

void Version2(cmsHPROFILE profile) {
  if (profile) cmsSetProfileVersion(profile, 2.1);
}

cmsHPROFILE Gray() {
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
  cmsHPROFILE profile = gamma ? cmsCreateGrayProfile(cmsD50_xyY(), gamma) : nullptr;
  if (gamma) cmsFreeToneCurve(gamma);
  Version2(profile);
  return profile;
}

// The sRGB primaries and curve: the RGB space of most documents without a profile of their own.
cmsHPROFILE Rgb() {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  Version2(profile);
  return profile;
}

cmsHPROFILE Lab() { return cmsCreateLab2Profile(cmsD50_xyY()); }

cmsHPROFILE Xyz() {
  cmsHPROFILE profile = cmsCreateXYZProfile();
  Version2(profile);
  return profile;
}

// The two transforms the CMYK tables are sampled through, in floating point so that sampling
// adds no rounding of its own.
struct RgbSpace {
  cmsHTRANSFORM toLab = nullptr;
  cmsHTRANSFORM fromLab = nullptr;
  ~RgbSpace() {
    if (toLab) cmsDeleteTransform(toLab);
    if (fromLab) cmsDeleteTransform(fromLab);
  }
};

double Clamp(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// CMYK to the connection space: (1 - min(1, c + k), ...) gives RGB, the generic RGB space gives Lab.
int SampleToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  const RgbSpace& space = *static_cast<const RgbSpace*>(cargo);
  const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
  const double rgb[3] = {1 - std::min(1.0, c + k), 1 - std::min(1.0, m + k), 1 - std::min(1.0, y + k)};
  cmsCIELab lab;
  cmsDoTransform(space.toLab, rgb, &lab, 1);
  cmsFloat2LabEncodedV2(out, &lab);
  return TRUE;
}

// The connection space to CMYK: Lab to the generic RGB space, then k = min(c, m, y) and c, m, y
// each minus k. Only the result is clamped: grid points outside the RGB gamut keep the slope of
// the formulas, so that colours at the gamut's edge (the primaries) interpolate true.
int SampleFromLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  const RgbSpace& space = *static_cast<const RgbSpace*>(cargo);
  cmsCIELab lab;
  cmsLabEncoded2FloatV2(&lab, in);
  double rgb[3];
  cmsDoTransform(space.fromLab, &lab, rgb, 1);
  const double c = 1 - rgb[0], m = 1 - rgb[1], y = 1 - rgb[2];
  const double k = std::min(c, std::min(m, y));
  const double cmyk[4] = {c - k, m - k, y - k, k};
  for (int i = 0; i < 4; ++i) out[i] = static_cast<cmsUInt16Number>(Clamp(cmyk[i]) * 65535.0 + 0.5);
  return TRUE;
}

// Four inputs: 17 points a side, the usual grid of printer tables (83,521 entries). Lab: 33, since
// the edge of the RGB gamut cuts through the Lab grid and a coarser one rounds the primaries off.
cmsPipeline* SampledTable(int inputs, int outputs, cmsSAMPLER16 sampler, RgbSpace& space) {
  const cmsUInt32Number points = inputs == 4 ? 17 : 33;
  cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, static_cast<cmsUInt32Number>(inputs),
                                           static_cast<cmsUInt32Number>(outputs));
  cmsStage* table = cmsStageAllocCLut16bit(nullptr, points, static_cast<cmsUInt32Number>(inputs),
                                           static_cast<cmsUInt32Number>(outputs), nullptr);
  if (pipeline == nullptr || table == nullptr || !cmsStageSampleCLut16bit(table, sampler, &space, 0) ||
      !cmsPipelineInsertStage(pipeline, cmsAT_END, table)) {
    if (table) cmsStageFree(table);
    if (pipeline) cmsPipelineFree(pipeline);
    return nullptr;
  }
  return pipeline;
}

cmsHPROFILE Cmyk() {
  RgbSpace space;
  cmsHPROFILE rgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(cmsD50_xyY());
  if (rgb && lab) {
    space.toLab = cmsCreateTransform(rgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    space.fromLab = cmsCreateTransform(lab, TYPE_Lab_DBL, rgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  }
  if (rgb) cmsCloseProfile(rgb);
  if (lab) cmsCloseProfile(lab);
  if (space.toLab == nullptr || space.fromLab == nullptr) return nullptr;

  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  if (profile == nullptr) return nullptr;
  cmsSetProfileVersion(profile, 2.1);
  cmsSetDeviceClass(profile, cmsSigOutputClass);
  cmsSetColorSpace(profile, cmsSigCmykData);
  cmsSetPCS(profile, cmsSigLabData);
  cmsSetHeaderRenderingIntent(profile, INTENT_PERCEPTUAL);
  cmsPipeline* toLab = SampledTable(4, 3, SampleToLab, space);
  cmsPipeline* fromLab = SampledTable(3, 4, SampleFromLab, space);
  bool ok = toLab != nullptr && fromLab != nullptr && cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  // The same tables for every rendering intent (the device formulas know no gamut mapping),
  // stored once and shared by the tags of the other intents.
  ok = ok && cmsWriteTag(profile, cmsSigAToB0Tag, toLab) && cmsWriteTag(profile, cmsSigBToA0Tag, fromLab);
  ok = ok && cmsLinkTag(profile, cmsSigAToB1Tag, cmsSigAToB0Tag) && cmsLinkTag(profile, cmsSigAToB2Tag, cmsSigAToB0Tag);
  ok = ok && cmsLinkTag(profile, cmsSigBToA1Tag, cmsSigBToA0Tag) && cmsLinkTag(profile, cmsSigBToA2Tag, cmsSigBToA0Tag);
  if (toLab) cmsPipelineFree(toLab);
  if (fromLab) cmsPipelineFree(fromLab);
  if (!ok) {
    cmsCloseProfile(profile);
    return nullptr;
  }
  return profile;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qx-gen-generic-profiles <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool ok = Save(Gray(), folder, DefaultGrayProfileName()) && Save(Rgb(), folder, DefaultRGBProfileName()) &&
                  Save(Cmyk(), folder, DefaultCMYKProfileName()) && Save(Lab(), folder, DefaultLabProfileName()) &&
                  Save(Xyz(), folder, DefaultXYZProfileName());
  return ok ? 0 : 1;
}
