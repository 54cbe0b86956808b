#pragma once

class BCMCalGrayColorSpace;
class BCMCalRGBColorSpace;

// The calibrated spaces that device colours pass through on their way to CIE XYZ: gray and sRGB
// for the D65 white point, and their D50 forms. Made on first use (the pair of a white point
// together), never freed. Main thread only.
const BCMCalGrayColorSpace& GetD65GraySpace();
const BCMCalRGBColorSpace& GetD65RGBSpace();
const BCMCalGrayColorSpace& GetD50GraySpace();
const BCMCalRGBColorSpace& GetD50RGBSpace();
// Whether the pair of a white point exists yet.
bool HasD65Spaces();
bool HasD50Spaces();
