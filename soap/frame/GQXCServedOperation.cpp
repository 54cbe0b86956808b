/*
 * Turns an exception caught around a served operation into a gSOAP receiver fault: the text is put
 * together first, then set on the context.
 */
#include "soap/frame/GQXCServedOperation.h"

#include <stdsoap2.h>

#include "base/string/GBuffer.h"
#include "base/string/GString.h"

std::string GQXCServedFaultText(const char* operation, const GException* exception, const std::exception* other) {
  std::string text(operation);
  text += ": ";
  if (exception != nullptr) {
    GString description;
    exception->GetDescription(description);
    const GBuffer bytes = description.ToUTF8();
    // Copied by byte count; an empty description leaves just the operation's name and ": ".
    text.append(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
  } else if (other != nullptr) {
    text += other->what();
  }
  return text;
}

int GQXCReceiverFault(soap* context, const std::string& text) {
  return soap_receiver_fault(context, text.c_str(), nullptr);
}
