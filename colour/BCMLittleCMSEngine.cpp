/*
 * Runs ICC colour conversion on Little CMS. Profile bytes become a LittleCMSHandle; the three
 * CreateLink functions check the engine, settle the intent, derive pixel formats from the
 * colour-space codes and let Wrap turn the result into a LittleCMSTransform. The sample layout is
 * thus fixed when the link is made, and later data must have that bit depth. Library messages go
 * to the debug log through a handler the constructor installs, while callers get a BCMException
 * when a null handle or an empty PostScript size comes back.
 */
#include "colour/BCMLittleCMSEngine.h"

#include <lcms2.h>

#include <ostream>
#include <vector>

#include "base/debug/GQXCDebugStream.h"
#include "colour/BCMException.h"
#include "colour/BCMProfileHandle.h"
#include "colour/BCMSignatures.h"

namespace {

constexpr cmsUInt32Number kBlackPointFlag = 0x2000;

// Tests the log first, so that nothing is formatted while it is off, and prints a null text as
// empty, since streaming a null char pointer is undefined.
void LogLittleCMSError(cmsContext, cmsUInt32Number code, const char* text) {
  GQXCDebugStream& log = GQXCDebugStream::Get();
  if (log.IsActive()) log << "Little CMS error " << code << ": " << (text != nullptr ? text : "") << std::endl;
}

// Owns the Little CMS profile: Get only lends it, and the destructor closes it.
class LittleCMSHandle : public BCMProfileHandle {
 public:
  LittleCMSHandle(cmsHPROFILE profile, bool deviceLink) : BCMProfileHandle(deviceLink), mProfile(profile) {}
  ~LittleCMSHandle() override { cmsCloseProfile(mProfile); }
  cmsHPROFILE Get() const { return mProfile; }

  int GetRenderingIntent() const override { return BCMReportedIntent(cmsGetHeaderRenderingIntent(mProfile)); }
  int GetInputColorSpace() const override { return BCMColorSpaceCode(cmsGetColorSpace(mProfile)); }
  int GetOutputColorSpace() const override { return BCMColorSpaceCode(cmsGetPCS(mProfile)); }

 protected:
  // When the profile has a colorant table, an index outside it gives "INVALID" and the built-in
  // names are not tried. Without a table, only profiles of major version 2 may use the built-in
  // names; a lookup that refuses raises, and one that succeeds without a name leaves "INVALID".
  std::string ColorantName(bool output, int index) const override {
    std::string name = "INVALID";
    const cmsTagSignature tag = output ? cmsSigColorantTableOutTag : cmsSigColorantTableTag;
    if (cmsIsTag(mProfile, tag)) {
      // The list belongs to the profile: Little CMS frees it with the profile.
      const cmsNAMEDCOLORLIST* list = static_cast<const cmsNAMEDCOLORLIST*>(cmsReadTag(mProfile, tag));
      if (list == nullptr) {
        throw BCMException(IsDeviceLink() ? "name of colorants could not be found"
                                          : "numberOfColournts could not be found");
      }
      // cmsNamedColorInfo takes no buffer length, so this array must be large enough for any name
      // it writes.
      char text[cmsMAX_PATH] = {};
      if (index >= 0 && static_cast<cmsUInt32Number>(index) < cmsNamedColorCount(list) &&
          cmsNamedColorInfo(list, static_cast<cmsUInt32Number>(index), text, nullptr, nullptr, nullptr, nullptr)) {
        name = text;
      }
      return name;
    }
    // The major version is the top byte: 0x02400000 >> 24 is 2 and passes, 0x04200000 gives 4 and
    // raises.
    if ((cmsGetEncodedICCversion(mProfile) >> 24) != 2) throw BCMException("unable to get colorant names");
    const char* builtIn = nullptr;
    if (!BCMBuiltInColorantName(output ? GetOutputColorSpace() : GetInputColorSpace(), index, builtIn)) {
      throw BCMException("unable to get colorant names");
    }
    if (builtIn != nullptr) name = builtIn;
    return name;
  }

 private:
  cmsHPROFILE mProfile;
};

class LittleCMSTransform : public BCMTransform {
 public:
  explicit LittleCMSTransform(cmsHTRANSFORM transform) : mTransform(transform) {}
  ~LittleCMSTransform() override { cmsDeleteTransform(mTransform); }

  // The count is in pixels, and their layout was fixed when the transform was made, so no channel
  // is exchanged here. cmsDoTransform reports no result, hence the constant true.
  bool ApplyBuffer(int count, const void* source, void* destination) override {
    if (count > 0) cmsDoTransform(mTransform, source, destination, static_cast<cmsUInt32Number>(count));
    return true;
  }

