#pragma once

#include <iosfwd>

struct soap;
namespace GQXCSoap {
class GQXCgSoapDataExtended;
struct GQXCgSoapJobInfo;
struct GQXCgSoapJobStatus;
struct GQXCgSoapJobStatusInfo;
struct GQXCgSoapLogHistory;
struct GQXCgSoapProgressUpdateInfo;
}  // namespace GQXCSoap

// The XML of single wire records, as record files store them and debug dumps print them. Every
// record type is written the same way: the generated serializer puts the record as an independent
// element "QXElement" typed "QXType", in canonical tree form (no envelope, no XML declaration, no
// id/href references), so that readers never need to know which record a text holds to find it.

// Marks the record's nested records for the serializer; may be null for records that need none.
using GQXCRecordSerializeFn = void (*)(soap* context, const void* record);
// Writes the record under the given element and type names; returns the context's error code.
using GQXCRecordPutFn = int (*)(soap* context, const void* record, const char* tag, const char* type);
// Reads the record from the element of the given name; false when it is absent or malformed.
using GQXCRecordGetFn = bool (*)(soap* context, void* record, const char* tag, const char* type);

extern const char* const kGQXCRecordElementName;  // "QXElement"
extern const char* const kGQXCRecordTypeName;     // "QXType"

// Returns 0, or the gSOAP error code that stopped the writing. Texts are written as UTF-8.
int GQXCWriteRecordXml(const void* record, GQXCRecordSerializeFn serialize, GQXCRecordPutFn put,
                       std::ostream& out, bool indent);
// True when the stream held one complete record element; the record then holds what it carried,
// and its members that the text left out keep the values they had.
bool GQXCReadRecordXml(std::istream& in, GQXCRecordGetFn get, void* record);

int GQXCWriteRecordXml(const GQXCSoap::GQXCgSoapDataExtended& record, std::ostream& out, bool indent);
int GQXCWriteRecordXml(const GQXCSoap::GQXCgSoapJobInfo& record, std::ostream& out, bool indent);
int GQXCWriteRecordXml(const GQXCSoap::GQXCgSoapJobStatusInfo& record, std::ostream& out, bool indent);
int GQXCWriteRecordXml(const GQXCSoap::GQXCgSoapProgressUpdateInfo& record, std::ostream& out, bool indent);
int GQXCWriteRecordXml(const GQXCSoap::GQXCgSoapJobStatus& record, std::ostream& out, bool indent);
int GQXCWriteRecordXml(const GQXCSoap::GQXCgSoapLogHistory& record, std::ostream& out, bool indent);
bool GQXCReadRecordXml(std::istream& in, GQXCSoap::GQXCgSoapDataExtended& record);
// The bytes the record takes written without indentation, as a definition file holds it.
unsigned long long GQXCRecordXmlBytes(const GQXCSoap::GQXCgSoapDataExtended& record);
bool GQXCReadRecordXml(std::istream& in, GQXCSoap::GQXCgSoapJobInfo& record);
bool GQXCReadRecordXml(std::istream& in, GQXCSoap::GQXCgSoapJobStatus& record);
bool GQXCReadRecordXml(std::istream& in, GQXCSoap::GQXCgSoapLogHistory& record);
