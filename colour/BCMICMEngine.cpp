/*
 * Runs ICC colour conversion on the platform's colour system. Profile bytes become an ICMHandle in
 * Open; the three CreateLink functions settle the rendering intent, refuse profiles of another
 * engine and pass the native handles, with each colour-space code and channel count, to Make,
 * which wraps the system's transform in an ICMTransform. The bit depth given there decides which
 * Apply method will work: 8 for packed pixels, 16 for floating-point values. Failures to open,
 * link or convert raise BCMException, while the two PostScript exports return false when the
 * system or the writer refuses.
 */
#include "colour/BCMICMEngine.h"

#include <cstring>
#include <vector>

#include "colour/BCMException.h"
#include "colour/BCMProfileHandle.h"
#include "colour/BCMSignatures.h"
#include "platform/colorsys/ColorSys.h"

namespace {

constexpr uint32_t kLinkFlags = 0x10003;  // best mode with gamut checking
// The colorant table has 12 bytes before its first entry, and each entry takes 38 bytes, of which
// the first 32 are the name. Entry 2 therefore starts at 12 + 38 * 2 = 88 and ends at 126.
constexpr uint32_t kColorantHead = 12;
constexpr uint32_t kColorantEntry = 38;
constexpr uint32_t kColorantNameBytes = 32;

// Owns the open system profile and closes it on destruction, so a handle from Get must not be used
// once this object is gone. Nothing is cached: each query reads the header again.
class ICMHandle : public BCMProfileHandle {
 public:
  ICMHandle(HPROFILE profile, bool deviceLink) : BCMProfileHandle(deviceLink), mProfile(profile) {}
  ~ICMHandle() override { CloseColorProfile(mProfile); }
  HPROFILE Get() const { return mProfile; }

  PROFILEHEADER Header() const {
    PROFILEHEADER header;
    // Zeroed first, so that a header the system does not fill gives zero fields and not stale
    // memory.
    std::memset(&header, 0, sizeof header);
    GetColorProfileHeader(mProfile, &header);
    return header;
  }
  int GetRenderingIntent() const override { return BCMReportedIntent(Header().phRenderingIntent); }
  int GetInputColorSpace() const override { return BCMColorSpaceCode(Header().phDataColorSpace); }
  int GetOutputColorSpace() const override { return BCMColorSpaceCode(Header().phConnectionSpace); }

 protected:
  // Takes the name from the profile's colorant table when that holds the entry, else from the
  // built-in names for the colour space on the requested side. An index past the table is
  // therefore no error by itself; an exception comes only when the built-in lookup refuses too. A
  // lookup that succeeds without a name gives an empty string.
  std::string ColorantName(bool output, int index) const override {
    const uint32_t tag = output ? kBCMTagColorantTableOut : kBCMTagColorantTable;
    uint32_t size = 0;
    // Called without a buffer, this asks only for the tag's size; the second call fetches the
    // bytes.
    if (index >= 0 && GetColorProfileElement(mProfile, tag, 0, &size, nullptr, nullptr)) {
      std::vector<char> bytes(size + 1, '\0');
      // The table comes with imported profiles: an entry is read only when the tag holds it.
      const uint64_t end = kColorantHead + uint64_t(kColorantEntry) * (static_cast<uint64_t>(index) + 1);
      // The end was computed in 64 bits, so that a large index cannot wrap round and pass this
      // test: index 0 needs 50 bytes, index 3 needs 164.
      if (GetColorProfileElement(mProfile, tag, 0, &size, bytes.data(), nullptr) && end <= size) {
        const char* name = bytes.data() + kColorantHead + kColorantEntry * static_cast<uint32_t>(index);
        // A name that fills all 32 bytes has no terminator, so the length is bounded by the field.
        return std::string(name, strnlen(name, kColorantNameBytes));
      }
    }
    const PROFILEHEADER header = Header();
    const int code = BCMColorSpaceCode(output ? header.phConnectionSpace : header.phDataColorSpace);
    const char* builtIn = nullptr;
    if (!BCMBuiltInColorantName(code, index, builtIn)) throw BCMException("unable to get colorant names");
    return builtIn != nullptr ? builtIn : "";
  }