  // Passes the doubles through 16-bit words, so the transform must have been made with 16 bits.
  bool ApplyValues(int count, const double* source, double* destination) override {
    if (count <= 0) return true;
    const int first = FirstColorSpace(), last = LastColorSpace();
    const int inChannels = GetChannels(0), outChannels = GetChannels(GetColorSpaceCount() - 1);
    std::vector<uint16_t> in(static_cast<size_t>(count) * inChannels), out(static_cast<size_t>(count) * outChannels);
    // The packing depends on the channel, which is the remainder of the flat index: with three
    // channels, value 7 is channel 1 of pixel 2.
    for (size_t i = 0; i < in.size(); ++i) in[i] = BCMPackWord(first, static_cast<int>(i % inChannels), source[i]);
    cmsDoTransform(mTransform, in.data(), out.data(), static_cast<cmsUInt32Number>(count));
    for (size_t i = 0; i < out.size(); ++i)
      destination[i] = BCMUnpackWord(last, static_cast<int>(i % outChannels), out[i]);
    return true;
  }

 private:
  cmsHTRANSFORM mTransform;
};

// A handle of the other engine is refused here, whatever engine id it carries.
cmsHPROFILE Handle(const BCMProfileRef& ref) {
  auto* handle = dynamic_cast<LittleCMSHandle*>(ref.GetHandle());
  if (handle == nullptr) throw BCMException("profile invalid");
  return handle->Get();
}

// Compares only the engine id; Handle tests the type of the object itself.
void CheckEngine(const BCMProfileRef& ref) {
  if (ref.GetEngineId() != BCMICCEngine::kLittleCMSEngineId) throw BCMException("Profiles do not match");
}

// Takes over the new transform and records n codes and channel counts in profile order, because
// ApplyValues reads the first as the source and the last as the destination.
BCMTransformRef Wrap(cmsHTRANSFORM made, const int* codes, const int* channels, int n) {
  if (made == nullptr) throw BCMException("Error creating Link");
  auto* transform = new LittleCMSTransform(made);
  BCMTransformRef held(transform);
  for (int i = 0; i < n; ++i) {
    transform->AddColorSpace(codes[i]);
    transform->AddChannels(channels[i]);
  }
  return held;
}

bool WritePostScript(cmsUInt32Number size, const std::vector<char>& text, BCMPostScriptWriter writer, void* context) {
  return writer(size, text.data(), context) == size;
}

}  // namespace

// The handler is set for the library's default context, not for this engine object alone.
BCMLittleCMSEngine::BCMLittleCMSEngine() { cmsSetLogErrorHandler(LogLittleCMSError); }

// Composes a Little CMS format word: the colour space is shifted left by 16, the channel count by
// 3, and the low bits give the bytes per sample. For 8-bit RGB that is (4 << 16) + (3 << 3) + 1 =
// 0x40019, and adding 1 makes it two bytes. The 5 to 8 channel codes leave the colour space at 0
// and have no 16-bit format here.
uint32_t BCMLittleCMSEngine::LittleCMSPixelFormat(int code, int bits) {
  if (bits != 8 && bits != 16) throw BCMException("bitsPerSample not 8 or 16");
  const bool wide = bits == 16;
  switch (code) {
    case kBCMCodeXYZ: return 0x90019 + (wide ? 1 : 0);
    case kBCMCodeLab: return 0xA0019 + (wide ? 1 : 0);
    case kBCMCodeRGB: return 0x40019 + (wide ? 1 : 0);
    case kBCMCodeGray: return 0x30009 + (wide ? 1 : 0);
    case kBCMCodeCMYK: return 0x60021 + (wide ? 1 : 0);
    case kBCMCode5CLR: return wide ? 0 : 0x29;
    case kBCMCode6CLR: return wide ? 0 : 0x31;
    case kBCMCode7CLR: return wide ? 0 : 0x39;
    case kBCMCode8CLR: return wide ? 0 : 0x41;
    default: return 0;
  }
}

// Little CMS takes its own copy of the bytes, so data need not outlive the call.
BCMProfileRef BCMLittleCMSEngine::OpenProfile(const void* data, size_t size) {
  cmsHPROFILE profile = cmsOpenProfileFromMem(data, static_cast<cmsUInt32Number>(size));
  if (profile == nullptr) throw BCMException("Could not open profile");
  return BCMProfileRef(new LittleCMSHandle(profile, false), kLittleCMSEngineId);
}

// Differs from OpenProfile only in the flag that marks the handle as a device link.
BCMProfileRef BCMLittleCMSEngine::OpenDeviceLink(const void* data, size_t size) {
  cmsHPROFILE profile = cmsOpenProfileFromMem(data, static_cast<cmsUInt32Number>(size));
  if (profile == nullptr) throw BCMException("Could not open profile");
  return BCMProfileRef(new LittleCMSHandle(profile, true), kLittleCMSEngineId);
}

