/*
 * Builds and runs conversions that go through an ICC link. BCMCreateICCConversion settles on the
 * profiles, forms a cache key from them and finds or builds the link; the converter it returns
 * holds that link together with optional steps into and out of XYZ, and Run takes the values
 * through them in order. Calibrated and Lab colours are XYZ at the link, so they use the XYZ
 * profile there. Two CIE-based spaces need no link, nor do two spaces of one kind that share a
 * profile, unless a device link is given.
 */
#include "colour/BCMICCConverter.h"

#include "base/string/GBuffer.h"
#include "colour/BCMCIEConverter.h"
#include "colour/BCMCalGrayColorSpace.h"
#include "colour/BCMCalRGBColorSpace.h"
#include "colour/BCMColorValue.h"
#include "colour/BCMConversionBuilder.h"
#include "colour/BCMDeviceConverter.h"
#include "colour/BCMException.h"
#include "colour/BCMICCEngineSet.h"
#include "colour/BCMICCProfile.h"
#include "colour/BCMIdentityConverter.h"
#include "colour/BCMLabColorSpace.h"
#include "colour/BCMProfileCatalog.h"
#include "colour/BCMProfileFileCache.h"
#include "colour/GCSimpleException.h"

BCMICCConverter::BCMICCConverter(BCMDeviceConverter* applier, const BCMLinkRef& link, const BCMConverterRef& pre,
                                 const BCMConverterRef& post)
    : mApplier(applier), mLink(link), mPre(pre), mPost(post) {}

// The applier is null for Lab sources, which delete accepts.
BCMICCConverter::~BCMICCConverter() { delete mApplier; }

void BCMICCConverter::Run(const GTable<double>& input, const BCMFunctionList& functions,
                          const BCMFunction* undercolourRemoval, const BCMFunction* blackGeneration,
                          GTable<double>& output) {
  GTable<double> first, second;
  const GTable<double>* values = &input;
  if (mPre) {
    mPre->Run(input, functions, undercolourRemoval, blackGeneration, first);
    values = &first;
    if (mApplier != nullptr && functions.Count() > 0) {
      mApplier->ApplyFunctions(first, functions, second);
      values = &second;
    }
  } else if (mApplier != nullptr && functions.Count() > 0) {
    mApplier->ApplyFunctions(input, functions, first);
    values = &first;
  }
  GTable<double> linked;
  try {
    if (!mLink) throw BCMException("Link invalid");
    BCMTransform& transform = mLink->Get();
    // The first colour space of the link sets the input width and the last one the output width: 6
    // values through a link from 3 to 4 channels are 2 pixels and give 8 values.
    const int inChannels = transform.GetChannels(0);
    const int outChannels = transform.GetChannels(transform.GetColorSpaceCount() - 1);
    if (inChannels <= 0 || values->Count() % inChannels != 0) throw GCSimpleException(GCSimpleException::kInputCount);
    const int pixels = values->Count() / inChannels;
    // ApplyValues writes through a raw pointer, so the table must have its full size before the
    // call.
    for (int i = 0; i < pixels * outChannels; ++i) linked.Append(0);
    // Empty input skips the engine and yields an empty result.
    if (pixels > 0) transform.ApplyValues(pixels, values->Data(), linked.Data());
  } catch (const BCMException&) {
    throw GCSimpleException(GCSimpleException::kConversionFailed);
  }
  if (mPost) {
    // The functions belong to the source side, so the step after the link gets none.
    mPost->Run(linked, BCMFunctionList(), nullptr, nullptr, output);
  } else {
    output.CopyFrom(linked);
  }
}

