#pragma once

// The colour system that the colour engine drives: ICC profiles, the system colour directory, the
// choice of colour-matching module, multi-profile transforms, bitmap and colour translation and
// PostScript resources. Our own C interface, with the calls and values the engine makes, backed
// by Little CMS 2. Every function answers a boolean or a handle and never lets an exception out;
// the reason of the last failure on the calling thread is ColorSysGetLastError().

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int CSBool;
typedef struct CSProfileObject* HPROFILE;
typedef struct CSTransformObject* HTRANSFORM;

// Where a profile comes from.
enum { PROFILE_FILENAME = 1, PROFILE_MEMBUFFER = 2 };
// Access, sharing and creation arguments of OpenColorProfileA; profiles are only ever read.
enum { PROFILE_READ = 1, PROFILE_READWRITE = 2 };
enum { CS_FILE_SHARE_READ = 1 };
enum { CS_OPEN_EXISTING = 3 };

typedef struct {
  uint32_t dwType;      // PROFILE_FILENAME: pProfileData is a zero-terminated path (UTF-8)
  const void* pProfileData;
  uint32_t cbDataSize;  // bytes of the data (for a path, its length with the terminator)
} PROFILE;

// The 128-byte header of a profile, integers in host order, signatures as four-character codes
// with the first character in the most significant byte.
typedef struct {
  uint32_t phSize;
  uint32_t phCMMType;
  uint32_t phVersion;
  uint32_t phClass;
  uint32_t phDataColorSpace;
  uint32_t phConnectionSpace;
  uint32_t phDateTime[3];
  uint32_t phSignature;
  uint32_t phPlatform;
  uint32_t phProfileFlags;
  uint32_t phManufacturer;
  uint32_t phModel;
  uint32_t phAttributes[2];
  uint32_t phRenderingIntent;
  int32_t phIlluminant[3];
  uint32_t phCreator;
  uint8_t phReserved[44];
} PROFILEHEADER;

// Rendering intents.
enum { CS_INTENT_PERCEPTUAL = 0, CS_INTENT_RELATIVE_COLORIMETRIC = 1, CS_INTENT_SATURATION = 2, CS_INTENT_ABSOLUTE_COLORIMETRIC = 3 };

// Flags of CreateMultiProfileTransform: accepted; the translation quality is always the best.
enum { BEST_MODE = 0x3, ENABLE_GAMUT_CHECKING = 0x10000 };

// Bitmap formats of TranslateBitmapBits. Formats marked "reversed" hold their three channels in
// the reverse order (Z Y X, b a L, B G R), which callers exchange around the call.
enum {
  BM_RGBTRIPLETS = 0x4,      // 8-bit R G B
  BM_48bppRGB = 0xA,         // 16-bit, reversed
  BM_x555XYZ = 0x201,        // 8-bit XYZ, reversed (Little CMS has no 8-bit XYZ: translation fails)
  BM_x555Lab = 0x203,        // 8-bit L a b, reversed
  BM_5CHANNEL = 0x205,       // 8-bit device channels
  BM_6CHANNEL = 0x206,
  BM_7CHANNEL = 0x207,
  BM_8CHANNEL = 0x208,
  BM_GRAY = 0x209,           // 8-bit gray
  BM_CMYKQUADS = 0x305,      // 8-bit C M Y K
  BM_16b_XYZ = 0x501,        // 16-bit, reversed
  BM_16b_Lab = 0x503,        // 16-bit, reversed
  BM_16b_GRAY = 0x505,       // 16-bit gray
};

// Colour types of TranslateColors.
enum {
  COLOR_GRAY = 1, COLOR_RGB = 2, COLOR_XYZ = 3, COLOR_Yxy = 4, COLOR_Lab = 5, COLOR_3_CHANNEL = 6,
  COLOR_CMYK = 7, COLOR_5_CHANNEL = 8, COLOR_6_CHANNEL = 9, COLOR_7_CHANNEL = 10, COLOR_8_CHANNEL = 11,
};

// One colour of TranslateColors, 8 bytes. Gray, RGB, CMYK, XYZ, Lab and 3-channel colours use
// 16-bit words: device values 0 to 65535; XYZ in 1.15 fixed point (1.0 is 32768); Lab in the
// 16-bit encoding of ICC version 4 (L 0 to 100 as 0 to 65535, a and b -128 to 127 as 0 to 65535,
// 0 at 32896). The 5- to 8-channel colours use one byte per channel.
typedef union {
  uint16_t words[4];
  uint8_t bytes[8];
} COLOR;

// Colour-space array types of GetPS2ColorSpaceArray.
enum { CSA_A = 1, CSA_ABC = 2, CSA_DEF = 3, CSA_DEFG = 4, CSA_GRAY = 5, CSA_RGB = 6, CSA_CMYK = 7, CSA_Lab = 8 };

