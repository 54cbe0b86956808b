#pragma once

#include "colour/BCMConverter.h"

// Steps run in order; only the first gets the caller's functions, undercolour removal and black
// generation. Two temporary tables serve any number of steps.
class BCMConverterChain : public BCMConverter {
 public:
  void Append(const BCMConverterRef& step) { mSteps.Append(step); }
  int Count() const { return mSteps.Count(); }
  BCMConverter* GetStep(int index) const { return mSteps[index].Get(); }

  void Run(const GTable<double>& input, const BCMFunctionList& functions, const BCMFunction* undercolourRemoval,
           const BCMFunction* blackGeneration, GTable<double>& output) override;

 private:
  GTable<BCMConverterRef> mSteps;
};