namespace {

// Both Lab kinds fall to 0, which callers take as having no device family and so no applier.
int FamilyOf(int kind) {
  switch (kind) {
    case kBCMDeviceGray: case kBCMProfileGray: case kBCMCalGray: return kBCMGrayFamily;
    case kBCMDeviceRGB: case kBCMProfileRGB: case kBCMCalRGB: return kBCMRGBFamily;
    case kBCMDeviceCMYK: case kBCMProfileCMYK: return kBCMCMYKFamily;
    default: return 0;
  }
}

bool IsCIE(int kind) { return kind == kBCMCalGray || kind == kBCMCalRGB || kind == kBCMLab; }
bool IsDeviceOrProfile(int kind) {
  // The range tests rely on the device kinds, and likewise the profile kinds, having consecutive
  // codes.
  return (kind >= kBCMDeviceGray && kind <= kBCMDeviceCMYK) || (kind >= kBCMProfileGray && kind <= kBCMProfileLab);
}

// A CIE-based side gets the XYZ profile because the steps around the link translate its values.
// Otherwise the space's own profile wins over the value's default; the result may be null, which
// the caller must check.
BCMICCProfile* ProfileOf(const BCMColorValue& value, int kind) {
  if (IsCIE(kind)) {
    BCMProfileCatalog* catalog = BCMProfileCatalog::Get();
    if (catalog == nullptr) throw GCSimpleException(GCSimpleException::kNoXYZProfile);
    return catalog->GetXYZProfile();
  }
  BCMICCProfile* own = value.GetColorSpace()->GetICCProfile();
  return own != nullptr ? own : value.GetDefaultProfile();
}

// Translates the request's numbering into the engine's. The two middle intents swap: 2
// (saturation) stays 2, while 3 (relative colorimetric) becomes 1. Any value outside 1 to 4
// selects the profile's own intent.
int EngineIntent(int intent) {
  switch (intent) {
    case 1: return 0;
    case 2: return 2;
    case 3: return 1;
    case 4: return 3;
    default: return 4;
  }
}

// Reads the profiles whole into memory and links them on the current engine, so the engine must be
// selected beforehand. Only the destination intent reaches the engine. A device link takes
// precedence over the two profiles, which are then not read.
BCMLinkRef BuildLink(const BCMLinkKey& key) {
  BCMICCEngineSet& engines = BCMICCEngineSet::Get();
  const int intent = EngineIntent(key.mDestinationIntent);
  try {
    BCMTransformRef transform;
    if (key.mDeviceLink != nullptr) {
      GBuffer bytes;
      key.mDeviceLink->ReadAll(bytes);
      BCMProfileRef link = engines.OpenDeviceLink(bytes.Data(), static_cast<size_t>(bytes.Length()));
      transform = engines.CreateLinkFromDeviceLink(link, intent, 16, key.mBlackPointCompensation);
    } else {
      // The bytes stay alive until the link has been created, since the profiles are opened from
      // memory.
      GBuffer sourceBytes, destinationBytes;
      key.mSource->ReadAll(sourceBytes);
      key.mDestination->ReadAll(destinationBytes);
      BCMProfileRef source = engines.OpenProfile(sourceBytes.Data(), static_cast<size_t>(sourceBytes.Length()));
      BCMProfileRef destination =
          engines.OpenProfile(destinationBytes.Data(), static_cast<size_t>(destinationBytes.Length()));
      transform = engines.CreateLink(source, destination, intent, 16, key.mBlackPointCompensation);
    }
    return BCMLinkRef(new BCMLink{transform});
  } catch (const BCMException&) {
    throw GCSimpleException(GCSimpleException::kSystemColorManagement);
  }
}

// The casts hold only while each kind code is reported by its matching class. Device and profile
// kinds yield an empty reference, meaning their values enter the link directly.
BCMConverterRef PreStep(const BCMColorSpace& source) {
  switch (source.GetType()) {
    case kBCMCalGray: return BCMConverterRef(new BCMCalGrayToXYZ(static_cast<const BCMCalGrayColorSpace&>(source)));
    case kBCMCalRGB: return BCMConverterRef(new BCMCalRGBToXYZ(static_cast<const BCMCalRGBColorSpace&>(source)));
    case kBCMLab: return BCMConverterRef(new BCMLabToXYZ(static_cast<const BCMLabColorSpace&>(source)));
    default: return BCMConverterRef();
  }
}

// Source and target are the same family, so the object only applies functions. The caller takes
// ownership; null means that the kind has no family.
BCMDeviceConverter* Applier(int kind) {
  const int family = FamilyOf(kind);
  return family != 0 ? new BCMDeviceConverter(family, family) : nullptr;
}

}  // namespace

BCMConverterRef BCMCreateICCConversion(const BCMColorRequest& request, int engineCode) {
  const BCMColorSpace* sourceSpace = request.mSource.GetColorSpace();
  const BCMColorSpace* destinationSpace = request.mDestination.GetColorSpace();
  if (sourceSpace == nullptr || destinationSpace == nullptr) return BCMConverterRef();
  const int sourceKind = sourceSpace->GetType(), destinationKind = destinationSpace->GetType();
  if (!IsCIE(sourceKind) && !IsDeviceOrProfile(sourceKind)) return BCMConverterRef();
  if (!IsCIE(destinationKind) && !IsDeviceOrProfile(destinationKind)) return BCMConverterRef();
  // Between two CIE-based spaces the built-in conversion is exact: no link.
  if (IsCIE(sourceKind) && IsCIE(destinationKind)) return CreateBuiltInConversion(request);

  BCMProfileFileCache& files = BCMProfileFileCache::Get();
  BCMLinkKey key;
  key.mSourceIntent = request.mSource.GetRenderingIntent();
  key.mDestinationIntent = request.mDestination.GetRenderingIntent();
  key.mBlackPointCompensation = request.mBlackPointCompensation;
  BCMLinkRef link;
  if (request.mDeviceLink != nullptr) {
    key.mDeviceLink = files.GetDeviceLinkFile(request.mDeviceLink);
  } else {
    BCMICCProfile* source = ProfileOf(request.mSource, sourceKind);
    BCMICCProfile* destination = ProfileOf(request.mDestination, destinationKind);
    // Checked before the file cache is asked, so only existing profiles reach it.
    if (source == nullptr || destination == nullptr) throw GCSimpleException(GCSimpleException::kProfileUnreadable);
    key.mSource = files.GetProfileFile(source);
    key.mDestination = files.GetProfileFile(destination);
  }
  // Files are compared by pointer: profiles count as equal only when the cache returned one object
  // for both. Differing kinds still get a link even if they share a profile.
  const bool needsLink = key.mDeviceLink != nullptr || sourceKind != destinationKind || key.mSource != key.mDestination;
  if (!needsLink) {
    // Lab has no applier, so an identity step stands in; without it the result would be an empty
    // reference, which means no conversion exists.
    if (sourceKind == kBCMProfileLab) return BCMConverterRef(new BCMIdentityConverter);
    return BCMConverterRef(Applier(sourceKind));
  }
  // Selection comes first because both the engine id in the key and BuildLink depend on the
  // current engine.
  BCMICCEngineSet::Get().Select(engineCode);
  key.mEngineId = BCMICCEngineSet::Get().GetCurrent().GetEngineId();
  BCMLinkCache& cache = BCMLinkCache::Get();
  link = cache.Find(key);
  if (!link) {
    link = BuildLink(key);
    // Stored only after a successful build; when BuildLink throws, nothing is cached and the next
    // request tries again.
    cache.Put(key, link);
  }
  BCMConverterRef post;
  if (IsCIE(destinationKind)) post = BuildXYZToTarget(*destinationSpace);
  // The new converter becomes the owner of the applier.
  return BCMConverterRef(new BCMICCConverter(Applier(sourceKind), link, PreStep(*sourceSpace), post));
}
