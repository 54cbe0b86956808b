/*
 * Keeps groups in memory, with mSavedGroups as the copy that Save updates and Load restores.
 */
#include "base/prefs/GMemoryPrefsStore.h"

GMemoryPrefsStore::GMemoryPrefsStore() : GPrefsStore(nullptr) {}

GMemoryPrefsStore::~GMemoryPrefsStore() = default;

void GMemoryPrefsStore::Load() {
  mModified = false;
  mGroups = mSavedGroups;
}

void GMemoryPrefsStore::Save() {
  if (!mModified) return;
  mSavedGroups = mGroups;
  mModified = false;
}
