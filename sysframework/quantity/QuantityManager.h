#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/quantity/UnitDimension.h"

namespace NimSys {
// Sent with a BroadcastSingleParameter<std::string> holding the quantity's name.
constexpr uint32_t kMessageQuantityUnitChanged = FourCharCode("QquC");

// The units quantities are shown in ("LENGTH" in millimetres with 3 decimals, "RESOLUTION" in
// pixels per inch with 1); listeners hear when a quantity's unit changes. GUI thread only.
class QuantityManager : public Broadcaster {
 public:
  static QuantityManager& Get();

  // The neutral dimension for an unknown name.
  UnitDimension GetUnit(const std::string& quantity) const;
  // -1 for an unknown name.
  int32_t GetPrecision(const std::string& quantity) const;
  void BroadcastUnitChanged(const std::string& quantity);

 private:
  QuantityManager();

  std::map<std::string, UnitDimension> mUnits;
  std::map<std::string, int32_t> mPrecisions;
};
}  // namespace NimSys
