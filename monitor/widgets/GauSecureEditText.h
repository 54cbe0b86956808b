#pragma once

#include <cstdint>

#include "gui/control/NimUIPaneEditText.h"
#include "monitor/widgets/GauSecureItem.h"

// A multi-line text that the settings lock makes read-only instead of disabled, so that a locked
// text can still be read, selected and copied. Its owner's own read-only wish is kept apart from
// the lock's decision.
class GauSecureEditText : public NimUIPaneEditText, public GauSecureItem {
 public:
  GauSecureEditText(NimUIPane* superPane, uint32_t id, bool wrap);

  using GauSecureItem::Disable;
  using GauSecureItem::Enable;
  using GauSecureItem::IsEnabled;
  using GauSecureItem::SetEnabled;

  // The owner's wish; the text is editable only while neither it nor the lock says otherwise.
  void SetReadOnly(bool readOnly);

  void ApplyEnabled(bool enabled) override;
  bool GetControlEnabledFlag() override;
  bool IsControlEnabled() override;

 private:
  bool mReadOnlyWish;
};
