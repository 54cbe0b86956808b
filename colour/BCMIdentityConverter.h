#pragma once

#include "colour/BCMConverter.h"

// Passes the values through; a conversion between equal spaces needs no step.
class BCMIdentityConverter : public BCMConverter {
 public:
  void Run(const GTable<double>& input, const BCMFunctionList& functions, const BCMFunction* undercolourRemoval,
           const BCMFunction* blackGeneration, GTable<double>& output) override;
  bool IsNeeded(const BCMFunctionList& functions) const override;
};
