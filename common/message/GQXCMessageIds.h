#pragma once

#include <cstdint>

// String ids of the common layer's messages that its own code builds.
enum : int32_t {
  kQXCMsgException = 40700005,          // "Exception: %1 at %2, caught at %3"
  kQXCMsgIllegalValue = 40700018,       // location, parameter name, value
  kQXCMsgArgumentNotFound = 40700019,   // message id, argument index, kind
  kQXCMsgExceptionCaught = 40700035,    // "Exception: %1, caught at %2"
  kQXCMsgSoapError = 40720300,          // "A general communication error (SOAP) has occurred"
  kQXCMsgDocumentStatusOK = 40720600,
  kQXCMsgDocumentStatusNOK = 40720601,
  kQXCMsgDocumentStatusNonPDF = 40720602,
};