 private:
  HPROFILE mProfile;
};

// Owns the system transform. Make records the colour-space codes and channel counts in profile
// order after construction, and both Apply methods take the source layout from the first and the
// destination layout from the last, so neither may run before that.
class ICMTransform : public BCMTransform {
 public:
  ICMTransform(HTRANSFORM transform, int bits) : mTransform(transform), mBits(bits) {}
  ~ICMTransform() override { DeleteColorTransform(mTransform); }

  // Converts count packed 8-bit pixels. The formats are checked before the count, so a space
  // without a bitmap format raises even for an empty run.
  bool ApplyBuffer(int count, const void* source, void* destination) override {
    if (mBits != 8) throw BCMException("bitsPerSample can only be 8 for this function try the other match color function");
    const int first = FirstColorSpace(), last = LastColorSpace();
    const uint32_t sourceFormat = BCMICMEngine::ICMBitmapFormat(first, 8);
    const uint32_t destinationFormat = BCMICMEngine::ICMBitmapFormat(last, 8);
    if (sourceFormat == 0 || destinationFormat == 0) throw BCMException("Could not get bitmap format");
    if (count <= 0) return true;
    // The caller's pixels are exchanged in a copy: its buffer is input, never scratch space.
    std::vector<uint8_t> exchanged;
    const void* input = source;
    if (BCMICMEngine::NeedsExchange(first, 8)) {
      const uint8_t* bytes = static_cast<const uint8_t*>(source);
      // At 8 bits only XYZ and Lab are exchanged, both with three channels, hence count * 3 bytes.
      exchanged.assign(bytes, bytes + static_cast<size_t>(count) * 3);
      SwapFirstAndThird(exchanged.data(), count);
      input = exchanged.data();
    }
    // The whole run is passed as one row of count pixels.
    if (!TranslateBitmapBits(mTransform, input, sourceFormat, static_cast<uint32_t>(count), 1, 0, destination,
                             destinationFormat, 0, nullptr, 0)) {
      throw BCMException("Unable to preform color transform");
    }
    if (BCMICMEngine::NeedsExchange(last, 8)) SwapFirstAndThird(static_cast<uint8_t*>(destination), count);
    return true;
  }

  // Converts interleaved doubles by way of one COLOR per pixel: with three channels, channel 1 of
  // pixel 2 is read from source[7]. Channels beyond the eighth are neither read nor written.
  bool ApplyValues(int count, const double* source, double* destination) override {
    if (mBits != 16) throw BCMException("MbitsPerSample should be 16 if 8 try other match color function");
    const int first = FirstColorSpace(), last = LastColorSpace();
    const uint32_t destinationType = BCMICMEngine::ICMColorType(last);
    const uint32_t sourceType = BCMICMEngine::ICMColorType(first);
    if (count <= 0) return true;
    const int inChannels = GetChannels(0), outChannels = GetChannels(GetColorSpaceCount() - 1);
    std::vector<COLOR> in(static_cast<size_t>(count)), out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      // Clearing the whole COLOR leaves the channels that Pack does not set at zero.
      std::memset(&in[i], 0, sizeof(COLOR));
      for (int c = 0; c < inChannels && c < 8; ++c) Pack(first, c, source[i * inChannels + c], in[i]);
    }
    if (!TranslateColors(mTransform, in.data(), static_cast<uint32_t>(count), sourceType, out.data(), destinationType)) {
      throw BCMException("Unable to preform color transform");
    }
    for (int i = 0; i < count; ++i) {
      for (int c = 0; c < outChannels && c < 8; ++c) destination[i * outChannels + c] = Unpack(last, c, out[i]);
    }
    return true;
  }

