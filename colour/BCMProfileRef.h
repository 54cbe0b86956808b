#pragma once

#include <string>

class BCMProfileHandle;

// A profile handle with the id of the engine that opened it (0 the colour system, 2 Little CMS).
// Copies share the handle. Every forwarding operation raises BCMException "profile invalid" on
// an empty reference.
class BCMProfileRef {
 public:
  BCMProfileRef() : mHandle(nullptr), mEngineId(-1) {}
  BCMProfileRef(BCMProfileHandle* handle, int engineId);
  BCMProfileRef(const BCMProfileRef& other);
  BCMProfileRef& operator=(const BCMProfileRef& other);
  ~BCMProfileRef();

  BCMProfileHandle* GetHandle() const { return mHandle; }
  int GetEngineId() const { return mEngineId; }
  bool IsEmpty() const { return mHandle == nullptr; }
  bool operator==(const BCMProfileRef& other) const { return mHandle == other.mHandle; }

  int GetRenderingIntent() const;
  int GetColorSpace() const;
  int GetChannels() const;
  std::string GetColorantName(int index) const;
  int GetInputColorSpace() const;
  int GetOutputColorSpace() const;
  int GetInputChannels() const;
  int GetOutputChannels() const;
  std::string GetInputColorantName(int index) const;
  std::string GetOutputColorantName(int index) const;

 private:
  BCMProfileHandle& Checked() const;

  BCMProfileHandle* mHandle;
  int mEngineId;
};
