#pragma once

#include <cstdint>

class NimUIDrawingImage;

constexpr int32_t kNimUIIconError = 0;
constexpr int32_t kNimUIIconWarning = 1;
constexpr int32_t kNimUIIconInformation = 2;

// A new image of the system's error, warning or information icon, owned by the caller; null for
// any other kind or when the icon cannot be read.
NimUIDrawingImage* GetStandardIconImage(int32_t kind);
// A new image of the program's own icon (the system's default application icon when it has
// none), owned by the caller; null when it cannot be read.
NimUIDrawingImage* GetApplicationIconImage();
