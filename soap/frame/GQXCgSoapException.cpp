/*
 * Renders a failed gSOAP call's fault into text once, at construction; copies carry that text and
 * never go back to the context.
 */
#include "soap/frame/GQXCgSoapException.h"

#include <stdsoap2.h>

#include <sstream>

GQXCgSoapException::GQXCgSoapException(int error, soap* context) : mError(error) {
  std::ostringstream fault;
  // Without a context the fault stays empty: error 12 then gives the message " - gSoap error:
  // 12.".
  if (context != nullptr) soap_stream_fault(context, fault);
  const std::string text = fault.str();
  mText = GString::FromUTF8(text.c_str(), static_cast<int>(text.size()));
  mMessage = mText;
  mMessage += GString(" - gSoap error: ");
  mMessage += GString(error);
  mMessage += GString(".");
}

GQXCgSoapException::GQXCgSoapException(const GQXCgSoapException& other)
    : GQXCSoapException(other), mError(other.mError), mMessage(other.mMessage) {}

GQXCgSoapException& GQXCgSoapException::operator=(const GQXCgSoapException& other) {
  if (this != &other) {
    // The base assigns its own part, without which the old fault text would stay.
    GQXCSoapException::operator=(other);
    mError = other.mError;
    mMessage = other.mMessage;
  }
  return *this;
}

GQXCgSoapException::~GQXCgSoapException() = default;
