#pragma once

// Single values between the wire records and the data classes; every record converter is built
// from these. Texts travel as UTF-8, paths in their internal form ('/' separators), lists in order.

#include <string>
#include <utility>
#include <vector>

class GBuffer;
class GDateTime;
class GPathName;
class GRangeList;
class GString;
class GQXCDataString;
template <class T>
class GTable;
struct tm;
namespace GQXCSoap {
struct GQXCgSoapDataString;
struct GQXCgSoapDataStringPair;
}  // namespace GQXCSoap

GString SoapStringToGString(const std::string& text);
// An empty text clears the target.
void GStringToSoapString(const GString& text, std::string& target);

// Service names, instance ids and processor ids: ASCII bytes on this side.
GBuffer SoapStringToGBuffer(const std::string& text);
void GBufferToSoapString(const GBuffer& bytes, std::string& target);

GPathName SoapStringToPathName(const std::string& text);
void PathNameToSoapString(const GPathName& path, std::string& target);

// The list is cleared, then parsed from the text.
void SoapStringToRangeList(const std::string& text, GRangeList& target);
// "a-b,c,...": each bound plus offset; an open bound is left out, a one-value range is one number.
GString RangeListToText(const GRangeList& ranges, int offset);

// Day, month and year, hour, minute and second; weekday, day of year and daylight flag ignored.
GDateTime SoapToDateTime(const struct tm& date);
// The six date and time fields; weekday and day of year 0, the daylight flag -1 (unknown).
void DateTimeToSoap(const GDateTime& date, struct tm& target);

void SoapToPathList(const std::vector<std::string>& source, GTable<GPathName>& target);
void PathListToSoap(const GTable<GPathName>& source, std::vector<std::string>& target);

void SoapToDataStringList(const std::vector<GQXCSoap::GQXCgSoapDataString>& source, GTable<GQXCDataString>& target);
void DataStringListToSoap(const GTable<GQXCDataString>& source, std::vector<GQXCSoap::GQXCgSoapDataString>& target);

// The pair type is GQXCLogHistory::MessagePair.
void SoapToDataStringPairList(const std::vector<GQXCSoap::GQXCgSoapDataStringPair>& source,
                              GTable<std::pair<GQXCDataString, GQXCDataString>>& target);
void DataStringPairListToSoap(const GTable<std::pair<GQXCDataString, GQXCDataString>>& source,
                              std::vector<GQXCSoap::GQXCgSoapDataStringPair>& target);
