#pragma once

#include <cstdint>

#include "common/settings/GQXCColorManagementSettings.h"

class GPathName;

// The vocabulary the colour panes share with the preferences and the hot folder editor: profile
// kinds 0 to 7 (source gray, target gray, source RGB, target RGB, source CMYK, target CMYK,
// source Lab, target Lab) and rendering intents as positions (1 perceptual, 2 saturation,
// 3 relative colorimetric, 4 absolute colorimetric, 0 object defined and any unknown code).

int GQXMTIntentPosition(int32_t intent);
int32_t GQXMTIntentOfPosition(int position);
// The catalogue class a kind lists: 2 gray, 3 RGB, 4 CMYK, 8 Lab; 2 for any other kind.
int GQXMTProfileClassOfKind(int kind);
// The profile of a kind in the record of the data type; the empty path for another kind.
const GPathName& GQXMTProfileOfKind(const GQXCColorManagementSettings& settings, int32_t dataType, int kind);

// Sets the profile of a kind through the colour setters of preferences or a hot folder definition.
template <class Data>
void GQXMTSetProfileOfKind(Data& data, int32_t dataType, int kind, const GPathName& path) {
  switch (kind) {
    case 0:
      data.SetColorManagementSourceGray(path, dataType);
      break;
    case 1:
      data.SetColorManagementTargetGray(path, dataType);
      break;
    case 2:
      data.SetColorManagementSourceRGB(path, dataType);
      break;
    case 3:
      data.SetColorManagementTargetRGB(path, dataType);
      break;
    case 4:
      data.SetColorManagementSourceCMYK(path, dataType);
      break;
    case 5:
      data.SetColorManagementTargetCMYK(path, dataType);
      break;
    case 6:
      data.SetColorManagementSourceLab(path, dataType);
      break;
    case 7:
      data.SetColorManagementTargetLab(path, dataType);
      break;
    default:
      break;
  }
}
