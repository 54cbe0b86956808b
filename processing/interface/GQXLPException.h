#pragma once

#include <cstdint>

#include "base/string/GString.h"
#include "common/message/GQXCException.h"

// A library code that ends a job or a validation: message 40700001 naming the processor, with the
// code and, for an error other than "not initialised", the library's own description of its last
// error, asked for when the exception is made (later calls would overwrite it).
class GQXLPException : public GQXCException {
 public:
  static constexpr int kMessageID = 40700001;

  GQXLPException(const GString& processorID, int32_t libraryCode);
  GQXLPException(const GQXLPException& other);
  GQXLPException& operator=(const GQXLPException& other);
  ~GQXLPException() override;

  int32_t GetLibraryCode() const { return mLibraryCode; }
  const GString& GetLastErrorDescription() const { return mLastErrorDescription; }
  // The message of 40700001, then " (Library Error code: <code>)" and, when a description was
  // kept, " (Last error description: <description>)".
  const GString& GetMessage() const override;

 private:
  int32_t mLibraryCode;
  GString mLastErrorDescription;
  mutable GString mText;
};
