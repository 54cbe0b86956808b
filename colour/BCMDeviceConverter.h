#pragma once

#include "colour/BCMConverter.h"

// The device families, by their kind codes.
enum BCMDeviceFamily { kBCMGrayFamily = 2, kBCMRGBFamily = 3, kBCMCMYKFamily = 4 };

// Applies the caller's functions to the colours of a device family: gray uses the one function,
// or the fourth of four; RGB one function for all or the first three per component; CMYK maps
// x to 1 - f(1 - x), with one function for all or the first three for C, M, Y (K then takes the
// first). Any other number of functions leaves the values as they are.
void BCMApplyDeviceFunctions(int family, const GTable<double>& input, const BCMFunctionList& functions,
                             GTable<double>& output);

// A conversion between two device families (gray, RGB, CMYK) by the textbook formulas; between
// one family and itself only the functions apply.
class BCMDeviceConverter : public BCMConverter {
 public:
  BCMDeviceConverter(int sourceFamily, int targetFamily) : mSource(sourceFamily), mTarget(targetFamily) {}

  void Run(const GTable<double>& input, const BCMFunctionList& functions, const BCMFunction* undercolourRemoval,
           const BCMFunction* blackGeneration, GTable<double>& output) override;
  bool IsNeeded(const BCMFunctionList& functions) const override;
  // The function applier of the source family.
  void ApplyFunctions(const GTable<double>& input, const BCMFunctionList& functions, GTable<double>& output) const {
    BCMApplyDeviceFunctions(mSource, input, functions, output);
  }
  int GetSourceFamily() const { return mSource; }
  int GetTargetFamily() const { return mTarget; }

 private:
  int mSource;
  int mTarget;
};
