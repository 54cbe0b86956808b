#pragma once

#include <cstdint>

#include "base/container/GTable.h"

class BCMICCProfile;

// One default profile of a set: its role (1 source, 0 target), colour-space class, state (0 not
// set, 1 default loaded) and the profile (owned by the set, may be null).
struct BCMProfileSlot {
  uint8_t role;
  int profileClass;
  int state;
  BCMICCProfile* profile;
  bool operator==(const BCMProfileSlot& other) const {
    return role == other.role && profileClass == other.profileClass;
  }
};

// Which colour-matching module a module slot wants (-1: inherit from a set lower on the stack)
// and the default profile of each role and class.
class BCMProfileSet {
 public:
  BCMProfileSet();
  ~BCMProfileSet();
  BCMProfileSet(const BCMProfileSet&) = delete;
  BCMProfileSet& operator=(const BCMProfileSet&) = delete;

  int GetCMMId() const { return mCMMId; }
  void SetCMMId(int id) { mCMMId = id; }
  // The slot of the role and class, searched from the last entry; null for other classes.
  BCMProfileSlot* FindSlot(int profileClass, int role);
  void MarkSlot(int profileClass, int role, int state);
  // Stores the profile into the slot, deleting what it held; a missing slot deletes the profile.
  void SetProfile(int profileClass, int role, BCMICCProfile* profile);
  const GTable<BCMProfileSlot>& GetSlots() const { return mSlots; }

  // Option words no operation reads; their values are kept as they are set.
  int mOption0 = -2;
  int mOption1 = 0;
  int mOption2 = 0;
  int mOption3 = 0;
  uint8_t mOptionByte = 0;

 private:
  int mCMMId = -1;
  GTable<BCMProfileSlot> mSlots;
};