// Engine ids are checked before intent 4 is replaced, so the destination asked for its intent
// carries this engine's id. A bit depth other than 8 or 16 raises in LittleCMSPixelFormat while
// the arguments are evaluated, before any transform exists.
BCMTransformRef BCMLittleCMSEngine::CreateLink(const BCMProfileRef& source, const BCMProfileRef& destination,
                                               int intent, int bits, bool bpc) {
  CheckEngine(source);
  CheckEngine(destination);
  if (intent == 4) intent = destination.GetRenderingIntent();
  intent = IntentToEngine(intent);
  const int codes[2] = {source.GetColorSpace(), destination.GetColorSpace()};
  const int channels[2] = {source.GetChannels(), destination.GetChannels()};
  cmsHTRANSFORM made = cmsCreateTransform(Handle(source), LittleCMSPixelFormat(codes[0], bits), Handle(destination),
                                          LittleCMSPixelFormat(codes[1], bits), static_cast<cmsUInt32Number>(intent),
                                          bpc ? kBlackPointFlag : 0);
  return Wrap(made, codes, channels, 2);
}

BCMTransformRef BCMLittleCMSEngine::CreateLinkFromDeviceLink(const BCMProfileRef& link, int intent, int bits,
                                                             bool bpc) {
  CheckEngine(link);
  if (intent == 4) intent = link.GetRenderingIntent();
  intent = IntentToEngine(intent);
  const int codes[2] = {link.GetInputColorSpace(), link.GetOutputColorSpace()};
  const int channels[2] = {link.GetInputChannels(), link.GetOutputChannels()};
  // The output profile is null because a device link already holds both sides; the two formats
  // come from its input and output spaces.
  cmsHTRANSFORM made = cmsCreateTransform(Handle(link), LittleCMSPixelFormat(codes[0], bits), nullptr,
                                          LittleCMSPixelFormat(codes[1], bits), static_cast<cmsUInt32Number>(intent),
                                          bpc ? kBlackPointFlag : 0);
  return Wrap(made, codes, channels, 2);
}

BCMTransformRef BCMLittleCMSEngine::CreateLinkFromProfiles(const GTable<BCMProfileRef>& profiles, int intent,
                                                           int bits, bool bpc) {
  // Must come first: the last profile is indexed for intent 4, and front and back need at least
  // one code.
  if (profiles.Count() == 0) throw BCMException("Error creating Link");
  for (const BCMProfileRef& p : profiles) CheckEngine(p);
  if (intent == 4) intent = profiles[profiles.Count() - 1].GetRenderingIntent();
  intent = IntentToEngine(intent);
  std::vector<cmsHPROFILE> handles;
  std::vector<int> codes, channels;
  for (const BCMProfileRef& p : profiles) {
    handles.push_back(Handle(p));
    codes.push_back(p.GetColorSpace());
    channels.push_back(p.GetChannels());
  }
  // Only the two ends of the chain have a pixel layout. The codes in between are still recorded by
  // Wrap, but choose no format.
  cmsHTRANSFORM made = cmsCreateMultiprofileTransform(
      handles.data(), static_cast<cmsUInt32Number>(handles.size()), LittleCMSPixelFormat(codes.front(), bits),
      LittleCMSPixelFormat(codes.back(), bits), static_cast<cmsUInt32Number>(intent), bpc ? kBlackPointFlag : 0);
  return Wrap(made, codes.data(), channels.data(), static_cast<int>(codes.size()));
}

// Little CMS returns the needed size when called without a buffer, and 0 is treated as failure.
// The second call must repeat the same intent and flags, or the text might not fit that size.
// False means that the writer did not take exactly size bytes.
bool BCMLittleCMSEngine::GetRenderingDictionary(const BCMProfileRef& profile, int intent, BCMPostScriptWriter writer,
                                                void* context, bool bpc) {
  const cmsUInt32Number engineIntent = static_cast<cmsUInt32Number>(IntentToEngine(intent));
  const cmsUInt32Number flags = bpc ? kBlackPointFlag : 0;
  const cmsUInt32Number size = cmsGetPostScriptCRD(nullptr, Handle(profile), engineIntent, flags, nullptr, 0);
  if (size == 0) throw BCMException("Error Creating Postscript");
  std::vector<char> text(size);
  cmsGetPostScriptCRD(nullptr, Handle(profile), engineIntent, flags, text.data(), size);
  return WritePostScript(size, text, writer, context);
}

// Works in the same two steps as the rendering dictionary. The flags are 0 in both calls, as this
// method has no black point argument.
bool BCMLittleCMSEngine::GetColorSpaceArray(const BCMProfileRef& profile, int intent, BCMPostScriptWriter writer,
                                            void* context) {
  const cmsUInt32Number engineIntent = static_cast<cmsUInt32Number>(IntentToEngine(intent));
  const cmsUInt32Number size = cmsGetPostScriptCSA(nullptr, Handle(profile), engineIntent, 0, nullptr, 0);
  if (size == 0) throw BCMException("Error Creating Postscript");
  std::vector<char> text(size);
  cmsGetPostScriptCSA(nullptr, Handle(profile), engineIntent, 0, text.data(), size);
  return WritePostScript(size, text, writer, context);
}
