/*
 * Fills a set with eight slots, a source and a target slot for each of the classes 2, 3, 4 and 8,
 * with state 0 and no profile, and deletes the held profiles at the end.
 */
#include "colour/BCMProfileSet.h"

#include "colour/BCMICCProfile.h"

BCMProfileSet::BCMProfileSet() {
  const int classes[4] = {2, 3, 4, 8};
  for (int c : classes) {
    mSlots.Append(BCMProfileSlot{1, c, 0, nullptr});
    mSlots.Append(BCMProfileSlot{0, c, 0, nullptr});
  }
}

BCMProfileSet::~BCMProfileSet() {
  for (int i = mSlots.Count() - 1; i >= 0; --i) delete mSlots[i].profile;
}

BCMProfileSlot* BCMProfileSet::FindSlot(int profileClass, int role) {
  for (int i = mSlots.Count() - 1; i >= 0; --i) {
    if (mSlots[i].profileClass == profileClass && mSlots[i].role == role) return &mSlots[i];
  }
  return nullptr;
}

void BCMProfileSet::MarkSlot(int profileClass, int role, int state) {
  BCMProfileSlot* slot = FindSlot(profileClass, role);
  if (slot != nullptr) slot->state = state;
}

void BCMProfileSet::SetProfile(int profileClass, int role, BCMICCProfile* profile) {
  BCMProfileSlot* slot = FindSlot(profileClass, role);
  if (slot == nullptr) {
    delete profile;
    return;
  }
  // The same pointer may be stored again; deleting it first would leave the slot dangling.
  if (slot->profile != profile) delete slot->profile;
  slot->profile = profile;
}
