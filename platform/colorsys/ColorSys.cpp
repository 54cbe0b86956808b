/*
 * Implements a C interface for colour profiles and transforms on top of Little CMS. Opening a
 * profile reads it into memory and checks its header; the data is shared, so a transform keeps
 * what it needs after the caller closes the profile. Creating a transform builds one translation
 * to prove that the chain works, and the translate calls add others for their pixel formats under
 * the transform's lock. A failure gives zero or null and leaves a code for the calling thread.
 * Only the two creating calls reset that code, so it has a meaning only after a failed call.
 */
#include "platform/colorsys/ColorSys.h"

#include <fcntl.h>
#include <lcms2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tag count follows directly behind the header, and the 12-byte tag entries start four bytes
// later.
constexpr uint32_t kHeaderSize = 128;
// Limit for a profile read from a file: 64 << 20 is 67108864 bytes.
constexpr uint32_t kMaxProfileBytes = 64u << 20;
constexpr uint32_t kWindowsCMM = 0x57696E20u;  // 'Win '
constexpr uint32_t kLinkClass = 0x6C696E6Bu;   // 'link'
constexpr uint32_t kAbstractClass = 0x61627374u;
constexpr uint32_t kNamedClass = 0x6E6D636Cu;
// Signatures are four ASCII characters with the first in the highest byte: 58 59 5A 20 is 'XYZ '.
// This one and 'Lab ' are the two connection spaces.
constexpr uint32_t kXYZSpace = 0x58595A20u;
constexpr uint32_t kLabSpace = 0x4C616220u;

// One value per thread, so a failure elsewhere cannot overwrite the code that a caller is about to
// read.
thread_local uint32_t gLastError = 0;

// Returns zero so that a function can record its error and leave with a single return statement.
CSBool Fail(uint32_t error) {
  gLastError = error;
  return 0;
}

// Profiles store numbers with the high byte first. Shifting single bytes works for any host byte
// order and alignment: 00 00 02 0C gives 524.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Little CMS reports its complaints to a handler; a caller here learns of a failure from the
// result, so the private context keeps quiet.
void Silent(cmsContext, cmsUInt32Number, const char*) {}

// Made at the first call, which the language guards against threads that arrive together, and then
// kept for the life of the process. Profiles and transforms refer to it, so it must outlive them.
cmsContext Context() {
  static cmsContext context = [] {
    cmsContext created = cmsCreateContext(nullptr, nullptr);
    cmsSetLogErrorHandlerTHR(created, Silent);
    return created;
  }();
  return context;
}

// The bytes of a profile with the engine's handle for them. The handle is closed with the object,
// so copying is forbidden: two copies would close it twice. The handle may be null when the engine
// refused the data.
struct ProfileData {
  std::vector<uint8_t> bytes;
  cmsHPROFILE handle = nullptr;
  ProfileData() = default;
  ProfileData(const ProfileData&) = delete;
  ProfileData& operator=(const ProfileData&) = delete;
  ~ProfileData() {
    if (handle != nullptr) cmsCloseProfile(handle);
  }
  // Does no bounds check. It relies on HeaderAcceptable having made sure of 128 bytes, so an
  // offset may be 124 at most unless the caller knows that there is more.
  uint32_t Field(uint32_t offset) const { return BigEndian32(bytes.data() + offset); }
  uint32_t Class() const { return Field(12); }
  uint32_t DataSpace() const { return Field(16); }
  uint32_t PCS() const { return Field(20); }
};

// Reads a profile file without following it into anything but a regular file: a FIFO or device
// planted in a scanned folder must neither block nor feed the reader endlessly.
bool ReadProfileFile(const char* path, std::vector<uint8_t>& bytes) {
  // A non-blocking open returns at once on a FIFO without a writer, and O_NOCTTY keeps a terminal
  // from becoming the controlling one. The type is then checked on the open descriptor, so it
  // belongs to the very file that is read.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  // Only a missing file has a code of its own; a denied permission, for example, is reported as an
  // invalid profile.
  if (fd < 0) return Fail(errno == ENOENT ? CS_ERROR_FILE_NOT_FOUND : CS_ERROR_INVALID_PROFILE);
  struct stat info;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
            static_cast<uint64_t>(info.st_size) <= kMaxProfileBytes;
  if (ok) {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      // A signal may interrupt the read before any data came; that is no error and the read is
      // repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // If the file became shorter after its size was taken, only the bytes really read remain, and
    // the header check judges those.
    bytes.resize(done);
  }
  close(fd);
  if (!ok) return Fail(CS_ERROR_INVALID_PROFILE);
  return true;
}

