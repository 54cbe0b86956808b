#pragma once

#include <stdsoap2.h>

#include <sstream>
#include <string>

#include "soap/schema/GQXCSoapNamespaces.h"

// The XML of one wire record, so that two records can be compared member for member (nested
// records and lists included) without a hand-written comparison per record.
template <class Record>
std::string WireXml(int (*writer)(soap*, const char*, int, const Record*, const char*), const Record& record) {
  soap* context = soap_new();
  soap_set_namespaces(context, GQXCSoapNamespaces());
  std::ostringstream out;
  context->os = &out;
  soap_begin_send(context);
  writer(context, "record", -1, &record, "");
  soap_end_send(context);
  context->os = nullptr;
  soap_destroy(context);
  soap_end(context);
  soap_free(context);
  return out.str();
}

// The record's own writer: XML(GQXCgSoapSmtpSettings, smtp).
#define XML(Type, record) WireXml<GQXCSoap::Type>(GQXCSoap::soap_out_##Type, record)
