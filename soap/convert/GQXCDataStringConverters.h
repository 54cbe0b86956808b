#pragma once

// Localisable messages between their wire form and GQXCDataString.

#include <utility>

class GDateTime;
class GQXCDataString;
class GQXCLogMessage;
namespace GQXCSoap {
struct GQXCgSoapDataString;
struct GQXCgSoapDataStringPair;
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
void SoapToLogMessage(const GQXCSoap::GQXCgSoapLogMessage& source, GQXCLogMessage& target);
void LogMessageToSoap(const GQXCLogMessage& source, GQXCSoap::GQXCgSoapLogMessage& target);

// A pair of messages of a history entry (GQXCLogHistory::MessagePair), each converted on its own.
void DataStringPairToSoap(const std::pair<GQXCDataString, GQXCDataString>& source,
                          GQXCSoap::GQXCgSoapDataStringPair& target);
