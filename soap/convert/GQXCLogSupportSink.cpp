/*
 * Passes reports from the SOAP frame's central log on to the log support, from the call to Install
 * until Remove.
 */
#include "soap/convert/GQXCLogSupportSink.h"

#include "base/string/GString.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"

void GQXCLogSupportSink::LogException(const GException& exception, const GString& location) {
  GQXCLogSupport::LogException(exception, location);
}

void GQXCLogSupportSink::LogIllegalValue(const GString& location, const GString& parameter, int value) {
  GQXCLogSupport::LogIllegalValue(location, parameter, value);
}

// Builds one message from the ID and adds the arguments in the order given; with an empty list it
// carries the ID alone.
void GQXCLogSupportSink::LogInformation(int32_t messageID, const std::vector<GString>& arguments) {
  GQXCDataString message(messageID);
  for (const GString& argument : arguments) message.AddString(argument);
  GQXCLogSupport::Log(message);
}

void GQXCLogSupportSink::Install() {
  // Never destroyed: the frame may report while static objects are torn down.
  static GQXCLogSupportSink* sink = new GQXCLogSupportSink;
  GQXCCentralLog::SetSink(sink);
}

// The sink object stays allocated, so a later Install puts the same one back.
void GQXCLogSupportSink::Remove() { GQXCCentralLog::SetSink(nullptr); }
