#pragma once

#include "colour/BCMProfileCatalog.h"

// The catalogue over the colour system: the profiles of the system colour directory (scanned
// once), the module ids that can be chosen, and the installation of modules into the slots.
class BCMProfileCatalogWin : public BCMProfileCatalog {
 public:
  // Installs the colour system's module in both slots (ResetDefaults).
  BCMProfileCatalogWin();
  ~BCMProfileCatalogWin() override;

  // 0, 1, 3, 4, then 2 when the registry lists the 'ADBE' module under "ICMatchers".
  void GetAvailableCMMs(GTable<int>& ids) override;
  void CollectProfiles(int profileClass, GTable<BCMProfileInfo>& list) override;
  void GetDeviceLinks(int profileClass, GTable<BCMProfileInfo>& list) override;
  // Does nothing when the slot holds the id already; an id that is not available installs a
  // BCMUnavailableModule; an available id outside 0 to 4 raises GCSimpleException 1200002.
  void SelectCMM(int id, int slot) override;

  bool HasScanned() const { return mScanned; }

 private:
  void ScanSystemProfiles();
  void Collect(int profileClass, bool links, GTable<BCMProfileInfo>& list);

  GTable<BCMProfileInfo> mSystemProfiles;
  bool mScanned;
};