 private:
  // Picks the codes whose channels travel as bytes; the others use up to four 16-bit words. The
  // 4CLR code is excluded by name, so that it takes the word path wherever its value falls.
  static bool ByteChannels(int code) { return code >= kBCMCode5CLR && code != kBCMCode4CLR && code <= kBCMCode8CLR; }

  static void Pack(int code, int c, double v, COLOR& color) {
    if (ByteChannels(code)) {
      // Rounds to the nearest byte and clamps: 0.5 gives 0.5 * 255 + 0.5 = 128, 1.2 gives 306.5
      // and is cut to 255, and a negative result becomes 0.
      double scaled = v * 255 + 0.5;
      color.bytes[c] = static_cast<uint8_t>(scaled < 0 ? 0 : scaled > 255 ? 255 : scaled);
    } else if (c < 4) {
      // XYZ and the 3-channel colours travel in 1.15 fixed point, like XYZ.
      color.words[c] = BCMPackWord(code == kBCMCode3CLR ? kBCMCodeXYZ : code, c, v);
    }
  }

  // Reverses Pack for one channel: byte 128 comes back as 128 / 255, about 0.502. Past the fourth
  // word there is nothing to read, so the result is 0.
  static double Unpack(int code, int c, const COLOR& color) {
    if (ByteChannels(code)) return color.bytes[c] / 255.0;
    return c < 4 ? BCMUnpackWord(code == kBCMCode3CLR ? kBCMCodeXYZ : code, c, color.words[c]) : 0;
  }

  // Works in place and is its own inverse: 10, 20, 30 becomes 30, 20, 10, so one routine serves
  // both directions.
  static void SwapFirstAndThird(uint8_t* pixels, int count) {
    for (int i = 0; i < count; ++i) std::swap(pixels[3 * i], pixels[3 * i + 2]);
  }

  HTRANSFORM mTransform;
  int mBits;
};

// Lends the native handle without passing ownership. The cast refuses a handle of another engine
// and a null one alike.
HPROFILE Handle(const BCMProfileRef& ref) {
  auto* handle = dynamic_cast<ICMHandle*>(ref.GetHandle());
  if (handle == nullptr) throw BCMException("profile invalid");
  return handle->Get();
}

BCMProfileRef Open(const void* data, size_t size, bool deviceLink) {
  PROFILE descriptor{PROFILE_MEMBUFFER, data, static_cast<uint32_t>(size)};
  HPROFILE profile = OpenColorProfileA(&descriptor, PROFILE_READ, 0, CS_OPEN_EXISTING);
  CSBool valid = true;
  if (profile == nullptr || !IsColorProfileValid(profile, &valid) || !valid) {
    // No ICMHandle owns the profile yet, so it must be closed here before the throw.
    if (profile != nullptr) CloseColorProfile(profile);
    throw BCMException("created profile is invalid");
  }
  return BCMProfileRef(new ICMHandle(profile, deviceLink), BCMICCEngine::kSystemEngineId);
}

// Codes and channels run in parallel but may outnumber the handles: a device link is one handle
// with two colour spaces. The bit depth is checked before the system creates anything, so a
// refusal leaves nothing to release.
BCMTransformRef Make(const std::vector<HPROFILE>& handles, int intent, int bits, const std::vector<int>& codes,
                     const std::vector<int>& channels) {
  if (bits != 8 && bits != 16) throw BCMException("bitsPerSample not 8 or 16");
  // The system takes one intent per profile, so the same value is repeated for each handle.
  std::vector<uint32_t> intents(handles.size(), static_cast<uint32_t>(intent));
  HTRANSFORM made = CreateMultiProfileTransform(handles.data(), static_cast<uint32_t>(handles.size()), intents.data(),
                                                static_cast<uint32_t>(intents.size()), kLinkFlags, 0);
  if (made == nullptr) throw BCMException("Error Creating Link");
  auto* transform = new ICMTransform(made, bits);
  BCMTransformRef held(transform);
  // The order matters: the Apply methods read the first entry as the source and the last as the
  // destination.
  for (size_t i = 0; i < codes.size(); ++i) {
    transform->AddColorSpace(codes[i]);
    transform->AddChannels(channels[i]);
  }
  return held;
}

