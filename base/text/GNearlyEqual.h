#pragma once

#include <cmath>

// Comparisons of computed values (colour components) that may differ in their last bits.
inline bool GNearlyEqual(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

inline bool GNearlyEqual3(double a1, double a2, double a3, double b1, double b2, double b3, double tolerance) {
  return GNearlyEqual(a1, b1, tolerance) && GNearlyEqual(a2, b2, tolerance) && GNearlyEqual(a3, b3, tolerance);
}
