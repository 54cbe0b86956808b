#pragma once

// Localisable messages between their wire form and GQXCDataString.

class GDateTime;
class GQXCDataString;
namespace GQXCSoap {
struct GQXCgSoapDataString;
struct GQXCgSoapLogMessage;
}  // namespace GQXCSoap

// The message is emptied and filled argument by argument; a wire type the message does not know
// becomes an integer argument.
void SoapToDataString(const GQXCSoap::GQXCgSoapDataString& source, GQXCDataString& target);
// One wire element per argument. A nested message has no wire form and goes out as an Int32
// element holding 0; an argument without a usable value goes out empty (0 or "").
void DataStringToSoap(const GQXCDataString& source, GQXCSoap::GQXCgSoapDataString& target);

// A special event as the logger hands it on: its date and its message.
void SoapToLogMessage(const GQXCSoap::GQXCgSoapLogMessage& source, GDateTime& date, GQXCDataString& message);
