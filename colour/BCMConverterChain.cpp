/*
 * Runs the steps one after another over two alternating temporary tables, so three steps take the
 * data from input to temporary 0, temporary 1 and output.
 */
#include "colour/BCMConverterChain.h"

void BCMConverterChain::Run(const GTable<double>& input, const BCMFunctionList& functions,
                            const BCMFunction* undercolourRemoval, const BCMFunction* blackGeneration,
                            GTable<double>& output) {
  const int n = mSteps.Count();
  if (n == 0) {
    output.CopyFrom(input);
    return;
  }
  if (n == 1) {
    mSteps[0]->Run(input, functions, undercolourRemoval, blackGeneration, output);
    return;
  }
  const BCMFunctionList none;
  GTable<double> temporary[2];
  // From two steps on, the output is written only by the last step, which reads a temporary table,
  // so input and output may be the same table.
  mSteps[0]->Run(input, functions, undercolourRemoval, blackGeneration, temporary[0]);
  for (int i = 1; i < n; ++i) {
    GTable<double>& from = temporary[(i - 1) % 2];
    GTable<double>& to = i == n - 1 ? output : temporary[i % 2];
    mSteps[i]->Run(from, none, nullptr, nullptr, to);
  }
}
