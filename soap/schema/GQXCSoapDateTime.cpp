// Serializers of "xsd:dateTime" over the C library's calendar-time record, which the schema
// declares as a custom type. No record member or parameter uses it (dates travel as the
// nine-field "tm" record); it is reachable only through the generic dispatch that reads an
// independent element by its type. Written as "%Y-%m-%dT%H:%M:%SZ" from the fields as they
// stand; read from the extended or the basic form, with an optional fraction and zone, an
// explicit offset being subtracted from the hour and minute.

#include "GQXCSoapH.h"

#include <cstdio>
#include <cstring>

namespace {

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
  int hours = 0;
  int minutes = 0;
  int consumed = 0;
  if (std::sscanf(text + 1, "%2d:%2d%n", &hours, &minutes, &consumed) != 2 &&
      std::sscanf(text + 1, "%2d%2d%n", &hours, &minutes, &consumed) != 2)
    return false;
  if (text[1 + consumed] != '\0') return false;
  *offsetHours = sign * hours;
  *offsetMinutes = sign * minutes;
  return true;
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
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
  const bool extended =
      std::sscanf(text, "%d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &consumed) == 6;
  if (!extended &&
      std::sscanf(text, "%4d%2d%2dT%2d%2d%2d%n", &year, &month, &day, &hour, &minute, &second, &consumed) != 6)
    return ctx->error = SOAP_TYPE;
  int offsetHours = 0;
  int offsetMinutes = 0;
  if (!ParseZone(text + consumed, &offsetHours, &offsetMinutes)) return ctx->error = SOAP_TYPE;
  std::memset(value, 0, sizeof *value);
  value->tm_year = year - 1900;
  value->tm_mon = month - 1;
  value->tm_mday = day;
  value->tm_hour = hour - offsetHours;
  value->tm_min = minute - offsetMinutes;
  value->tm_sec = second;
  return SOAP_OK;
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
