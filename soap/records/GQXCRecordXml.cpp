#include "soap/records/GQXCRecordXml.h"

#include <istream>
#include <ostream>

#include "GQXCSoapH.h"
#include "soap/schema/GQXCSoapNamespaces.h"

using GQXCSoap::GQXCgSoapDataExtended;
using GQXCSoap::GQXCgSoapJobInfo;
using GQXCSoap::GQXCgSoapProgressUpdateInfo;

const char* const kGQXCRecordElementName = "QXElement";
const char* const kGQXCRecordTypeName = "QXType";

namespace {

// Record files hold proper UTF-8: the wire records carry UTF-8 bytes, which gSOAP would otherwise
// take for Latin-1 and encode a second time.
constexpr soap_mode kTextMode = SOAP_C_UTFSTRING;

soap* NewContext() {
  soap* context = soap_new1(kTextMode);
  soap_set_namespaces(context, GQXCSoapNamespaces());
  return context;
}

void ReleaseContext(soap* context) {
  soap_destroy(context);
  soap_end(context);
  soap_free(context);
}

int PutDataExtended(soap* context, const void* record, const char* tag, const char* type) {
  return static_cast<const GQXCgSoapDataExtended*>(record)->soap_put(context, tag, type);
}

bool GetDataExtended(soap* context, void* record, const char* tag, const char* type) {
  return static_cast<GQXCgSoapDataExtended*>(record)->soap_get(context, tag, type) != nullptr;
}

void SerializeJobInfo(soap* context, const void* record) {
  GQXCSoap::soap_serialize_GQXCgSoapJobInfo(context, static_cast<const GQXCgSoapJobInfo*>(record));
}

int PutJobInfo(soap* context, const void* record, const char* tag, const char* type) {
  return GQXCSoap::soap_put_GQXCgSoapJobInfo(context, static_cast<const GQXCgSoapJobInfo*>(record), tag, type);
}

void SerializeJobStatusInfo(soap* context, const void* record) {
  GQXCSoap::soap_serialize_GQXCgSoapJobStatusInfo(context, static_cast<const GQXCSoap::GQXCgSoapJobStatusInfo*>(record));
}

int PutJobStatusInfo(soap* context, const void* record, const char* tag, const char* type) {
  return GQXCSoap::soap_put_GQXCgSoapJobStatusInfo(context, static_cast<const GQXCSoap::GQXCgSoapJobStatusInfo*>(record),
                                                   tag, type);
}

int PutProgressUpdateInfo(soap* context, const void* record, const char* tag, const char* type) {
  return GQXCSoap::soap_put_GQXCgSoapProgressUpdateInfo(
      context, static_cast<const GQXCgSoapProgressUpdateInfo*>(record), tag, type);
}

}  // namespace

int GQXCWriteRecordXml(const void* record, GQXCRecordSerializeFn serialize, GQXCRecordPutFn put,
                       std::ostream& out, bool indent) {
  soap* context = NewContext();
  soap_set_omode(context, SOAP_XML_CANONICAL | SOAP_XML_TREE | (indent ? SOAP_XML_INDENT : 0));
  context->os = &out;
  if (serialize != nullptr) serialize(context, record);
  int error = soap_begin_send(context);
  if (error == SOAP_OK) error = put(context, record, kGQXCRecordElementName, kGQXCRecordTypeName);
  if (error == SOAP_OK) error = soap_end_send(context);
  context->os = nullptr;
  ReleaseContext(context);
  return error;
}

bool GQXCReadRecordXml(std::istream& in, GQXCRecordGetFn get, void* record) {
  soap* context = NewContext();
  context->is = &in;
  bool ok = soap_begin_recv(context) == SOAP_OK && get(context, record, kGQXCRecordElementName, kGQXCRecordTypeName) &&
            context->error == SOAP_OK && soap_end_recv(context) == SOAP_OK;
  context->is = nullptr;
  ReleaseContext(context);
  return ok;
}

int GQXCWriteRecordXml(const GQXCgSoapDataExtended& record, std::ostream& out, bool indent) {
  return GQXCWriteRecordXml(&record, nullptr, PutDataExtended, out, indent);
}

int GQXCWriteRecordXml(const GQXCgSoapJobInfo& record, std::ostream& out, bool indent) {
  return GQXCWriteRecordXml(&record, SerializeJobInfo, PutJobInfo, out, indent);
}

int GQXCWriteRecordXml(const GQXCSoap::GQXCgSoapJobStatusInfo& record, std::ostream& out, bool indent) {
  return GQXCWriteRecordXml(&record, SerializeJobStatusInfo, PutJobStatusInfo, out, indent);
}

int GQXCWriteRecordXml(const GQXCgSoapProgressUpdateInfo& record, std::ostream& out, bool indent) {
  return GQXCWriteRecordXml(&record, nullptr, PutProgressUpdateInfo, out, indent);
}

bool GQXCReadRecordXml(std::istream& in, GQXCgSoapDataExtended& record) {
  return GQXCReadRecordXml(in, GetDataExtended, &record);
}