// Succeeds only when the writer reports having taken all size bytes, so a short write counts as a
// failure.
bool WriteResource(const std::vector<uint8_t>& text, uint32_t size, BCMPostScriptWriter writer, void* context) {
  return writer(size, reinterpret_cast<const char*>(text.data()), context) == size;
}

}  // namespace

// A result of 0 makes ApplyBuffer raise. The 3-channel device code has no format at either depth,
// so it can be converted only through ApplyValues; CMYK and the 5 to 8 channel codes have none at
// 16 bits.
uint32_t BCMICMEngine::ICMBitmapFormat(int code, int bits) {
  const bool wide = bits == 16;
  switch (code) {
    case kBCMCodeXYZ: return wide ? 0x501 : 0x201;
    case kBCMCodeLab: return wide ? 0x503 : 0x203;
    case kBCMCodeRGB: return wide ? 0xA : 0x4;
    case kBCMCodeGray: return wide ? 0x505 : 0x209;
    case kBCMCodeCMYK: return wide ? 0 : 0x305;
    case kBCMCode5CLR: return wide ? 0 : 0x205;
    case kBCMCode6CLR: return wide ? 0 : 0x206;
    case kBCMCode7CLR: return wide ? 0 : 0x207;
    case kBCMCode8CLR: return wide ? 0 : 0x208;
    default: return 0;
  }
}

// ApplyBuffer asks with 8 bits, where RGB keeps its order; only 16-bit RGB is exchanged.
bool BCMICMEngine::NeedsExchange(int code, int bits) {
  return code == kBCMCodeXYZ || code == kBCMCodeLab || (code == kBCMCodeRGB && bits == 16);
}

uint32_t BCMICMEngine::ICMColorType(int code) {
  switch (code) {
    case kBCMCodeXYZ: return COLOR_XYZ;
    case kBCMCodeLab: return COLOR_Lab;
    case kBCMCodeRGB: return COLOR_RGB;
    case kBCMCodeGray: return COLOR_GRAY;
    case kBCMCodeCMYK: return COLOR_CMYK;
    case kBCMCode3CLR: return COLOR_3_CHANNEL;
    case kBCMCode5CLR: return COLOR_5_CHANNEL;
    case kBCMCode6CLR: return COLOR_6_CHANNEL;
    case kBCMCode7CLR: return COLOR_7_CHANNEL;
    case kBCMCode8CLR: return COLOR_8_CHANNEL;
    default: throw BCMException("Invalid Color Space");
  }
}

BCMProfileRef BCMICMEngine::OpenProfile(const void* data, size_t size) { return Open(data, size, false); }
BCMProfileRef BCMICMEngine::OpenDeviceLink(const void* data, size_t size) { return Open(data, size, true); }

// Intent 4 stands for the destination profile's own intent; an empty destination is not asked for
// one and is left to the checks that follow. The value 20 is refused after the mapping by
// IntentToEngine. The last argument has no effect on this engine.
BCMTransformRef BCMICMEngine::CreateLink(const BCMProfileRef& source, const BCMProfileRef& destination, int intent,
                                         int bits, bool) {
  if (intent == 4 && !destination.IsEmpty()) intent = destination.GetRenderingIntent();
  intent = IntentToEngine(intent);
  if (source.GetEngineId() != kSystemEngineId || destination.GetEngineId() != kSystemEngineId) {
    throw BCMException("Profiles do not match");
  }
  if (intent == 20) throw BCMException("invalid rendering intent");
  return Make({Handle(source), Handle(destination)}, intent, bits, {source.GetColorSpace(), destination.GetColorSpace()},
              {source.GetChannels(), destination.GetChannels()});
}

