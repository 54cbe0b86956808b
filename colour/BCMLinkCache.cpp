/*
 * Keeps finished ICC links by key, so that equal conversions can share one transform. Hash and
 * comparison must agree: with a device link set, both leave out the source and destination
 * profiles.
 */
#include "colour/BCMLinkCache.h"

#include "colour/BCMException.h"
#include "colour/BCMICCProfile.h"

BCMTransform& BCMLink::Get() const {
  if (!mTransform) throw BCMException("Link invalid");
  return *mTransform;
}

// Swapped profiles hash alike, since ^ is symmetric, and operator== tells them apart. Source
// intent 2, destination intent 1 and black point compensation on engine 0 add 2 + 16 + 1 = 19.
uint32_t BCMLinkKey::Hash() const {
  const uint32_t extra = (mBlackPointCompensation ? 1u : 0u) + 16u * static_cast<uint32_t>(mDestinationIntent) +
                         static_cast<uint32_t>(mSourceIntent) + 256u * static_cast<uint32_t>(mEngineId);
  if (mDeviceLink != nullptr) return mDeviceLink->Hash() + extra;
  const uint32_t source = mSource != nullptr ? mSource->Hash() : 0;
  const uint32_t destination = mDestination != nullptr ? mDestination->Hash() : 0;
  return (source ^ destination) + extra;
}

namespace {

bool Same(BCMICCProfile* a, BCMICCProfile* b) {
  // A missing profile matches only another missing one.
  if (a == nullptr || b == nullptr) return a == b;
  return a->IsSameProfile(*b);
}

}  // namespace

bool BCMLinkKey::operator==(const BCMLinkKey& other) const {
  if (mSourceIntent != other.mSourceIntent || mDestinationIntent != other.mDestinationIntent ||
      mBlackPointCompensation != other.mBlackPointCompensation || mEngineId != other.mEngineId) {
    return false;
  }
  if (mDeviceLink != nullptr && other.mDeviceLink != nullptr) return Same(mDeviceLink, other.mDeviceLink);
  if ((mDeviceLink == nullptr) != (other.mDeviceLink == nullptr)) return false;
  return Same(mSource, other.mSource) && Same(mDestination, other.mDestination);
}

BCMLinkCache& BCMLinkCache::Get() {
  // Allocated once and never deleted, so static destructors can still use it at exit.
  static BCMLinkCache* cache = new BCMLinkCache;
  return *cache;
}

BCMLinkRef BCMLinkCache::Find(const BCMLinkKey& key) const {
  BCMLinkRef found;
  mLinks.Lookup(key, found);
  return found;
}

void BCMLinkCache::Put(const BCMLinkKey& key, const BCMLinkRef& link) { mLinks.Insert(key, link); }

void BCMLinkCache::Empty() { mLinks.RemoveAll(); }
