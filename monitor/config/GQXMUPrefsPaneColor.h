#pragma once

#include <cstdint>
#include <string>

#include "monitor/config/GQXMUPrefsPane.h"

class GovSecureCMMPane;

// The "Color Management" page: the server's general colour settings, shown in the lockable
// colour-management pane over the preferences tool's colour settings model.
class GQXMUPrefsPaneColor : public GQXMUPrefsPane {
 public:
  GQXMUPrefsPaneColor(const std::u16string& title, NimUIPane* parent, uint32_t id,
                      const NimUIDescriptionEntry* description);
  ~GQXMUPrefsPaneColor() override;

  using GQXMUPrefsPane::Update;
  // Every event of the tool (a colour change, a push, a revert) asks the pane to re-read its model
  // at the next tick.
  void Update(GSubject* subject, int event) override;

  // Null without a preferences tool.
  GovSecureCMMPane* GetColorPane() const { return mColorPane; }

 private:
  GovSecureCMMPane* mColorPane = nullptr;
};
