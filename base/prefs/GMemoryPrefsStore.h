#pragma once

#include "base/prefs/GPrefsStore.h"

// A store without file, the built-in defaults level: Save keeps a copy of the groups, Load
// (and so Revert) goes back to it.
class GMemoryPrefsStore : public GPrefsStore {
 public:
  GMemoryPrefsStore();
  ~GMemoryPrefsStore() override;

  void Load() override;
  void Save() override;

 private:
  Groups mSavedGroups;
};
