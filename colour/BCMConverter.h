#pragma once

#include "base/container/GTable.h"
#include "base/holder/GCountedRef.h"

// A one-in, one-out function of the caller (decode, transfer, undercolour removal, black
// generation): evaluates the one value of the input table into the one value of the output.
class BCMFunction {
 public:
  virtual ~BCMFunction() = default;
  virtual void Evaluate(const GTable<double>& in, GTable<double>& out) const = 0;
};

using BCMFunctionList = GTable<const BCMFunction*>;

// One step of a colour conversion. Values travel as tables of doubles with the components of one
// colour next to each other (gray 1, RGB 3, CMYK 4, XYZ and Lab 3).
class BCMConverter {
 public:
  BCMConverter() = default;
  BCMConverter(const BCMConverter&) = delete;
  BCMConverter& operator=(const BCMConverter&) = delete;
  virtual ~BCMConverter() = default;

  // Converts every colour of the input into the output (emptied first). A count of input values
  // that does not fit the colour's components raises GCSimpleException 1200006 before the output
  // is touched. undercolourRemoval and blackGeneration may be null.
  virtual void Run(const GTable<double>& input, const BCMFunctionList& functions,
                   const BCMFunction* undercolourRemoval, const BCMFunction* blackGeneration,
                   GTable<double>& output) = 0;
  // Whether the step changes anything.
  virtual bool IsNeeded(const BCMFunctionList& functions) const;
};

using BCMConverterRef = GCountedRef<BCMConverter>;

// Evaluates one value through a function.
double BCMEvaluate(const BCMFunction& function, double value);
// Raises 1200006 unless count is a multiple of components.
void BCMCheckInputCount(int count, int components);
