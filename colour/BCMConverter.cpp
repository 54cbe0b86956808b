/*
 * Holds the defaults and helpers that conversion steps share: a step counts as needed unless it
 * overrides the test, and a function that yields no output leaves its value unchanged.
 */
#include "colour/BCMConverter.h"

#include "colour/GCSimpleException.h"

bool BCMConverter::IsNeeded(const BCMFunctionList&) const { return true; }

double BCMEvaluate(const BCMFunction& function, double value) {
  GTable<double> in, out;
  in.Append(value);
  function.Evaluate(in, out);
  return out.Count() > 0 ? out[0] : value;
}

void BCMCheckInputCount(int count, int components) {
  if (count % components != 0) throw GCSimpleException(GCSimpleException::kInputCount);
}
