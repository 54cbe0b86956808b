#pragma once

#include "base/container/GTable.h"

// Adapts XYZ values between a white point and D50, the white of the profile connection space:
// with the Bradford matrices for D65, by scaling the components for any other white, not at all
// for D50. Results are clamped to 0 .. 65535/32768.
class BCMWhitePointAdaptation {
 public:
  void SetToD50(const GTable<double>& white);
  void SetFromD50(const GTable<double>& white);
  void ApplyToD50(double& x, double& y, double& z) const;
  void ApplyFromD50(double& x, double& y, double& z) const;

  static bool IsD50(const GTable<double>& white);
  static bool IsD65(const GTable<double>& white);

  bool IsActive() const { return mActive; }
  bool IsBradford() const { return mBradford; }

 private:
  void SetFlags(const GTable<double>& white);

  bool mActive = false;
  bool mBradford = false;
  double mScaleX = 1;
  double mScaleY = 1;
  double mScaleZ = 1;
};
