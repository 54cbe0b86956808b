// Serializers of the schema's integer wire types, which the schema declares as custom types
// ("extern typedef"). They pin the widths our peers expect on 64-bit Linux ("xsd:long" is 32
// bits except for the log entry ids, "xsd:unsignedLong" is 32 bits) and read an element without
// content as 0, where gSOAP 2.8's own readers would refuse it. Text that is not a number, or has
// anything after the digits, is still a type error. Writing is gSOAP's plain decimal form.
//
// The generated bindings declare these functions in the global namespace (custom serializers
// stay outside GQXCSoap) and call them for every member, parameter and list item of the types.

#include "GQXCSoapH.h"

#include <initializer_list>

namespace {

using RelatedTypes = std::initializer_list<const char*>;

// Related XSD number types whose xsi:type a reader accepts besides the member's own type.
const RelatedTypes kSignedTypes = {":long", ":int", ":short", ":byte"};
const RelatedTypes kUnsignedTypes = {":unsignedLong", ":unsignedInt", ":unsignedShort", ":unsignedByte"};

bool AcceptsType(soap* ctx, const char* type, const RelatedTypes& related) {
  if (!*ctx->type || !soap_match_tag(ctx, ctx->type, type)) return true;
  for (const char* name : related)
    if (!soap_match_tag(ctx, ctx->type, name)) return true;
  return false;
}

template <typename T, int (*Parse)(soap*, const char*, T*)>
int ParseOrZero(soap* ctx, const char* text, T* value) {
  if (!text) return ctx->error;
  if (!*text) {
    *value = 0;
    return SOAP_OK;
  }
  return Parse(ctx, text, value);
}

template <typename T, int (*Parse)(soap*, const char*, T*)>
T* ReadInteger(soap* ctx, const char* tag, T* value, const char* type, int typeId, const RelatedTypes& related) {
  if (soap_element_begin_in(ctx, tag, 0, nullptr)) return nullptr;
  if (!AcceptsType(ctx, type, related)) {
    ctx->error = SOAP_TYPE;
    soap_revert(ctx);
    return nullptr;
  }
  value = static_cast<T*>(soap_id_enter(ctx, ctx->id, value, typeId, sizeof(T), nullptr, nullptr, nullptr, nullptr));
  if (!value) return nullptr;
  if (*ctx->href != '#') {
    const int err = ParseOrZero<T, Parse>(ctx, soap_value(ctx), value);
    if ((ctx->body && soap_element_end_in(ctx, tag)) || err) return nullptr;
  } else {
    value = static_cast<T*>(soap_id_forward(ctx, ctx->href, value, 0, typeId, typeId, sizeof(T), 0, nullptr, nullptr));
    if (ctx->body && soap_element_end_in(ctx, tag)) return nullptr;
  }
  return value;
}

}  // namespace

#define QX_SOAP_INTEGER_TYPE(NAME, T, OUT, TO_TEXT, PARSE, RELATED)                                            \
  void soap_default_##NAME(soap*, T* value) { *value = 0; }                                                    \
  const char* soap_##NAME##2s(soap * ctx, T value) { return TO_TEXT(ctx, value); }                             \
  int soap_out_##NAME(soap* ctx, const char* tag, int id, const T* value, const char* type) {                  \
    return OUT(ctx, tag, id, value, type, SOAP_TYPE_##NAME);                                                   \
  }                                                                                                            \
  int soap_s2##NAME(soap* ctx, const char* text, T* value) { return ParseOrZero<T, PARSE>(ctx, text, value); } \
  T* soap_in_##NAME(soap* ctx, const char* tag, T* value, const char* type) {                                  \
    return ReadInteger<T, PARSE>(ctx, tag, value, type, SOAP_TYPE_##NAME, RELATED);                            \
  }

QX_SOAP_INTEGER_TYPE(xsd__int, int, soap_outint, soap_int2s, soap_s2int, kSignedTypes)
QX_SOAP_INTEGER_TYPE(xsd__long, int, soap_outint, soap_int2s, soap_s2int, kSignedTypes)
QX_SOAP_INTEGER_TYPE(xsd__long_, LONG64, soap_outLONG64, soap_LONG642s, soap_s2LONG64, kSignedTypes)
QX_SOAP_INTEGER_TYPE(xsd__unsignedInt, unsigned int, soap_outunsignedInt, soap_unsignedInt2s, soap_s2unsignedInt,
                     kUnsignedTypes)
QX_SOAP_INTEGER_TYPE(xsd__unsignedLong, unsigned int, soap_outunsignedInt, soap_unsignedInt2s, soap_s2unsignedInt,
                     kUnsignedTypes)
QX_SOAP_INTEGER_TYPE(GQXCNoReturnValue, int, soap_outint, soap_int2s, soap_s2int, kSignedTypes)