// Errors of ColorSysGetLastError (Windows error numbers, as callers expect them).
enum {
  CS_ERROR_FILE_NOT_FOUND = 2,
  CS_ERROR_INVALID_HANDLE = 6,
  CS_ERROR_NOT_ENOUGH_MEMORY = 8,
  CS_ERROR_INVALID_PARAMETER = 87,
  CS_ERROR_INSUFFICIENT_BUFFER = 122,
  CS_ERROR_INVALID_PROFILE = 2011,
  CS_ERROR_TAG_NOT_FOUND = 2012,
  CS_ERROR_INVALID_COLORSPACE = 2017,
  CS_ERROR_INVALID_TRANSFORM = 2020,
  CS_ERROR_INVALID_CMM = 2010,
};

// Opens a profile for reading. A memory profile is copied. Refused (null): fewer than 128 bytes,
// no "acsp" at offset 36, a header size beyond the data, an unreadable or non-regular file, or a
// file larger than 64 MB. A profile that opens may still be refused by IsColorProfileValid.
HPROFILE OpenColorProfileA(const PROFILE* profile, uint32_t desiredAccess, uint32_t shareMode,
                           uint32_t creationMode);
CSBool CloseColorProfile(HPROFILE profile);
CSBool GetColorProfileHeader(HPROFILE profile, PROFILEHEADER* header);
// Valid when the colour engine can build transforms from the profile.
CSBool IsColorProfileValid(HPROFILE profile, CSBool* valid);
// The bytes of a tag from the offset into it. With a null buffer, *size receives the tag's size.
// Otherwise *size holds the buffer's size and receives the number of bytes copied.
CSBool GetColorProfileElement(HPROFILE profile, uint32_t tag, uint32_t offset, uint32_t* size, void* buffer,
                              CSBool* reference);

// The system colour directory as UTF-16 with a terminator: "/usr/share/color/icc" below the
// machine's root folder (the environment variable QX_ROOT, else "/"), unless the process set
// another with ColorSysSetColorDirectory. *size is in bytes: with a null or too small buffer it
// receives the size needed (and the call fails with CS_ERROR_INSUFFICIENT_BUFFER for a too small
// one). The machine name must be null.
CSBool GetColorDirectoryW(const char16_t* machineName, char16_t* buffer, uint32_t* size);
// Sets the directory for this process (UTF-8, absolute); null returns to the default.
CSBool ColorSysSetColorDirectory(const char* path);

// Chooses the colour-matching module by signature: 'Win ' is always installed; any other module
// only when the lookup installed with ColorSysSetCMMLookup says it is registered.
CSBool SelectCMM(uint32_t cmmType);
typedef CSBool (*ColorSysCMMLookup)(uint32_t cmmType);
void ColorSysSetCMMLookup(ColorSysCMMLookup lookup);
// The module last selected ('Win ' until one is).
uint32_t ColorSysGetSelectedCMM(void);

// A transform through the profiles in order, each with its intent (count intents, 1 or one per
// profile). It works with any bitmap format or colour type that suits its first and last colour
// space; a trial translation is built at creation, so that a chain the engine cannot join fails
// here (null). The transform keeps the profiles it needs: they may be closed afterwards.
HTRANSFORM CreateMultiProfileTransform(const HPROFILE* profiles, uint32_t profileCount, const uint32_t* intents,
                                       uint32_t intentCount, uint32_t flags, uint32_t preferredCMM);
CSBool DeleteColorTransform(HTRANSFORM transform);

typedef CSBool (*PBMCALLBACKFN)(uint32_t done, uint32_t total, uintptr_t data);
// Translates width x height pixels. A stride of 0 means rows packed without padding.
CSBool TranslateBitmapBits(HTRANSFORM transform, const void* source, uint32_t sourceFormat, uint32_t width,
                           uint32_t height, uint32_t sourceStride, void* destination, uint32_t destinationFormat,
                           uint32_t destinationStride, PBMCALLBACKFN callback, uintptr_t callbackData);
CSBool TranslateColors(HTRANSFORM transform, const COLOR* source, uint32_t count, uint32_t sourceType,
                       COLOR* destination, uint32_t destinationType);

// PostScript Level 2 resources as text. With a null buffer *size receives the size needed;
// otherwise *size holds the buffer's size. Binary output is not offered: *binary must be false.
CSBool GetPS2ColorRenderingDictionary(HPROFILE profile, uint32_t intent, uint8_t* buffer, uint32_t* size,
                                      CSBool* binary);
CSBool GetPS2ColorSpaceArray(HPROFILE profile, uint32_t intent, uint32_t csaType, uint8_t* buffer, uint32_t* size,
                             CSBool* binary);

uint32_t ColorSysGetLastError(void);

#ifdef __cplusplus
}
#endif