// Accepts data that holds a whole header, has the profile signature at offset 36 and is at least
// as long as the header says. With a declared size of 900, 1000 bytes pass and 899 do not.
bool HeaderAcceptable(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kHeaderSize) return false;
  if (std::memcmp(bytes.data() + 36, "acsp", 4) != 0) return false;
  return BigEndian32(bytes.data()) <= bytes.size();
}

struct TagEntry {
  uint32_t signature, offset, size;
};

// Looks a tag up in the table behind the header. The first entry with the signature decides: if
// its range leaves the data, the search fails without looking further. The result in found may be
// used only when true is returned.
bool FindTag(const ProfileData& profile, uint32_t signature, TagEntry& found) {
  const std::vector<uint8_t>& b = profile.bytes;
  if (b.size() < kHeaderSize + 4) return false;
  // The count comes from the data and may be far too large. The loop therefore also ends at the
  // first entry that does not fit, and 64 bits keep 12 * i from wrapping.
  const uint64_t count = BigEndian32(b.data() + kHeaderSize);
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t at = kHeaderSize + 4 + 12 * i;
    if (at + 12 > b.size()) break;
    if (BigEndian32(b.data() + at) != signature) continue;
    found = {signature, BigEndian32(b.data() + at + 4), BigEndian32(b.data() + at + 8)};
    // Added in 64 bits, since in 32 bits an offset of 0xFFFFFFF0 plus a size of 0x20 would wrap to
    // 0x10 and pass.
    return uint64_t(found.offset) + found.size <= b.size();
  }
  return false;
}

// The colour spaces at the two ends of a chain, as Little CMS joins the profiles: a profile
// entered from device values (or a link) goes from its data space to its connection space,
// one entered from the connection space the other way.
bool ChainSpaces(const std::vector<std::shared_ptr<ProfileData>>& chain, uint32_t& in, uint32_t& out) {
  if (chain.empty()) return false;
  // Take an RGB profile followed by a CMYK profile, both connected through Lab. The first is
  // entered from RGB and leaves Lab; as Lab is a connection space, the second runs backwards and
  // leaves CMYK. The ends are RGB and CMYK. Whether neighbours fit together is not checked here
  // but left to the engine when the transform is built.
  uint32_t post = chain[0]->DataSpace();
  for (size_t i = 0; i < chain.size(); ++i) {
    const ProfileData& p = *chain[i];
    const bool fromDevice = post != kXYZSpace && post != kLabSpace;
    uint32_t spaceIn, spaceOut;
    if (p.Class() == kNamedClass) return false;
    if (fromDevice || p.Class() == kLinkClass) {
      spaceIn = p.DataSpace();
      spaceOut = p.PCS();
    } else {
      spaceIn = p.PCS();
      spaceOut = p.DataSpace();
    }
    if (i == 0) in = spaceIn;
    post = spaceOut;
  }
  out = post;
  return true;
}

// Describes a pixel of the given space with two bytes for each channel. The result is 0 for a
// space without a known channel count, which the caller takes as failure.
cmsUInt32Number SixteenBitFormat(uint32_t space) {
  const int type = _cmsLCMScolorSpace(static_cast<cmsColorSpaceSignature>(space));
  const int channels = cmsChannelsOfColorSpace(static_cast<cmsColorSpaceSignature>(space));
  if (channels <= 0) return 0;
  return COLORSPACE_SH(type) | CHANNELS_SH(channels) | BYTES_SH(2);
}

struct BitmapFormat {
  cmsUInt32Number lcms;
  // Gives the shortest valid row, and the step from row to row when the caller passes a stride of
  // 0.
  uint32_t bytesPerPixel;
};

