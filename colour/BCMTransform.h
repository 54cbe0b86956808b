#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/holder/GCountedRef.h"

// An engine transform (a link) with the colour-space code and channel count of every profile of
// the link, in link order (a device link counts as its input, then its output space).
class BCMTransform {
 public:
  BCMTransform() = default;
  BCMTransform(const BCMTransform&) = delete;
  BCMTransform& operator=(const BCMTransform&) = delete;
  virtual ~BCMTransform() = default;

  // count pixels of packed samples in the link's formats; true or raises BCMException.
  virtual bool ApplyBuffer(int count, const void* source, void* destination) = 0;
  // count colours of doubles: GetChannels(0) values each in the source, GetChannels(last) in the
  // destination; device values 0 to 1, XYZ 0 to 2, Lab as L 0 to 100 and a, b -128 to 127.996.
  // Values outside are clamped. True or raises BCMException.
  virtual bool ApplyValues(int count, const double* source, double* destination) = 0;
  virtual void AddColorSpace(int code) { mColorSpaces.Append(code); }
  virtual void AddChannels(int count) { mChannels.Append(count); }
  virtual int GetColorSpace(int index) const { return mColorSpaces[index]; }
  virtual int GetChannels(int index) const { return mChannels[index]; }
  virtual int GetColorSpaceCount() const { return mColorSpaces.Count(); }

  int FirstColorSpace() const { return GetColorSpace(0); }
  int LastColorSpace() const { return GetColorSpace(GetColorSpaceCount() - 1); }

 private:
  GTable<int> mColorSpaces;
  GTable<int> mChannels;
};

using BCMTransformRef = GCountedRef<BCMTransform>;

// Packing of doubles into 16-bit words and back, in the encodings of the Little CMS 16-bit formats
// the links are made for: Lab as ICC version 4 (L x 655.35, (a + 128) x 257), XYZ as 1.15 fixed
// point (x 32768), anything else x 65535; clamped to 0 .. 65535 and rounded.
uint16_t BCMPackWord(int code, int component, double value);
double BCMUnpackWord(int code, int component, uint16_t word);
