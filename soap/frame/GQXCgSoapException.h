#pragma once

#include "soap/frame/GQXCSoapException.h"

struct soap;

// A failed client call as an exception: the fault description that gSOAP writes for the failed
// context is its text, and its message reads "<fault> - gSoap error: <number>.".
class GQXCgSoapException : public GQXCSoapException {
 public:
  // context: the proxy of the failed call, while it still holds the fault.
  GQXCgSoapException(int error, soap* context);
  GQXCgSoapException(const GQXCgSoapException& other);
  GQXCgSoapException& operator=(const GQXCgSoapException& other);
  ~GQXCgSoapException() override;

  const GString& GetMessage() const override { return mMessage; }
  int GetError() const { return mError; }

 private:
  int mError;
  GString mMessage;
};
