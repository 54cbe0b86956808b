#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/holder/GAutoPtr.h"
#include "colour/BCMProfileInfo.h"

class BCMColorMatchingModule;
class BCMICCProfile;
class BCMProfileSet;

// The process-wide list of the ICC profiles a user can choose per colour-space class, with the
// product's generic profile of the class first, the built-in XYZ profile, the two stacks of
// profile sets and the two colour-matching module slots. Main thread only.
class BCMProfileCatalog {
 public:
  BCMProfileCatalog();
  BCMProfileCatalog(const BCMProfileCatalog&) = delete;
  BCMProfileCatalog& operator=(const BCMProfileCatalog&) = delete;

  virtual void GetAvailableCMMs(GTable<int>& ids) = 0;
  // The known profiles of the class that are not device links (the list is emptied first).
  virtual void CollectProfiles(int profileClass, GTable<BCMProfileInfo>& list) = 0;
  virtual void GetDeviceLinks(int profileClass, GTable<BCMProfileInfo>& list) = 0;
  virtual ~BCMProfileCatalog();
  // Installs the module of the id into module slot 0 or 1.
  virtual void SelectCMM(int id, int slot) = 0;

  static BCMProfileCatalog* Get();
  // Deletes the installed catalogue and installs this one (null allowed).
  static void Set(BCMProfileCatalog* catalog);

  // CollectProfiles, then the generic profile of the class in front: named by its file's base
  // name and given the asked class, unless it is a device link. Raises the relative-path
  // exception when the resource folder is not absolute.
  void GetProfiles(int profileClass, GTable<BCMProfileInfo>& list);

  // Raises GCSimpleException 1200005 when none is held.
  BCMICCProfile* GetXYZProfile();
  bool HasXYZProfile() const { return mXYZProfile.Get() != nullptr; }
  // Moves the holder's profile (and its ownership) into the catalogue.
  void SetXYZProfile(GAutoPtr<BCMICCProfile>& holder);

  void ResetDefaults();
  void PushProfileSets();
  void PopProfileSets();
  // Opens the profile and stores it in the top set of the slot-1 stack (stack nonzero) or the
  // slot-0 stack.
  void SetSlotProfile(int profileClass, const GPathName& path, int role, int stack);
  int GetStackDepth() const { return mProfileSetsB.Count(); }
  BCMProfileSet* GetTopSet(int stack) const;

  // Module slot 1 for a nonzero argument, else slot 0.
  static BCMColorMatchingModule* GetModule(int slot);
  // Deletes the module the slot held and stores the new one (null clears the slot).
  static void SetModule(BCMColorMatchingModule* module, int slot);

 protected:
  GTable<BCMProfileSet*> mProfileSetsA;  // drives module slot 1
  GTable<BCMProfileSet*> mProfileSetsB;  // drives module slot 0
  GAutoPtr<BCMICCProfile> mXYZProfile;
  uint8_t mResetting;

 private:
  void PopTopSets();
};
