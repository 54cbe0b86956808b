#pragma once

#include <exception>
#include <string>

#include "base/error/GException.h"

struct soap;

// The text of the receiver fault for an exception that left a served operation: the operation's
// name, ": " and the exception's description, as UTF-8.
std::string GQXCServedFaultText(const char* operation, const GException* exception, const std::exception* other);
// Sets the context's receiver fault with the text and answers its error code.
int GQXCReceiverFault(soap* context, const std::string& text);

// Runs a served operation's body. The frame ends the process for an exception that leaves a
// served operation; whatever a caller's input makes an operation raise is that caller's fault
// answer instead, so that no peer can end a server.
template <class Body>
int GQXCServed(soap* context, const char* operation, Body body) {
  try {
    return body();
  } catch (const GException& exception) {
    return GQXCReceiverFault(context, GQXCServedFaultText(operation, &exception, nullptr));
  } catch (const std::exception& exception) {
    return GQXCReceiverFault(context, GQXCServedFaultText(operation, nullptr, &exception));
  }
}
