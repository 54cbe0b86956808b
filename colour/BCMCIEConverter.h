/*
 * Declares a base that keeps the state shared by six converters, which form three pairs: one class
 * of a pair leads to XYZ, the other back. Because both sides meet in XYZ relative to D50, a step
 * out of one space can be followed by a step into another. The constructors take the concrete
 * space type, which the downcasts in Run rely on.
 */
#pragma once

#include "colour/BCMConverter.h"
#include "colour/BCMWhitePointAdaptation.h"

class BCMCalGrayColorSpace;
class BCMCalRGBColorSpace;
class BCMColorSpace;
class BCMLabColorSpace;

// The conversions between the CIE-based spaces and CIE XYZ relative to D50. Each holds a copy of
// its space and the adaptation of the space's white point; they form one family and share this
// header.
class BCMCIEConverter : public BCMConverter {
 protected:
  explicit BCMCIEConverter(const BCMColorSpace& space);
  ~BCMCIEConverter() override;
  // Valid while the converter lives; a derived Run casts it to the type its constructor took.
  const BCMColorSpace& Space() const { return *mSpace; }

  // Owned clone, deleted by the destructor, so the space passed in may be a temporary.
  BCMColorSpace* mSpace;
  // Prepared by the derived constructor for one direction, to D50 or from it; Run must apply the
  // same direction.
  BCMWhitePointAdaptation mAdaptation;
};

class BCMCalGrayToXYZ : public BCMCIEConverter {
 public:
  explicit BCMCalGrayToXYZ(const BCMCalGrayColorSpace& space);
  void Run(const GTable<double>& input, const BCMFunctionList& functions, const BCMFunction* undercolourRemoval,
           const BCMFunction* blackGeneration, GTable<double>& output) override;
};

class BCMCalRGBToXYZ : public BCMCIEConverter {
 public:
  explicit BCMCalRGBToXYZ(const BCMCalRGBColorSpace& space);
  void Run(const GTable<double>& input, const BCMFunctionList& functions, const BCMFunction* undercolourRemoval,
           const BCMFunction* blackGeneration, GTable<double>& output) override;
};

class BCMLabToXYZ : public BCMCIEConverter {
 public:
  explicit BCMLabToXYZ(const BCMLabColorSpace& space);
  void Run(const GTable<double>& input, const BCMFunctionList& functions, const BCMFunction* undercolourRemoval,
           const BCMFunction* blackGeneration, GTable<double>& output) override;
};

// Three entries in give one gray out, the reverse of BCMCalGrayToXYZ.
class BCMXYZToCalGray : public BCMCIEConverter {
 public:
  explicit BCMXYZToCalGray(const BCMCalGrayColorSpace& space);
  void Run(const GTable<double>& input, const BCMFunctionList& functions, const BCMFunction* undercolourRemoval,
           const BCMFunction* blackGeneration, GTable<double>& output) override;
};

class BCMXYZToCalRGB : public BCMCIEConverter {
 public:
  explicit BCMXYZToCalRGB(const BCMCalRGBColorSpace& space);
  void Run(const GTable<double>& input, const BCMFunctionList& functions, const BCMFunction* undercolourRemoval,
           const BCMFunction* blackGeneration, GTable<double>& output) override;
};

class BCMXYZToLab : public BCMCIEConverter {
 public:
  explicit BCMXYZToLab(const BCMLabColorSpace& space);
  void Run(const GTable<double>& input, const BCMFunctionList& functions, const BCMFunction* undercolourRemoval,
           const BCMFunction* blackGeneration, GTable<double>& output) override;
};
