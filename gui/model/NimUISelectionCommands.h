#pragma once

#include <cstdint>

#include "sysframework/core/NimSysFourCharCode.h"

// The commands the list and tree selectors handle: a menu item's command and a command event's
// code are compared with them.
constexpr uint32_t kNimUICommandSelectAll = NimSys::FourCharCode("sela");
constexpr uint32_t kNimUICommandDeselectAll = NimSys::FourCharCode("dsla");
