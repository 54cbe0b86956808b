#pragma once

// The file names of the colour engine's built-in generic profiles, which the global preferences
// look for in the ICC profile folder. The colour engine installs the profiles under these names.
inline const char* DefaultGrayProfileName() { return "Generic Corvane Gray.icm"; }
inline const char* DefaultRGBProfileName() { return "Generic Corvane RGB.icm"; }
inline const char* DefaultCMYKProfileName() { return "Generic Corvane CMYK.icm"; }
inline const char* DefaultLabProfileName() { return "Generic Corvane Lab.icm"; }
// The XYZ profile that the colour engine holds for conversions through CIE XYZ.
inline const char* DefaultXYZProfileName() { return "Corvane XYZ Profile.icc"; }
