#pragma once

#include <cstdint>

#include "base/string/GString.h"

// The notification mail of a hot folder: subject and message templates (with variables such as
// "%Hot Folder Name%") and what is attached. Setters are virtual and stand in wire order, so that
// copies and the wire converters go through a subclass's overrides.
class GQXCEmailConfig {
 public:
  GQXCEmailConfig();
  GQXCEmailConfig(const GQXCEmailConfig& other);
  GQXCEmailConfig& operator=(const GQXCEmailConfig& other);
  virtual ~GQXCEmailConfig();

  virtual void SetSubject(const GString& subject) { mSubject = subject; }
  virtual void SetMessage(const GString& message) { mMessage = message; }
  virtual void SetAttachPdfFile(bool attach) { mAttachPdfFile = attach; }
  virtual void SetAttachPreflightReport(bool attach) { mAttachPreflightReport = attach; }
  virtual void SetDoNotAttachIfSize(bool limit) { mDoNotAttachIfSize = limit; }
  virtual void SetMaxAttachSizeKB(int32_t sizeKB) { mMaxAttachSizeKB = sizeKB; }

  const GString& GetSubject() const { return mSubject; }
  const GString& GetMessage() const { return mMessage; }
  bool GetAttachPdfFile() const { return mAttachPdfFile; }
  bool GetAttachPreflightReport() const { return mAttachPreflightReport; }
  bool GetDoNotAttachIfSize() const { return mDoNotAttachIfSize; }
  int32_t GetMaxAttachSizeKB() const { return mMaxAttachSizeKB; }

  // Copies the six members through the setters, in their order.
  void Assign(const GQXCEmailConfig& other);
  bool Equals(const GQXCEmailConfig& other) const;
  bool NotEquals(const GQXCEmailConfig& other) const { return !Equals(other); }

 private:
  GString mSubject;
  GString mMessage;
  bool mAttachPdfFile;
  bool mAttachPreflightReport;
  bool mDoNotAttachIfSize;
  int32_t mMaxAttachSizeKB;
};
