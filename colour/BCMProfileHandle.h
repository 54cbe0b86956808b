#pragma once

#include <cstdint>
#include <string>

// A profile opened on an ICC engine, in one of two shapes: a device profile (data colour space
// and its channels) or a device link (input from the data colour space field, output from the
// connection space field). Reference counted: the count starts at 0 and every holder raises it;
// the last release deletes the handle, which closes the engine's profile.
class BCMProfileHandle {
 public:
  explicit BCMProfileHandle(bool deviceLink) : mRefCount(0), mDeviceLink(deviceLink) {}
  BCMProfileHandle(const BCMProfileHandle&) = delete;
  BCMProfileHandle& operator=(const BCMProfileHandle&) = delete;
  virtual ~BCMProfileHandle() = default;

  void AddRef() { ++mRefCount; }
  void Release() {
    if (--mRefCount <= 0) delete this;
  }
  int GetRefCount() const { return mRefCount; }
  bool IsDeviceLink() const { return mDeviceLink; }

  // 0 perceptual, 1 relative colorimetric, 2 saturation, 3 absolute colorimetric, else 5.
  virtual int GetRenderingIntent() const = 0;
  // Colour-space codes (BCMEngineColorSpace) of the data colour space and the connection space.
  virtual int GetInputColorSpace() const = 0;
  virtual int GetOutputColorSpace() const = 0;

  int GetColorSpace() const { return GetInputColorSpace(); }
  int GetChannels() const;
  int GetInputChannels() const { return GetChannels(); }
  int GetOutputChannels() const;
  // Raises BCMException when the engine cannot tell.
  std::string GetColorantName(int index) const { return ColorantName(false, index); }
  std::string GetInputColorantName(int index) const { return ColorantName(false, index); }
  std::string GetOutputColorantName(int index) const { return ColorantName(true, index); }

 protected:
  // The colorant name of the input side ('clrt' and the data colour space) or the output side
  // ('clot' and the connection space) of the profile.
  virtual std::string ColorantName(bool output, int index) const = 0;

 private:
  int mRefCount;
  bool mDeviceLink;
};

// The built-in colorant names of a colour-space code; null for an index without one, and
// false for a code without names (outside 0 to 4).
bool BCMBuiltInColorantName(int code, int index, const char*& name);
