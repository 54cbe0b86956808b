#pragma once

struct tm;

// Whether the calendar fields of a "tm" record read from the wire lie where a real time puts
// them. The record's generated reader refuses anything else as a type error (SOAP_TYPE), before
// a converter does arithmetic on the fields.
bool GQXCSoapCalendarFieldsInRange(const struct tm& value);
