#pragma once

#include <cstdint>

#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/core/NimSysFourCharCode.h"

// The base of every model. A model holds data and announces each change to its listeners (the
// views that show it); it changes its data first and broadcasts afterwards, so that a listener
// always reads the new state.
class NimUIModel : public NimSys::Broadcaster {
 public:
  // The model changed as a whole: listeners read everything again. No parameter.
  static constexpr uint32_t kModelChanged = NimSys::FourCharCode("modc");
  // A batch of changes of a mutable model begins or ends; views rebuild once, at the outermost
  // end. No parameter.
  static constexpr uint32_t kBeginUpdate = NimSys::FourCharCode("bega");
  static constexpr uint32_t kEndUpdate = NimSys::FourCharCode("enda");

  NimUIModel() = default;
  ~NimUIModel() override = default;

  void BroadcastModelChanged();
};
