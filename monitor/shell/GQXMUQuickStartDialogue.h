/*
 * A window class that holds one quick-start pane, hands it out through GetPane and overrides
 * ListenToMessage to receive broadcasts.
 */
#pragma once

#include <cstdint>

#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class GQXMUQuickStartPane;

// The small modal window that offers the quick-start guide at start-up.
class GQXMUQuickStartDialogue : public GauWindow {
 public:
  static constexpr uint32_t kAttributes = 0x308;
  static constexpr uint32_t kWindowID = NimSys::FourCharCode("QXqD");
  static constexpr int32_t kMinimumWidth = 200;
  static constexpr int32_t kMinimumHeight = 120;

  GQXMUQuickStartDialogue();

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  GQXMUQuickStartPane* GetPane() const { return mPane; }

 private:
  // A plain pointer with no initialiser here, so the constructor has to set it before GetPane is
  // used.
  GQXMUQuickStartPane* mPane;
};
