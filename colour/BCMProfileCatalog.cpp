/*
 * Keeps the installed catalogue, the two stacks of profile sets and the two module slots in step.
 * Pushes and pops move both stacks together, and a pop then reselects the modules from the sets
 * that remain: stack B decides slot 0 and stack A slot 1. ResetDefaults pushes a new pair and
 * fills it with module 1 and the generic profiles that exist on disk. The slots are process
 * globals, not members, so deleting a catalogue does not by itself clear them.
 */
#include "colour/BCMProfileCatalog.h"

#include <utility>

#include "base/file/GFileSystem.h"
#include "colour/BCMColorMatchingModule.h"
#include "colour/BCMGenericProfiles.h"
#include "colour/BCMICCProfile.h"
#include "colour/BCMProfileSet.h"
#include "colour/BCMSignatures.h"
#include "colour/GCSimpleException.h"

namespace {

BCMProfileCatalog* gCatalog = nullptr;
BCMColorMatchingModule* gModules[2] = {nullptr, nullptr};

// The id of the first set from the top of the stack that names a module; -1 when none does.
int WantedCMM(const GTable<BCMProfileSet*>& stack) {
  // Ids of -1, 3 and 1 from the top down give 3: the top set names no module, so the next one
  // decides.
  for (int i = stack.Count() - 1; i >= 0; --i) {
    if (stack[i]->GetCMMId() != -1) return stack[i]->GetCMMId();
  }
  return -1;
}

}  // namespace

BCMProfileCatalog::BCMProfileCatalog() : mResetting(0) {}

BCMProfileCatalog::~BCMProfileCatalog() {
  // The subclass is gone by now, so popping must not reselect modules through it.
  while (mProfileSetsB.Count() > 0) PopTopSets();
  while (mProfileSetsA.Count() > 0) PopTopSets();
}

BCMProfileCatalog* BCMProfileCatalog::Get() { return gCatalog; }

void BCMProfileCatalog::Set(BCMProfileCatalog* catalog) {
  // Without this return, installing the current catalogue again would delete it and leave gCatalog
  // dangling.
  if (gCatalog == catalog) return;
  BCMProfileCatalog* old = gCatalog;
  // Swapped before the delete, so Get() never returns the old catalogue while its destructor runs.
  gCatalog = catalog;
  delete old;
}

void BCMProfileCatalog::GetProfiles(int profileClass, GTable<BCMProfileInfo>& list) {
  CollectProfiles(profileClass, list);
  const char* name = GenericProfileNameOfClass(profileClass);
  if (name == nullptr) return;
  const GPathName path = GenericProfilePath(name);
  if (!GFileExists(path)) return;
  BCMProfileInfo generic(path);
  // The file's own device class is kept for the link test below; the name and the class are
  // overridden.
  generic.Set(path, path.GetBaseName(), profileClass, generic.GetDeviceClass());
  if (generic.GetDeviceClass() != kBCMClassLink) list.Insert(0, generic);
}

BCMICCProfile* BCMProfileCatalog::GetXYZProfile() {
  if (mXYZProfile.Get() == nullptr) throw GCSimpleException(GCSimpleException::kNoXYZProfile);
  return mXYZProfile.Get();
}

void BCMProfileCatalog::SetXYZProfile(GAutoPtr<BCMICCProfile>& holder) { mXYZProfile = std::move(holder); }

BCMProfileSet* BCMProfileCatalog::GetTopSet(int stack) const {
  const GTable<BCMProfileSet*>& sets = stack != 0 ? mProfileSetsA : mProfileSetsB;
  return sets.Count() > 0 ? sets[sets.Count() - 1] : nullptr;
}

void BCMProfileCatalog::PushProfileSets() {
  BCMProfileSet* a = new BCMProfileSet;
  try {
    mProfileSetsA.Append(a);
  } catch (...) {
    delete a;
    throw;
  }
  BCMProfileSet* b = new BCMProfileSet;
  try {
    mProfileSetsB.Append(b);
  } catch (...) {
    delete b;
    throw;
  }
}

void BCMProfileCatalog::PopTopSets() {
  if (mProfileSetsA.Count() > 0) mProfileSetsA.DeleteAt(mProfileSetsA.Count() - 1);
  if (mProfileSetsB.Count() > 0) mProfileSetsB.DeleteAt(mProfileSetsB.Count() - 1);
}

void BCMProfileCatalog::PopProfileSets() {
  PopTopSets();
  // With no set left there is nothing to select from, and both slots keep their modules.
  if (mProfileSetsB.Count() == 0) return;
  SelectCMM(WantedCMM(mProfileSetsB), 0);
  SelectCMM(WantedCMM(mProfileSetsA), 1);
}

void BCMProfileCatalog::SetSlotProfile(int profileClass, const GPathName& path, int role, int stack) {
  BCMProfileSet* set = GetTopSet(stack);
  if (set == nullptr) return;
  set->SetProfile(profileClass, role, new BCMICCProfile(path));
}

void BCMProfileCatalog::ResetDefaults() {
  // Puts the flag back on return and on an exception. Restoring the saved value, not 0, keeps the
  // flag set for an outer call.
  struct Restore {
    uint8_t& flag;
    uint8_t saved;
    ~Restore() { flag = saved; }
  } restore{mResetting, mResetting};
  mResetting = 1;
  // Must come first: the loops below use GetTopSet without a null test.
  PushProfileSets();
  for (int stack = 0; stack < 2; ++stack) {
    BCMProfileSet* set = GetTopSet(stack);
    set->mOption1 = 1;
    // Selected before the id is recorded, so a SelectCMM that raises leaves the set's id as it
    // was.
    SelectCMM(1, stack);
    set->SetCMMId(1);
    set->mOption0 = 0;
    set->mOption2 = 2;
    set->mOption3 = 2;
  }
  const int classes[4] = {2, 3, 4, 8};
  for (int c : classes) {
    const GPathName path = GenericProfilePath(GenericProfileNameOfClass(c));
    if (!GFileExists(path)) continue;
    // Each call opens its own profile object, so a class gets four, one for each role and stack.
    SetSlotProfile(c, path, 1, 1);
    SetSlotProfile(c, path, 0, 1);
    SetSlotProfile(c, path, 1, 0);
    SetSlotProfile(c, path, 0, 0);
    for (int stack = 0; stack < 2; ++stack) {
      GetTopSet(stack)->MarkSlot(c, 1, 1);
      GetTopSet(stack)->MarkSlot(c, 0, 1);
    }
  }
}

BCMColorMatchingModule* BCMProfileCatalog::GetModule(int slot) { return gModules[slot != 0 ? 1 : 0]; }

void BCMProfileCatalog::SetModule(BCMColorMatchingModule* module, int slot) {
  BCMColorMatchingModule*& held = gModules[slot != 0 ? 1 : 0];
  // The slot owns its module; storing the same one again must not delete it.
  if (held == module) return;
  BCMColorMatchingModule* old = held;
  held = module;
  delete old;
}
