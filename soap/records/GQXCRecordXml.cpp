/*
 * Writes and reads single wire records as XML through gSOAP. Two general functions do the work on
 * an untyped record pointer, and the typed overloads only pick the generated functions that fit
 * the record. Each general call creates its own gSOAP context, lends it the caller's stream, and
 * releases it before returning, so calls share no context. The untyped pointer is cast back
 * without a check, so the record and the functions passed with it must belong to the same type.
 */
#include "soap/records/GQXCRecordXml.h"

#include <istream>
#include <ostream>
#include <streambuf>

#include "GQXCSoapH.h"
#include "soap/schema/GQXCSoapNamespaces.h"

using GQXCSoap::GQXCgSoapDataExtended;
using GQXCSoap::GQXCgSoapJobInfo;
using GQXCSoap::GQXCgSoapProgressUpdateInfo;

// The writer and the reader both use these names. With another element name, texts already stored
// would no longer be found.
const char* const kGQXCRecordElementName = "QXElement";
const char* const kGQXCRecordTypeName = "QXType";

namespace {

// Record files hold proper UTF-8: the wire records carry UTF-8 bytes, which gSOAP would otherwise
// take for Latin-1 and encode a second time.
constexpr soap_mode kTextMode = SOAP_C_UTFSTRING;

// The namespace table has to be in place before anything is sent or received, since the prefixes
// in the XML are resolved through it.
soap* NewContext() {
  soap* context = soap_new1(kTextMode);
  soap_set_namespaces(context, GQXCSoapNamespaces());
  return context;
}

// The order matters: first the class instances the context manages, then its remaining data, and
// the context itself last.
void ReleaseContext(soap* context) {
  soap_destroy(context);
  soap_end(context);
  soap_free(context);
}

// This record is a class that carries its own soap_put and soap_get, while the struct records
// below go through free generated functions.
int PutDataExtended(soap* context, const void* record, const char* tag, const char* type) {
  return static_cast<const GQXCgSoapDataExtended*>(record)->soap_put(context, tag, type);
}

bool GetDataExtended(soap* context, void* record, const char* tag, const char* type) {
  return static_cast<GQXCgSoapDataExtended*>(record)->soap_get(context, tag, type) != nullptr;
}

void SerializeJobInfo(soap* context, const void* record) {
  GQXCSoap::soap_serialize_GQXCgSoapJobInfo(context, static_cast<const GQXCgSoapJobInfo*>(record));
}

bool GetJobInfo(soap* context, void* record, const char* tag, const char* type) {
  return GQXCSoap::soap_get_GQXCgSoapJobInfo(context, static_cast<GQXCgSoapJobInfo*>(record), tag, type) != nullptr;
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

// The writer and reader of one plain wire record type.
template <class Record>
struct PlainRecord {
  // Declared without a general definition, so a record type that QX_PLAIN_RECORD does not cover
  // fails to build instead of being written wrongly.
  static void Serialize(soap* context, const void* record);
  static int Put(soap* context, const void* record, const char* tag, const char* type);
  static bool Get(soap* context, void* record, const char* tag, const char* type);
};

// Pastes the type name into the names of the generated functions: GQXCgSoapJobStatus leads to
// soap_put_GQXCgSoapJobStatus. The argument is therefore given without its namespace.
#define QX_PLAIN_RECORD(Type)                                                                              \
  template <>                                                                                            \
  void PlainRecord<GQXCSoap::Type>::Serialize(soap* context, const void* record) {                       \
    GQXCSoap::soap_serialize_##Type(context, static_cast<const GQXCSoap::Type*>(record));                \
  }                                                                                                      \
  template <>                                                                                            \
  int PlainRecord<GQXCSoap::Type>::Put(soap* context, const void* record, const char* tag, const char* type) { \
    return GQXCSoap::soap_put_##Type(context, static_cast<const GQXCSoap::Type*>(record), tag, type);    \
  }                                                                                                      \
  template <>                                                                                            \
  bool PlainRecord<GQXCSoap::Type>::Get(soap* context, void* record, const char* tag, const char* type) { \
    return GQXCSoap::soap_get_##Type(context, static_cast<GQXCSoap::Type*>(record), tag, type) != nullptr; \
  }

// A further plain record type needs a line here, ahead of the overloads that use it.
QX_PLAIN_RECORD(GQXCgSoapJobStatus)
QX_PLAIN_RECORD(GQXCgSoapLogHistory)
#undef QX_PLAIN_RECORD

template <class Record>
int WritePlain(const Record& record, std::ostream& out, bool indent) {
  return GQXCWriteRecordXml(&record, PlainRecord<Record>::Serialize, PlainRecord<Record>::Put, out, indent);
}

template <class Record>
bool ReadPlain(std::istream& in, Record& record) {
  return GQXCReadRecordXml(in, PlainRecord<Record>::Get, &record);
}

// Counts what is written to it and keeps nothing.
class CountingBuffer : public std::streambuf {
 public:
  unsigned long long Count() const { return mCount; }

 protected:
  // The buffer has no put area, so single characters arrive here. Returning not_eof reports
  // success even for the eof value, which is not counted.
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) ++mCount;
    return traits_type::not_eof(c);
  }
  // Reporting the full count as taken keeps the stream in its good state.
  std::streamsize xsputn(const char*, std::streamsize count) override {
    mCount += static_cast<unsigned long long>(count);
    return count;
  }

