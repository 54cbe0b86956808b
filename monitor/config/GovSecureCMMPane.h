#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIPaneContaining.h"
#include "monitor/widgets/GauSecureItem.h"

class GauSecurePopup;
class GovColorManagementSettingsModel;

// The lockable colour-management pane of the colour pages, reduced to what this program edits
// today: per colour category (other objects, images) the first profile choice of its model. It
// reads and writes through the settings model and re-reads it at its next delayed update after
// Refresh; the settings lock disables it as a whole.
class GovSecureCMMPane : public NimUIPaneContaining, public GauSecureItem {
 public:
  GovSecureCMMPane(NimUIPane* superPane, uint32_t id, GovColorManagementSettingsModel* model);
  ~GovSecureCMMPane() override;

  // Every sub-pane shows the text in the help area.
  void SetHelpText(int32_t stringID);
  // Asks for a re-read at the next delayed update (the next draw or UpdateNow).
  void Refresh() { mRefreshPending = true; }
  bool IsRefreshPending() const { return mRefreshPending; }
  // Re-reads every setting from the model at once.
  void UpdateNow();

  GauSecurePopup* GetProfilePopup(int32_t category) const { return mPopups[category]; }
  void Draw(const NimUIRect& updateRect) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  using GauSecureItem::Disable;
  using GauSecureItem::Enable;
  using GauSecureItem::IsEnabled;
  using GauSecureItem::SetEnabled;

 private:
  GovColorManagementSettingsModel* mModel;
  GauSecurePopup* mPopups[2] = {};
  bool mRefreshPending = true;
};
