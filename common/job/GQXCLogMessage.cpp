/*
 * Builds events; the constructors without a date leave mDateTime to its default constructor.
 */
#include "common/job/GQXCLogMessage.h"

GQXCLogMessage::GQXCLogMessage() = default;

GQXCLogMessage::GQXCLogMessage(const GQXCDataString& message) : mMessage(message) {}

GQXCLogMessage::GQXCLogMessage(const GDateTime& date, const GQXCDataString& message)
    : mDateTime(date), mMessage(message) {}
