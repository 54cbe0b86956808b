/*
 * Copies the input table to the output unchanged and reports itself unneeded for any functions.
 */
#include "colour/BCMIdentityConverter.h"

void BCMIdentityConverter::Run(const GTable<double>& input, const BCMFunctionList&, const BCMFunction*,
                               const BCMFunction*, GTable<double>& output) {
  output.CopyFrom(input);
}

bool BCMIdentityConverter::IsNeeded(const BCMFunctionList&) const { return false; }