// A device link holds both sides of the conversion, so one handle goes to Make with the codes and
// channel counts of its input and its output.
BCMTransformRef BCMICMEngine::CreateLinkFromDeviceLink(const BCMProfileRef& link, int intent, int bits, bool) {
  if (intent == 4 && !link.IsEmpty()) intent = link.GetRenderingIntent();
  intent = IntentToEngine(intent);
  if (link.GetEngineId() != kSystemEngineId) throw BCMException("Error misMatchingTypes");
  if (intent == 20) throw BCMException("invalid rendering intent");
  return Make({Handle(link)}, intent, bits, {link.GetInputColorSpace(), link.GetOutputColorSpace()},
              {link.GetInputChannels(), link.GetOutputChannels()});
}

// An empty table must be refused first, since intent 4 indexes the last profile. Every engine id
// is checked before any native handle is taken.
BCMTransformRef BCMICMEngine::CreateLinkFromProfiles(const GTable<BCMProfileRef>& profiles, int intent, int bits,
                                                     bool) {
  if (profiles.Count() == 0) throw BCMException("Error Creating Link");
  if (intent == 4) intent = profiles[profiles.Count() - 1].GetRenderingIntent();
  intent = IntentToEngine(intent);
  for (const BCMProfileRef& p : profiles) {
    if (p.GetEngineId() != kSystemEngineId) throw BCMException("Profiles do not match");
  }
  if (intent == 20) throw BCMException("invalid rendering intent");
  std::vector<HPROFILE> handles;
  std::vector<int> codes, channels;
  for (const BCMProfileRef& p : profiles) {
    handles.push_back(Handle(p));
    codes.push_back(p.GetColorSpace());
    channels.push_back(p.GetChannels());
  }
  return Make(handles, intent, bits, codes, channels);
}

// The first system call, without a buffer, only yields the size; the second fills the text. It
// takes size by address too, and the writer is given the value it leaves.
bool BCMICMEngine::GetRenderingDictionary(const BCMProfileRef& profile, int intent, BCMPostScriptWriter writer,
                                          void* context, bool) {
  HPROFILE handle = Handle(profile);
  CSBool binary = false;
  uint32_t size = 0;
  if (!GetPS2ColorRenderingDictionary(handle, static_cast<uint32_t>(intent), nullptr, &size, &binary)) return false;
  std::vector<uint8_t> text(size);
  if (!GetPS2ColorRenderingDictionary(handle, static_cast<uint32_t>(intent), text.data(), &size, &binary)) return false;
  return WriteResource(text, size, writer, context);
}

bool BCMICMEngine::GetColorSpaceArray(const BCMProfileRef& profile, int intent, BCMPostScriptWriter writer,
                                      void* context) {
  HPROFILE handle = Handle(profile);
  PROFILEHEADER header;
  if (!GetColorProfileHeader(handle, &header)) return false;
  uint32_t type = 0;
  // The system must be told which kind of array to build, so it is chosen from the profile's data
  // colour space. A space not listed ends here with false, before any PostScript is made.
  switch (header.phDataColorSpace) {
    case kBCMSpaceCMYK: type = CSA_CMYK; break;
    case kBCMSpaceGray: type = CSA_GRAY; break;
    case kBCMSpaceLab: type = CSA_Lab; break;
    case kBCMSpaceRGB: type = CSA_RGB; break;
    case kBCMSpaceXYZ: type = CSA_ABC; break;
    default: return false;
  }
  CSBool binary = false;
  uint32_t size = 0;
  if (!GetPS2ColorSpaceArray(handle, static_cast<uint32_t>(intent), type, nullptr, &size, &binary)) return false;
  std::vector<uint8_t> text(size);
  if (!GetPS2ColorSpaceArray(handle, static_cast<uint32_t>(intent), type, text.data(), &size, &binary)) return false;
  return WriteResource(text, size, writer, context);
}

int BCMICMEngine::SelectCMM(int which) {
  // The leading :: reaches the system's function; without it the name would find this method.
  const CSBool result = ::SelectCMM(which == 1 ? kBCMAdobeCMM : kBCMWindowsCMM);
  if (result == 0) throw BCMException("Could not select CMM");
  return result;
}
