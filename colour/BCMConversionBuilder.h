#pragma once

#include "colour/BCMConverter.h"

class BCMCalGrayColorSpace;
class BCMCalRGBColorSpace;
class BCMColorSpace;
class BCMConverterChain;
class BCMLabColorSpace;
struct BCMColorRequest;

// The built-in conversions: strings of kernels from any source space to any target space, going
// through CIE XYZ where the families differ. Each builder returns one step.
BCMConverterRef BuildFromDeviceGray(const BCMColorSpace& target);
BCMConverterRef BuildFromDeviceRGB(const BCMColorSpace& target);
BCMConverterRef BuildFromDeviceCMYK(const BCMColorSpace& target);
BCMConverterRef BuildFromCalGray(const BCMCalGrayColorSpace& source, const BCMColorSpace& target);
BCMConverterRef BuildFromCalRGB(const BCMCalRGBColorSpace& source, const BCMColorSpace& target);
BCMConverterRef BuildFromLab(const BCMLabColorSpace& source, const BCMColorSpace& target);
// Appends the steps from XYZ into the target; nothing for a kind without them.
void AppendXYZToTarget(const BCMColorSpace& target, BCMConverterChain& steps);
// The step from an XYZ value out into a CIE-based target (kinds 6, 7, 8, 13); empty otherwise.
BCMConverterRef BuildXYZToTarget(const BCMColorSpace& target);
// From the request's source space to its destination's space; empty when the source kind has no
// built-in conversion.
BCMConverterRef CreateBuiltInConversion(const BCMColorRequest& request);