// Maps a bitmap format to the engine's description; false means that the format is not supported.
// DOSWAP reverses the channel order within a pixel, so a Lab pixel is laid out as b, a, L. The
// formats with 5 to 8 channels name no colour space, which makes the engine skip its check of the
// space.
bool BitmapFormatOf(uint32_t format, BitmapFormat& out) {
  switch (format) {
    case BM_RGBTRIPLETS: out = {TYPE_RGB_8, 3}; return true;
    case BM_48bppRGB: out = {TYPE_BGR_16, 6}; return true;
    case BM_x555XYZ: out = {COLORSPACE_SH(PT_XYZ) | CHANNELS_SH(3) | BYTES_SH(1) | DOSWAP_SH(1), 3}; return true;
    case BM_x555Lab: out = {TYPE_Lab_8 | DOSWAP_SH(1), 3}; return true;
    case BM_5CHANNEL: out = {CHANNELS_SH(5) | BYTES_SH(1), 5}; return true;
    case BM_6CHANNEL: out = {CHANNELS_SH(6) | BYTES_SH(1), 6}; return true;
    case BM_7CHANNEL: out = {CHANNELS_SH(7) | BYTES_SH(1), 7}; return true;
    case BM_8CHANNEL: out = {CHANNELS_SH(8) | BYTES_SH(1), 8}; return true;
    case BM_GRAY: out = {TYPE_GRAY_8, 1}; return true;
    case BM_CMYKQUADS: out = {TYPE_CMYK_8, 4}; return true;
    case BM_16b_XYZ: out = {TYPE_XYZ_16 | DOSWAP_SH(1), 6}; return true;
    case BM_16b_Lab: out = {TYPE_Lab_16 | DOSWAP_SH(1), 6}; return true;
    case BM_16b_GRAY: out = {TYPE_GRAY_16, 2}; return true;
    default: return false;
  }
}

struct ColorFormat {
  cmsUInt32Number lcms;
  uint32_t channels;
  // True if a channel takes two bytes, false if it takes one.
  bool words;
};

// Up to four channels are 16-bit words, five and more are single bytes. One colour thus takes at
// most 8 bytes, 4 x 2 or 8 x 1, and TranslateColors sizes its buffers by that.
bool ColorFormatOf(uint32_t type, ColorFormat& out) {
  switch (type) {
    case COLOR_GRAY: out = {TYPE_GRAY_16, 1, true}; return true;
    case COLOR_RGB: out = {TYPE_RGB_16, 3, true}; return true;
    case COLOR_XYZ: out = {TYPE_XYZ_16, 3, true}; return true;
    case COLOR_Lab: out = {TYPE_Lab_16, 3, true}; return true;
    case COLOR_3_CHANNEL: out = {CHANNELS_SH(3) | BYTES_SH(2), 3, true}; return true;
    case COLOR_CMYK: out = {TYPE_CMYK_16, 4, true}; return true;
    case COLOR_5_CHANNEL: out = {CHANNELS_SH(5) | BYTES_SH(1), 5, false}; return true;
    case COLOR_6_CHANNEL: out = {CHANNELS_SH(6) | BYTES_SH(1), 6, false}; return true;
    case COLOR_7_CHANNEL: out = {CHANNELS_SH(7) | BYTES_SH(1), 7, false}; return true;
    case COLOR_8_CHANNEL: out = {CHANNELS_SH(8) | BYTES_SH(1), 8, false}; return true;
    default: return false;
  }
}

struct DirectorySetting {
  std::mutex lock;
  std::string path;  // empty: the default below the root
};

// A local static is built at its first use, so the setting is ready even for a call made while
// other static objects are being set up.
DirectorySetting& Directory() {
  static DirectorySetting setting;
  return setting;
}

// While this is null, SelectCMM accepts nothing but 'Win '.
std::atomic<ColorSysCMMLookup> gCMMLookup{nullptr};
std::atomic<uint32_t> gSelectedCMM{kWindowsCMM};

// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD rather than cutting the path short.
std::u16string ToUTF16(const std::string& text) {
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    // The number of continuation bytes that the lead byte announces. 4 stands for a byte that
    // cannot start a sequence, such as a stray continuation byte.
    const size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 4;
    uint32_t cp = 0xFFFD;
    // After a malformed sequence only its first byte is skipped, so decoding picks up again at the
    // very next one.
    size_t used = 1;
    if (extra == 0) {
      cp = lead;
    } else if (extra <= 3 && i + extra < text.size()) {
      // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
      // further bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
      uint32_t value = lead & (0x3Fu >> extra);
      bool good = true;
      for (size_t k = 1; good && k <= extra; ++k) {
        const uint8_t c = static_cast<uint8_t>(text[i + k]);
        good = (c & 0xC0) == 0x80;
        value = (value << 6) | (c & 0x3F);
      }
      if (good) {
        cp = value > 0x10FFFF ? 0xFFFD : value;
        used = extra + 1;
      }
    }
    i += used;
    if (cp >= 0x10000) {
      // Splits the 20 remaining bits over two units: U+1F600 leaves 0xF600, which becomes D83D
      // DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// Puts the standard folder below QX_ROOT, or below "/" if that is unset or empty. Trailing slashes
// are dropped first, so "/opt/qx//" gives "/opt/qx/usr/share/color/icc".
std::string DefaultDirectory() {
  const char* root = std::getenv("QX_ROOT");
  std::string path = root != nullptr && root[0] != '\0' ? root : "/";
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path != "/") path += "/";
  return path + "usr/share/color/icc";
}

// Size handling shared by both PostScript calls. Without a buffer it only reports the size needed;
// with one that is too small it reports that size and fails, so the caller can allocate and call
// again. On success size holds the number of bytes written.
bool PostScriptResult(cmsUInt32Number needed, cmsUInt32Number (*write)(cmsHPROFILE, cmsUInt32Number, void*,
                                                                         cmsUInt32Number, void*),
                      cmsHPROFILE handle, cmsUInt32Number intent, void* arg, uint8_t* buffer, uint32_t* size) {
  if (needed == 0) return Fail(CS_ERROR_INVALID_PROFILE);
  if (buffer == nullptr) {
    *size = needed;
    return true;
  }
  if (*size < needed) {
    *size = needed;
    return Fail(CS_ERROR_INSUFFICIENT_BUFFER);
  }
  const cmsUInt32Number written = write(handle, intent, buffer, needed, arg);
  if (written == 0) return Fail(CS_ERROR_INVALID_PROFILE);
  *size = written;
  return true;
}

}  // namespace

// What a caller holds as a profile handle. Deleting it drops one reference to the data, which
// lives on while a transform still uses it.
struct CSProfileObject {
  std::shared_ptr<ProfileData> data;
};

struct CSTransformObject {
  std::vector<std::shared_ptr<ProfileData>> profiles;
  // Holds either a single intent for the whole chain or one for each profile.
  std::vector<cmsUInt32Number> intents;
  std::mutex lock;
  // Translations by input and output format. They belong to this object, and after creation the
  // map may be touched only while the lock is held.
  std::map<std::pair<cmsUInt32Number, cmsUInt32Number>, cmsHTRANSFORM> made;

  CSTransformObject() = default;
  CSTransformObject(const CSTransformObject&) = delete;
  CSTransformObject& operator=(const CSTransformObject&) = delete;
  ~CSTransformObject() {
    // Runs before the members are destroyed, so the profiles are still open while their
    // translations are deleted.
    for (auto& entry : made) cmsDeleteTransform(entry.second);
  }

  cmsHTRANSFORM Build(cmsUInt32Number in, cmsUInt32Number out) const {
    std::vector<cmsHPROFILE> handles;
    // Black point compensation is off for each profile, and the adaptation state of 1.0 means full
    // adaptation to the white point.
    std::vector<cmsBool> bpc(profiles.size(), FALSE);
    std::vector<cmsFloat64Number> adaptation(profiles.size(), 1.0);
    for (const auto& p : profiles) handles.push_back(p->handle);
    std::vector<cmsUInt32Number> perProfile(profiles.size());
    // A single intent is repeated for the whole chain: three profiles with the list {1} get 1, 1,
    // 1.
    for (size_t i = 0; i < profiles.size(); ++i) perProfile[i] = intents[intents.size() == 1 ? 0 : i];
    return cmsCreateExtendedTransform(Context(), static_cast<cmsUInt32Number>(handles.size()), handles.data(),
                                      bpc.data(), perProfile.data(), adaptation.data(), nullptr, 0, in, out,
                                      cmsFLAGS_NOCACHE);
  }

