#pragma once

#include <cstdint>

#include "base/string/GBuffer.h"

// The key of the frame's service maps: a service name and an instance id, both 8-bit texts
// compared byte for byte. The instance id is empty for services that run once; library
// processors ("VC", "p1", ...) and monitors carry their own.
class GQXCServiceKey {
 public:
  GQXCServiceKey() = default;
  GQXCServiceKey(const GBuffer& serviceName, const GBuffer& instanceID)
      : mServiceName(serviceName), mInstanceID(instanceID) {}

  const GBuffer& GetServiceName() const { return mServiceName; }
  const GBuffer& GetInstanceID() const { return mInstanceID; }

  bool operator==(const GQXCServiceKey& other) const {
    return GBufferEqual(mServiceName, other.mServiceName) && GBufferEqual(mInstanceID, other.mInstanceID);
  }
  bool operator!=(const GQXCServiceKey& other) const { return !(*this == other); }
  uint32_t Hash() const { return mServiceName.Hash() ^ mInstanceID.Hash(); }

 private:
  GBuffer mServiceName;
  GBuffer mInstanceID;
};

inline uint32_t GHashValue(const GQXCServiceKey& key) { return key.Hash(); }
