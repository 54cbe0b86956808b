#pragma once

#include <cstdint>

#include "base/container/GHashTable.h"
#include "base/holder/GCountedRef.h"
#include "colour/BCMTransform.h"

class BCMICCProfile;

// An ICC link: the engine transform, released when the last holder goes.
struct BCMLink {
  BCMTransformRef mTransform;
  // Raises BCMException "Link invalid" when there is no transform.
  BCMTransform& Get() const;
};

using BCMLinkRef = GCountedRef<BCMLink>;

// What a link is made of: the profiles (from the profile file cache), both intents, the black
// point flag and the engine that made it, so that a link of one engine is never handed to a
// conversion of the other.
struct BCMLinkKey {
  BCMICCProfile* mSource = nullptr;
  BCMICCProfile* mDestination = nullptr;
  BCMICCProfile* mDeviceLink = nullptr;
  int mSourceIntent = 0;
  int mDestinationIntent = 0;
  bool mBlackPointCompensation = false;
  int mEngineId = 0;

  uint32_t Hash() const;
  bool operator==(const BCMLinkKey& other) const;
};

inline uint32_t GHashValue(const BCMLinkKey& key) { return key.Hash(); }

// The process's links by key. Emptied when an ICC module is made, flushed or destroyed; steps
// keep their own references, so emptying does not end links in use.
class BCMLinkCache {
 public:
  static BCMLinkCache& Get();
  BCMLinkRef Find(const BCMLinkKey& key) const;
  void Put(const BCMLinkKey& key, const BCMLinkRef& link);
  void Empty();
  int Count() const { return mLinks.Count(); }

 private:
  BCMLinkCache() = default;
  GHashTable<BCMLinkKey, BCMLinkRef> mLinks;
};