 private:
  unsigned long long mCount = 0;
};

}  // namespace

int GQXCWriteRecordXml(const void* record, GQXCRecordSerializeFn serialize, GQXCRecordPutFn put,
                       std::ostream& out, bool indent) {
  soap* context = NewContext();
  // These flags are added to kTextMode, so the UTF-8 handling stays in force.
  soap_set_omode(context, SOAP_XML_CANONICAL | SOAP_XML_TREE | (indent ? SOAP_XML_INDENT : 0));
  context->os = &out;
  // Has to run before sending begins, because it prepares the record's nested data for the put
  // that follows.
  if (serialize != nullptr) serialize(context, record);
  // The first error skips the remaining steps and is returned. What was already written stays in
  // the stream, so a caller must discard the text on a nonzero result.
  int error = soap_begin_send(context);
  if (error == SOAP_OK) error = put(context, record, kGQXCRecordElementName, kGQXCRecordTypeName);
  if (error == SOAP_OK) error = soap_end_send(context);
  // The stream belongs to the caller and is detached before the context is released, on failure
  // too.
  context->os = nullptr;
  ReleaseContext(context);
  return error;
}

bool GQXCReadRecordXml(std::istream& in, GQXCRecordGetFn get, void* record) {
  soap* context = NewContext();
  context->is = &in;
  // The steps run in this order and stop at the first failure. The context's error is checked
  // besides the result of get, and soap_end_recv must succeed as well before the text counts as
  // complete.
  bool ok = soap_begin_recv(context) == SOAP_OK && get(context, record, kGQXCRecordElementName, kGQXCRecordTypeName) &&
            context->error == SOAP_OK && soap_end_recv(context) == SOAP_OK;
  context->is = nullptr;
  ReleaseContext(context);
  return ok;
}

// Runs the real writer into a CountingBuffer, so the size follows from the same flags as the
// stored text and no copy of that text is built. Bytes are counted, not characters: a "ü" adds
// two.
unsigned long long GQXCRecordXmlBytes(const GQXCgSoapDataExtended& record) {
  CountingBuffer counter;
  std::ostream out(&counter);
  GQXCWriteRecordXml(record, out, false);
  return counter.Count();
}

// Passes no serialize function, so the general writer goes straight to sending.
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

int GQXCWriteRecordXml(const GQXCSoap::GQXCgSoapJobStatus& record, std::ostream& out, bool indent) {
  return WritePlain(record, out, indent);
}

int GQXCWriteRecordXml(const GQXCSoap::GQXCgSoapLogHistory& record, std::ostream& out, bool indent) {
  return WritePlain(record, out, indent);
}

bool GQXCReadRecordXml(std::istream& in, GQXCgSoapJobInfo& record) {
  return GQXCReadRecordXml(in, GetJobInfo, &record);
}

// Job status and log history can be read as well as written; job status info and progress updates
// have writers only.
bool GQXCReadRecordXml(std::istream& in, GQXCSoap::GQXCgSoapJobStatus& record) { return ReadPlain(in, record); }

bool GQXCReadRecordXml(std::istream& in, GQXCSoap::GQXCgSoapLogHistory& record) { return ReadPlain(in, record); }
