/*
 * Keeps a unit and a number of decimals for each quantity name in two maps, which the constructor
 * fills with the same names. Lookups never add entries.
 */
#include "sysframework/quantity/QuantityManager.h"

#include <memory>

#include "sysframework/broadcast/BroadcastParameter.h"

namespace NimSys {
QuantityManager& QuantityManager::Get() {
  // Made on the first call and destroyed at exit.
  static std::unique_ptr<QuantityManager> manager(new QuantityManager());
  return *manager;
}

QuantityManager::QuantityManager() {
  mUnits["LENGTH"] = BuiltInDimension(kMillimetre);
  mPrecisions["LENGTH"] = 3;
  BroadcastUnitChanged("LENGTH");
  mUnits["RESOLUTION"] = BuiltInDimension(kPixelsPerInch);
  mPrecisions["RESOLUTION"] = 1;
  BroadcastUnitChanged("RESOLUTION");
}

UnitDimension QuantityManager::GetUnit(const std::string& quantity) const {
  auto found = mUnits.find(quantity);
  return found != mUnits.end() ? found->second : NeutralDimension();
}

int32_t QuantityManager::GetPrecision(const std::string& quantity) const {
  auto found = mPrecisions.find(quantity);
  // 0 would be a valid number of decimals, so an unknown name needs a negative answer.
  return found != mPrecisions.end() ? found->second : -1;
}

void QuantityManager::BroadcastUnitChanged(const std::string& quantity) {
  // The parameter dies when this method returns, so its pointer must not be kept.
  BroadcastSingleParameter<std::string> parameter(quantity);
  BroadcastMessage(kMessageQuantityUnitChanged, &parameter);
}
}  // namespace NimSys
