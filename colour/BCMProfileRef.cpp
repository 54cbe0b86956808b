/*
 * Shares one engine profile handle among many references by counting holders. Each constructor
 * raises the count of a handle that is not null, and the destructor lowers it, so the last
 * reference to go deletes the handle. The queries all pass through Checked, which turns an empty
 * reference into an exception.
 */
#include "colour/BCMProfileRef.h"

#include "colour/BCMException.h"
#include "colour/BCMProfileHandle.h"

BCMProfileRef::BCMProfileRef(BCMProfileHandle* handle, int engineId) : mHandle(handle), mEngineId(engineId) {
  if (mHandle != nullptr) mHandle->AddRef();
}

BCMProfileRef::BCMProfileRef(const BCMProfileRef& other) : mHandle(other.mHandle), mEngineId(other.mEngineId) {
  if (mHandle != nullptr) mHandle->AddRef();
}

BCMProfileRef& BCMProfileRef::operator=(const BCMProfileRef& other) {
  // Raised before the old handle is released. On self-assignment with a count of 1 it goes to 2
  // and back to 1; releasing first would reach 0 and delete the handle still in use.
  if (other.mHandle != nullptr) other.mHandle->AddRef();
  if (mHandle != nullptr) mHandle->Release();
  mHandle = other.mHandle;
  mEngineId = other.mEngineId;
  return *this;
}

BCMProfileRef::~BCMProfileRef() {
  if (mHandle != nullptr) mHandle->Release();
}

BCMProfileHandle& BCMProfileRef::Checked() const {
  // A null handle can be stored and copied; it raises only when queried.
  if (mHandle == nullptr) throw BCMException("profile invalid");
  return *mHandle;
}

int BCMProfileRef::GetRenderingIntent() const { return Checked().GetRenderingIntent(); }
int BCMProfileRef::GetColorSpace() const { return Checked().GetColorSpace(); }
int BCMProfileRef::GetChannels() const { return Checked().GetChannels(); }
std::string BCMProfileRef::GetColorantName(int index) const { return Checked().GetColorantName(index); }
int BCMProfileRef::GetInputColorSpace() const { return Checked().GetInputColorSpace(); }
int BCMProfileRef::GetOutputColorSpace() const { return Checked().GetOutputColorSpace(); }
int BCMProfileRef::GetInputChannels() const { return Checked().GetInputChannels(); }
int BCMProfileRef::GetOutputChannels() const { return Checked().GetOutputChannels(); }
std::string BCMProfileRef::GetInputColorantName(int index) const { return Checked().GetInputColorantName(index); }
std::string BCMProfileRef::GetOutputColorantName(int index) const { return Checked().GetOutputColorantName(index); }