  // The translation for a pair of formats, made the first time it is asked for.
  cmsHTRANSFORM For(cmsUInt32Number in, cmsUInt32Number out) {
    // The caller must hold the lock, because a miss adds to the map.
    auto key = std::make_pair(in, out);
    auto found = made.find(key);
    if (found != made.end()) return found->second;
    cmsHTRANSFORM created = Build(in, out);
    // A failed build is not remembered, so asking for the same pair again tries once more.
    if (created != nullptr) made.emplace(key, created);
    return created;
  }
};

extern "C" {

HPROFILE OpenColorProfileA(const PROFILE* profile, uint32_t desiredAccess, uint32_t, uint32_t creationMode) {
  gLastError = 0;
  // Only reading an existing profile is supported; the share mode in third place is ignored.
  if (profile == nullptr || profile->pProfileData == nullptr || desiredAccess != PROFILE_READ ||
      creationMode != CS_OPEN_EXISTING) {
    Fail(CS_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  try {
    auto data = std::make_shared<ProfileData>();
    if (profile->dwType == PROFILE_FILENAME) {
      const char* path = static_cast<const char*>(profile->pProfileData);
      // The path must end within the size that the caller gave; otherwise opening it would read
      // beyond the caller's data.
      if (profile->cbDataSize == 0 || std::memchr(path, '\0', profile->cbDataSize) == nullptr) {
        Fail(CS_ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      if (!ReadProfileFile(path, data->bytes)) return nullptr;
    } else if (profile->dwType == PROFILE_MEMBUFFER) {
      const uint8_t* bytes = static_cast<const uint8_t*>(profile->pProfileData);
      data->bytes.assign(bytes, bytes + profile->cbDataSize);
    } else {
      Fail(CS_ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    // From here on the header fields can be read without further checks.
    if (!HeaderAcceptable(data->bytes)) {
      Fail(CS_ERROR_INVALID_PROFILE);
      return nullptr;
    }
    // Cuts off what follows the declared size, so tag ranges are judged against that size. A
    // declared size below 128 would cut into the header itself; then the data keeps its full
    // length.
    data->bytes.resize(data->Field(0) >= kHeaderSize ? data->Field(0) : data->bytes.size());
    // A null handle does not make the call fail. Header and tags can still be read from the bytes,
    // IsColorProfileValid reports false, and the calls that need the engine refuse the profile.
    data->handle = cmsOpenProfileFromMemTHR(Context(), data->bytes.data(), static_cast<cmsUInt32Number>(data->bytes.size()));
    return new CSProfileObject{std::move(data)};
  } catch (const std::bad_alloc&) {
    Fail(CS_ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

CSBool CloseColorProfile(HPROFILE profile) {
  if (profile == nullptr) return Fail(CS_ERROR_INVALID_HANDLE);
  delete profile;
  return true;
}

CSBool GetColorProfileHeader(HPROFILE profile, PROFILEHEADER* header) {
  if (profile == nullptr || header == nullptr) return Fail(CS_ERROR_INVALID_PARAMETER);
  const ProfileData& p = *profile->data;
  std::memset(header, 0, sizeof *header);
  // The order must match the file, since each field is read four bytes after the one before. These
  // 17 fields cover offsets 0 to 67, and the illuminant follows at 68.
  uint32_t* fields[] = {&header->phSize, &header->phCMMType, &header->phVersion, &header->phClass,
                        &header->phDataColorSpace, &header->phConnectionSpace, &header->phDateTime[0],
                        &header->phDateTime[1], &header->phDateTime[2], &header->phSignature, &header->phPlatform,
                        &header->phProfileFlags, &header->phManufacturer, &header->phModel,
                        &header->phAttributes[0], &header->phAttributes[1], &header->phRenderingIntent};
  uint32_t offset = 0;
  for (uint32_t* field : fields) {
    *field = p.Field(offset);
    offset += 4;
  }
  for (int i = 0; i < 3; ++i) header->phIlluminant[i] = static_cast<int32_t>(p.Field(68 + 4 * i));
  header->phCreator = p.Field(80);
  // The reserved bytes run from 84 to the end of the header at 128, so at most 44 can be copied.
  std::memcpy(header->phReserved, p.bytes.data() + 84, sizeof header->phReserved);
  return true;
}

CSBool IsColorProfileValid(HPROFILE profile, CSBool* valid) {
  if (profile == nullptr || valid == nullptr) return Fail(CS_ERROR_INVALID_PARAMETER);
  *valid = profile->data->handle != nullptr;
  return true;
}

CSBool GetColorProfileElement(HPROFILE profile, uint32_t tag, uint32_t offset, uint32_t* size, void* buffer,
                              CSBool* reference) {
  if (profile == nullptr || size == nullptr) return Fail(CS_ERROR_INVALID_PARAMETER);
  if (reference != nullptr) *reference = false;
  TagEntry entry;
  if (!FindTag(*profile->data, tag, entry)) return Fail(CS_ERROR_TAG_NOT_FOUND);
  // Without a buffer the size of the whole tag is reported, whatever the offset.
  if (buffer == nullptr) {
    *size = entry.size;
    return true;
  }
  if (offset > entry.size) return Fail(CS_ERROR_INVALID_PARAMETER);
  // Copies no more than is left: 50 bytes asked for at offset 90 of a 100-byte tag give 10. An
  // offset equal to the tag size gives 0 and still succeeds.
  const uint32_t n = std::min(*size, entry.size - offset);
  std::memcpy(buffer, profile->data->bytes.data() + entry.offset + offset, n);
  *size = n;
  return true;
}

CSBool GetColorDirectoryW(const char16_t* machineName, char16_t* buffer, uint32_t* size) {
  // Only the local machine is served, which a null name stands for.
  if (machineName != nullptr || size == nullptr) return Fail(CS_ERROR_INVALID_PARAMETER);
  std::string path;
  {
    // The path is copied inside this block so that the lock is free again before the slower work
    // starts.
    DirectorySetting& setting = Directory();
    std::lock_guard<std::mutex> guard(setting.lock);
    path = setting.path;
  }
  // Worked out anew at each call, so a later change of the environment variable takes effect.
  if (path.empty()) path = DefaultDirectory();
  const std::u16string text = ToUTF16(path);
  // The size is in bytes and includes the final zero: a path of 4 units needs (4 + 1) * 2 = 10.
  const uint32_t needed = static_cast<uint32_t>((text.size() + 1) * sizeof(char16_t));
  if (buffer == nullptr) {
    *size = needed;
    return true;
  }
  if (*size < needed) {
    *size = needed;
    return Fail(CS_ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, text.c_str(), needed);
  *size = needed;
  return true;
}

CSBool ColorSysSetColorDirectory(const char* path) {
  // Only absolute paths are taken, so an empty string is refused as well. Null brings back the
  // default.
  if (path != nullptr && path[0] != '/') return Fail(CS_ERROR_INVALID_PARAMETER);
  DirectorySetting& setting = Directory();
  std::lock_guard<std::mutex> guard(setting.lock);
  setting.path = path != nullptr ? path : "";
  return true;
}

CSBool SelectCMM(uint32_t cmmType) {
  if (cmmType != kWindowsCMM) {
    // Loaded once, so the null test and the call see the same pointer even if another thread
    // replaces it.
    ColorSysCMMLookup lookup = gCMMLookup.load();
    if (lookup == nullptr || !lookup(cmmType)) return Fail(CS_ERROR_INVALID_CMM);
  }
  gSelectedCMM.store(cmmType);
  return true;
}

void ColorSysSetCMMLookup(ColorSysCMMLookup lookup) { gCMMLookup.store(lookup); }

uint32_t ColorSysGetSelectedCMM(void) { return gSelectedCMM.load(); }

HTRANSFORM CreateMultiProfileTransform(const HPROFILE* profiles, uint32_t profileCount, const uint32_t* intents,
                                       uint32_t intentCount, uint32_t, uint32_t) {
  gLastError = 0;
  if (profiles == nullptr || profileCount == 0 || intents == nullptr ||
      (intentCount != 1 && intentCount != profileCount)) {
    Fail(CS_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  try {
    // Held by a unique_ptr until the end, so the early returns below also free the profiles
    // gathered so far.
    std::unique_ptr<CSTransformObject> transform(new CSTransformObject);
    for (uint32_t i = 0; i < profileCount; ++i) {
      if (profiles[i] == nullptr || profiles[i]->data->handle == nullptr) {
        Fail(CS_ERROR_INVALID_PROFILE);
        return nullptr;
      }
      // Shares the data instead of the caller's handle, so that handle may be closed as soon as
      // this call returns.
      transform->profiles.push_back(profiles[i]->data);
    }
    for (uint32_t i = 0; i < intentCount; ++i) {
      if (intents[i] > CS_INTENT_ABSOLUTE_COLORIMETRIC) {
        Fail(CS_ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      transform->intents.push_back(intents[i]);
    }
    uint32_t in = 0, out = 0;
    const cmsUInt32Number inFormat = ChainSpaces(transform->profiles, in, out) ? SixteenBitFormat(in) : 0;
    const cmsUInt32Number outFormat = inFormat != 0 ? SixteenBitFormat(out) : 0;
    // Builds a 16-bit translation between the ends of the chain, so profiles that do not fit
    // together are rejected here and not at the first pixel.
    cmsHTRANSFORM probe = outFormat != 0 ? transform->Build(inFormat, outFormat) : nullptr;
    if (probe == nullptr) {
      Fail(CS_ERROR_INVALID_TRANSFORM);
      return nullptr;
    }
    // Stored under its formats, so it is reused for that pair and freed with the transform.
    transform->made.emplace(std::make_pair(inFormat, outFormat), probe);
    return transform.release();
  } catch (const std::bad_alloc&) {
    Fail(CS_ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

CSBool DeleteColorTransform(HTRANSFORM transform) {
  if (transform == nullptr) return Fail(CS_ERROR_INVALID_HANDLE);
  delete transform;
  return true;
}

CSBool TranslateBitmapBits(HTRANSFORM transform, const void* source, uint32_t sourceFormat, uint32_t width,
                           uint32_t height, uint32_t sourceStride, void* destination, uint32_t destinationFormat,
                           uint32_t destinationStride, PBMCALLBACKFN callback, uintptr_t callbackData) {
  if (transform == nullptr || source == nullptr || destination == nullptr) return Fail(CS_ERROR_INVALID_PARAMETER);
  BitmapFormat in, out;
  if (!BitmapFormatOf(sourceFormat, in) || !BitmapFormatOf(destinationFormat, out))
    return Fail(CS_ERROR_INVALID_PARAMETER);
  // A row of 10 pixels at 3 bytes needs 30. A stride of 32 is accepted, 29 is refused, and 0 means
  // rows without gaps. 64 bits keep the product from overflowing.
  const uint64_t inRow = uint64_t(width) * in.bytesPerPixel, outRow = uint64_t(width) * out.bytesPerPixel;
  if ((sourceStride != 0 && sourceStride < inRow) || (destinationStride != 0 && destinationStride < outRow))
    return Fail(CS_ERROR_INVALID_PARAMETER);
  // Held until the last row, callback included. The mutex is not recursive, so the callback must
  // not translate with the same transform.
  std::lock_guard<std::mutex> guard(transform->lock);
  cmsHTRANSFORM lcms;
  try {
    lcms = transform->For(in.lcms, out.lcms);
  } catch (const std::bad_alloc&) {
    return Fail(CS_ERROR_NOT_ENOUGH_MEMORY);
  }
  // The engine gives null when a format does not fit the spaces at the ends of the chain.
  if (lcms == nullptr) return Fail(CS_ERROR_INVALID_COLORSPACE);
  const uint8_t* from = static_cast<const uint8_t*>(source);
  uint8_t* to = static_cast<uint8_t*>(destination);
  for (uint32_t row = 0; row < height; ++row) {
    cmsDoTransform(lcms, from, to, width);
    from += sourceStride != 0 ? sourceStride : inRow;
    to += destinationStride != 0 ? destinationStride : outRow;
    // Called after each row with the number of rows done, from 1 to height. A zero answer stops
    // the work and makes the call fail, but the rows already written stay.
    if (callback != nullptr && !callback(row + 1, height, callbackData)) return Fail(CS_ERROR_INVALID_PARAMETER);
  }
  return true;
}

CSBool TranslateColors(HTRANSFORM transform, const COLOR* source, uint32_t count, uint32_t sourceType,
                       COLOR* destination, uint32_t destinationType) {
  // Null arrays are accepted when there is nothing to translate.
  if (transform == nullptr || (count != 0 && (source == nullptr || destination == nullptr)))
    return Fail(CS_ERROR_INVALID_PARAMETER);
  ColorFormat in, out;
  if (!ColorFormatOf(sourceType, in) || !ColorFormatOf(destinationType, out)) return Fail(CS_ERROR_INVALID_COLORSPACE);
  std::lock_guard<std::mutex> guard(transform->lock);
  try {
    cmsHTRANSFORM lcms = transform->For(in.lcms, out.lcms);
    if (lcms == nullptr) return Fail(CS_ERROR_INVALID_COLORSPACE);
    // Packed copies: a colour record is wider than the pixel that the engine reads.
    std::vector<uint8_t> packedIn(size_t(count) * 8), packedOut(size_t(count) * 8);
    // Three 16-bit channels take 6 bytes, five 8-bit channels take 5. Colours are packed at this
    // distance, so the third RGB colour starts at byte 12.
    const size_t inBytes = in.words ? in.channels * 2 : in.channels;
    const size_t outBytes = out.words ? out.channels * 2 : out.channels;
    for (uint32_t i = 0; i < count; ++i) std::memcpy(packedIn.data() + i * inBytes, source[i].bytes, inBytes);
    cmsDoTransform(lcms, packedIn.data(), packedOut.data(), count);
    for (uint32_t i = 0; i < count; ++i) {
      // Clears the channels that the target type does not use. The whole input was packed before
      // this loop, so source and destination may be the same array.
      std::memset(destination[i].bytes, 0, sizeof destination[i].bytes);
      std::memcpy(destination[i].bytes, packedOut.data() + i * outBytes, outBytes);
    }
  } catch (const std::bad_alloc&) {
    return Fail(CS_ERROR_NOT_ENOUGH_MEMORY);
  }
  return true;
}

CSBool GetPS2ColorRenderingDictionary(HPROFILE profile, uint32_t intent, uint8_t* buffer, uint32_t* size,
                                      CSBool* binary) {
  // Only text output is offered; a caller that asks for binary data is refused.
  if (profile == nullptr || size == nullptr || (binary != nullptr && *binary)) return Fail(CS_ERROR_INVALID_PARAMETER);
  cmsHPROFILE handle = profile->data->handle;
  if (handle == nullptr) return Fail(CS_ERROR_INVALID_PROFILE);
  // Without a buffer the engine only counts the bytes, and 0 means that it could not produce the
  // dictionary.
  const cmsUInt32Number needed = cmsGetPostScriptCRD(Context(), handle, intent, 0, nullptr, 0);
  return PostScriptResult(
      needed,
      [](cmsHPROFILE h, cmsUInt32Number i, void* b, cmsUInt32Number n, void*) {
        return cmsGetPostScriptCRD(Context(), h, i, 0, b, n);
      },
      handle, intent, nullptr, buffer, size);
}

CSBool GetPS2ColorSpaceArray(HPROFILE profile, uint32_t intent, uint32_t csaType, uint8_t* buffer, uint32_t* size,
                             CSBool* binary) {
  if (profile == nullptr || size == nullptr || (binary != nullptr && *binary)) return Fail(CS_ERROR_INVALID_PARAMETER);
  cmsHPROFILE handle = profile->data->handle;
  if (handle == nullptr) return Fail(CS_ERROR_INVALID_PROFILE);
  // Stays 0 for a data space that has no matching array type, and the test after the switch then
  // refuses it.
  uint32_t expected = 0;
  switch (profile->data->DataSpace()) {
    case 0x434D594Bu: expected = CSA_CMYK; break;
    case 0x47524159u: expected = CSA_GRAY; break;
    case kLabSpace: expected = CSA_Lab; break;
    case 0x52474220u: expected = CSA_RGB; break;
    case kXYZSpace: expected = CSA_ABC; break;
    default: break;
  }
  // The caller cannot choose freely: an RGB profile, for example, yields an array only for
  // CSA_RGB.
  if (expected == 0 || csaType != expected) return Fail(CS_ERROR_INVALID_COLORSPACE);
  const cmsUInt32Number needed = cmsGetPostScriptCSA(Context(), handle, intent, 0, nullptr, 0);
  return PostScriptResult(
      needed,
      [](cmsHPROFILE h, cmsUInt32Number i, void* b, cmsUInt32Number n, void*) {
        return cmsGetPostScriptCSA(Context(), h, i, 0, b, n);
      },
      handle, intent, nullptr, buffer, size);
}

uint32_t ColorSysGetLastError(void) { return gLastError; }

}  // extern "C"
