#pragma once

#include <cstdint>
#include <string>

#include "monitor/config/GQXMUPrefsPane.h"

class GauSecureButton;
class GauSecureTextGrid;

// The "Fonts" page: the font folders every hot folder searches after the system's fonts and
// before its own.
class GQXMUPrefsPaneFonts : public GQXMUPrefsPane {
 public:
  GQXMUPrefsPaneFonts(const std::u16string& title, NimUIPane* parent, uint32_t id,
                      const NimUIDescriptionEntry* description);
  ~GQXMUPrefsPaneFonts() override;

  using GQXMUPrefsPane::Update;
  void Update(GSubject* subject, int event) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  GauSecureTextGrid* GetGrid() const { return mGrid; }
  GauSecureButton* GetAddButton() const { return mAdd; }
  GauSecureButton* GetRemoveButton() const { return mRemove; }

 private:
  GauSecureTextGrid* mGrid;
  GauSecureButton* mAdd;
  GauSecureButton* mRemove;
};
