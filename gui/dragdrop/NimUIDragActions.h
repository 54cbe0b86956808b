#pragma once

#include <cstdint>

// Drag actions are a bit set; there is no link action. The platform maps move and copy onto its
// own move and copy effects in both directions.
constexpr int32_t kNimUIDragActionNone = 0;
constexpr int32_t kNimUIDragActionMove = 1;
constexpr int32_t kNimUIDragActionCopy = 2;
