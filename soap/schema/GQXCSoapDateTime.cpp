// Serializers of "xsd:dateTime" over the C library's calendar-time record, which the schema
// declares as a custom type. No record member or parameter uses it (dates travel as the
// nine-field "tm" record); it is reachable only through the generic dispatch that reads an
// independent element by its type. Written as "%Y-%m-%dT%H:%M:%SZ" from the fields as they
// stand; read from the extended or the basic form, with an optional fraction and zone, an
// explicit offset being subtracted from the hour and minute. Every field is read as a fixed number
// of digits and range-checked, so no text can make the arithmetic on it overflow.
//
// The nine-field record is checked here too: its reader (generated) calls
// GQXCSoapCalendarFieldsInRange once all fields are in.

#include "GQXCSoapH.h"
#include "soap/schema/GQXCSoapCalendarRange.h"

#include <cstdio>
#include <cstring>

namespace {

// Reads exactly `digits` decimal digits; no sign, no blank.
bool ReadDigits(const char*& text, int digits, int& value) {
  value = 0;
  for (int i = 0; i < digits; ++i, ++text) {
    if (*text < '0' || *text > '9') return false;
    value = value * 10 + (*text - '0');
  }
  return true;
}

bool Expect(const char*& text, char wanted, bool present) {
  if (!present) return true;
  if (*text != wanted) return false;
  ++text;
  return true;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Reads an optional fraction and zone designator; returns false on anything else.
bool ParseZone(const char* text, int* offsetHours, int* offsetMinutes) {
  *offsetHours = 0;
  *offsetMinutes = 0;
  if (*text == '.' || *text == ',') {
    ++text;
    while (*text >= '0' && *text <= '9') ++text;
  }
  if (*text == '\0' || (text[0] == 'Z' && text[1] == '\0')) return true;
  if (*text != '+' && *text != '-') return false;
  const int sign = *text == '-' ? -1 : 1;
  ++text;
  int hours = 0;
  int minutes = 0;
  if (!ReadDigits(text, 2, hours)) return false;
  const bool colon = *text == ':';
  if (!Expect(text, ':', colon) || !ReadDigits(text, 2, minutes) || *text != '\0') return false;
  if (!InRange(hours, 0, 14) || !InRange(minutes, 0, 59)) return false;
  *offsetHours = sign * hours;
  *offsetMinutes = sign * minutes;
  return true;
}

// "YYYY-MM-DDThh:mm:ss" or "YYYYMMDDThhmmss"; the rest is left for ParseZone.
bool ParseFields(const char*& text, int& year, int& month, int& day, int& hour, int& minute, int& second) {
  if (!ReadDigits(text, 4, year)) return false;
  const bool extended = *text == '-';
  return Expect(text, '-', extended) && ReadDigits(text, 2, month) && Expect(text, '-', extended) &&
         ReadDigits(text, 2, day) && Expect(text, 'T', true) && ReadDigits(text, 2, hour) &&
         Expect(text, ':', extended) && ReadDigits(text, 2, minute) && Expect(text, ':', extended) &&
         ReadDigits(text, 2, second);
}

}  // namespace

void soap_default_xsd__dateTime(soap*, tm* value) { std::memset(value, 0, sizeof *value); }

void soap_serialize_xsd__dateTime(soap*, const tm*) {}

const char* soap_xsd__dateTime2s(soap* ctx, tm value) {
  std::snprintf(ctx->tmpbuf, sizeof ctx->tmpbuf, "%04d-%02d-%02dT%02d:%02d:%02dZ", value.tm_year + 1900,
                value.tm_mon + 1, value.tm_mday, value.tm_hour, value.tm_min, value.tm_sec);
  return ctx->tmpbuf;
}

int soap_out_xsd__dateTime(soap* ctx, const char* tag, int id, const tm* value, const char* type) {
  if (soap_element_begin_out(ctx, tag, soap_embedded_id(ctx, id, value, SOAP_TYPE_xsd__dateTime), type) ||
      soap_string_out(ctx, soap_xsd__dateTime2s(ctx, *value), 0))
    return ctx->error;
  return soap_element_end_out(ctx, tag);
}

int soap_s2xsd__dateTime(soap* ctx, const char* text, tm* value) {
  if (!text) return ctx->error;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ParseFields(text, year, month, day, hour, minute, second) || !InRange(year, 1, 9999) ||
      !InRange(month, 1, 12) || !InRange(day, 1, 31) || !InRange(hour, 0, 24) || !InRange(minute, 0, 59) ||
      !InRange(second, 0, 60))
    return ctx->error = SOAP_TYPE;
  int offsetHours = 0;
  int offsetMinutes = 0;
  if (!ParseZone(text, &offsetHours, &offsetMinutes)) return ctx->error = SOAP_TYPE;
  std::memset(value, 0, sizeof *value);
  value->tm_year = year - 1900;
  value->tm_mon = month - 1;
  value->tm_mday = day;
  value->tm_hour = hour - offsetHours;
  value->tm_min = minute - offsetMinutes;
  value->tm_sec = second;
  return SOAP_OK;
}

bool GQXCSoapCalendarFieldsInRange(const tm& value) {
  // What a sender fills from a real time, and the all-zero record of a date never set; the
  // weekday, day of the year and daylight flag are not read on this side.
  return InRange(value.tm_sec, 0, 61) && InRange(value.tm_min, 0, 59) && InRange(value.tm_hour, 0, 23) &&
         InRange(value.tm_mday, 0, 31) && InRange(value.tm_mon, 0, 11) && InRange(value.tm_year, -1900, 8099);
}

tm* soap_in_xsd__dateTime(soap* ctx, const char* tag, tm* value, const char* type) {
  if (soap_element_begin_in(ctx, tag, 0, nullptr)) return nullptr;
  if (*ctx->type && soap_match_tag(ctx, ctx->type, type) && soap_match_tag(ctx, ctx->type, ":dateTime")) {
    ctx->error = SOAP_TYPE;
    soap_revert(ctx);
    return nullptr;
  }
  value = static_cast<tm*>(
      soap_id_enter(ctx, ctx->id, value, SOAP_TYPE_xsd__dateTime, sizeof(tm), nullptr, nullptr, nullptr, nullptr));
  if (!value) return nullptr;
  if (*ctx->href != '#') {
    const int err = soap_s2xsd__dateTime(ctx, soap_value(ctx), value);
    if ((ctx->body && soap_element_end_in(ctx, tag)) || err) return nullptr;
  } else {
    value = static_cast<tm*>(soap_id_forward(ctx, ctx->href, value, 0, SOAP_TYPE_xsd__dateTime, SOAP_TYPE_xsd__dateTime,
                                             sizeof(tm), 0, nullptr, nullptr));
    if (ctx->body && soap_element_end_in(ctx, tag)) return nullptr;
  }
  return value;
}
