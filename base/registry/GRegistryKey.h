#pragma once

#include <cstdint>

#include "base/string/GString.h"

// One opened key of the registry store (GRegistryStore), read-only. It opens the sub-key below
// the parent key when it is made and closes it when it goes. Failures are status codes, never
// exceptions.
class GRegistryKey {
 public:
  static constexpr uint32_t kKeyRead = 0x20019;
  static constexpr int kTypeString = 1;  // REG_SZ
  // Status and read results.
  static constexpr int kSuccess = 0;
  static constexpr int kNotFound = 2;
  static constexpr int kAccessDenied = 5;
  static constexpr int kNotReady = 21;  // after Close
  static constexpr int kMoreData = 234;

  GRegistryKey(uint32_t parent, const GString& subKey, uint32_t access);
  ~GRegistryKey();
  GRegistryKey(const GRegistryKey&) = delete;
  GRegistryKey& operator=(const GRegistryKey&) = delete;

  // The status becomes the store's answer: 0 open, 2 no such key, 5 when more than reading was
  // asked of the read-only store.
  bool Open();
  bool IsOpen() const { return mStatus == kSuccess; }
  int GetStatus() const { return mStatus; }

  // Reads a value ("" is the key's default value) as the system's 8-bit registry call gives it:
  // the text in the system code page with a terminating zero, type 1. Size holds the buffer's
  // size and receives the value's length; a null buffer only asks for the length. False when the
  // key is not open, the value is missing (2) or longer than the buffer (234).
  bool QueryValue(const GString& name, int& type, void* data, int& size);
  // The result of the last QueryValue: 0, 2, 234, or 6 when the key was not open.
  int GetReadResult() const { return mReadResult; }
  // Reads into a buffer of that size and decodes the bytes without trailing zeros; on failure
  // the text is cleared. The caller checks the type.
  bool GetString(const GString& name, GString& text, int bufferSize, int& type);

  void Close();

 private:
  uint32_t mParent;
  GString mSubKey;
  uint32_t mAccess;
  int mStatus;
  int mReadResult;
};
