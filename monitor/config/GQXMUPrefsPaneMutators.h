#pragma once

#include <cstdint>
#include <string>

#include "monitor/config/GQXMUPrefsPane.h"

class GauSecureCheckBox;
class GauSecureImagePushButton;
class GauSecureTextGrid;

// The "Databases" page: which PDF profile and action list databases the profile library's control
// panels show besides the global one: the user's local database, and additional folders.
class GQXMUPrefsPaneMutators : public GQXMUPrefsPane {
 public:
  enum Kind : int32_t { eProfiles = 0, eActionLists = 1, eKindCount = 2 };

  // One group of controls, for one kind of database.
  struct Group {
    GauSecureCheckBox* local = nullptr;
    GauSecureCheckBox* additional = nullptr;
    GauSecureTextGrid* grid = nullptr;
    GauSecureImagePushButton* add = nullptr;
    GauSecureImagePushButton* remove = nullptr;
  };

  GQXMUPrefsPaneMutators(const std::u16string& title, NimUIPane* parent, uint32_t id,
                         const NimUIDescriptionEntry* description);
  ~GQXMUPrefsPaneMutators() override;

  using GQXMUPrefsPane::Update;
  void Update(GSubject* subject, int event) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  const Group& GetGroup(int32_t kind) const { return mGroups[kind]; }

 private:
  void ApplyEnabling(int32_t kind);
  void FillGrid(int32_t kind);

  Group mGroups[eKindCount];
};
