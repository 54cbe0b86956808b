/*
 * Converts single values and simple lists between wire types and base classes, as building blocks
 * for the record converters. Text conversion is left to GQXCSoapText, and paths build on the text
 * functions, lists on the element functions. The functions that fill a passed-in target replace
 * its contents, so a target can be reused.
 */
#include "soap/convert/GQXCValueConverters.h"

#include <ctime>

#include "GQXCSoapH.h"
#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/holder/GRangeList.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/message/GQXCDataString.h"
#include "soap/convert/GQXCDataStringConverters.h"
#include "soap/frame/GQXCSoapText.h"

GString SoapStringToGString(const std::string& text) { return GQXCSoapText::ToString(text); }

void GStringToSoapString(const GString& text, std::string& target) {
  if (text.IsEmpty()) {
    target.clear();
    return;
  }
  target = GQXCSoapText::FromString(text);
}

GBuffer SoapStringToGBuffer(const std::string& text) { return GQXCSoapText::ToName(text); }

void GBufferToSoapString(const GBuffer& bytes, std::string& target) { target = GQXCSoapText::FromName(bytes); }

// The text becomes a GString first and is then set as a path string, which is the reverse of
// reading the internal string in PathNameToSoapString.
GPathName SoapStringToPathName(const std::string& text) {
  GPathName path;
  path.SetPathString(GQXCSoapText::ToString(text));
  return path;
}

void PathNameToSoapString(const GPathName& path, std::string& target) {
  GStringToSoapString(path.GetInternalString(), target);
}

void SoapStringToRangeList(const std::string& text, GRangeList& target) {
  target.Clear();
  target.Parse(GQXCSoapText::ToString(text));
}

GString RangeListToText(const GRangeList& ranges, int offset) {
  GString text;
  // With offset 1, the ranges 0 to 2 and 4 become "1-3,5". The offset lets the text count from
  // another start than the stored values do.
  ranges.Format(text, offset, GString(","), GString("-"));
  return text;
}

GDateTime SoapToDateTime(const struct tm& date) {
  // The fields are taken as they stand: the sender filled them from its own held time.
  return GDateTime(date.tm_mday, date.tm_mon + 1, date.tm_year + 1900, date.tm_hour, date.tm_min, date.tm_sec, true);
}

void DateTimeToSoap(const GDateTime& date, struct tm& target) {
  // Zeroed first, so that the fields ToTm does not fill hold 0 instead of values from earlier use.
  target = tm{};
  date.ToTm(target);
  // Set after ToTm, so that nothing written there remains. A negative value leaves it to functions
  // such as mktime to work out daylight saving time.
  target.tm_isdst = -1;
}

void SoapToPathList(const std::vector<std::string>& source, GTable<GPathName>& target) {
  target.RemoveAll();
  for (const std::string& text : source) target.Append(SoapStringToPathName(text));
}

void PathListToSoap(const GTable<GPathName>& source, std::vector<std::string>& target) {
  target.clear();
  target.reserve(static_cast<size_t>(source.Count()));
  for (const GPathName& path : source) {
    // Each element is appended empty and then filled in place, which saves copying a finished
    // string. The reference from back() is used before the vector grows again.
    target.emplace_back();
    PathNameToSoapString(path, target.back());
  }
}

void SoapToDataStringList(const std::vector<GQXCSoap::GQXCgSoapDataString>& source, GTable<GQXCDataString>& target) {
  target.RemoveAll();
  for (const GQXCSoap::GQXCgSoapDataString& wire : source) {
    // A new message for each element keeps the arguments of one from ending up in the next.
    GQXCDataString message;
    SoapToDataString(wire, message);
    target.Append(message);
  }
}

void DataStringListToSoap(const GTable<GQXCDataString>& source, std::vector<GQXCSoap::GQXCgSoapDataString>& target) {
  target.clear();
  target.reserve(static_cast<size_t>(source.Count()));
  for (const GQXCDataString& message : source) {
    target.emplace_back();
    DataStringToSoap(message, target.back());
  }
}

void SoapToDataStringPairList(const std::vector<GQXCSoap::GQXCgSoapDataStringPair>& source,
                              GTable<std::pair<GQXCDataString, GQXCDataString>>& target) {
  target.RemoveAll();
  for (const GQXCSoap::GQXCgSoapDataStringPair& wire : source) {
    std::pair<GQXCDataString, GQXCDataString> pair;
    SoapToDataString(wire.mFirst, pair.first);
    // The two halves are converted independently, and the pair is appended once both are complete.
    SoapToDataString(wire.mSecond, pair.second);
    target.Append(pair);
  }
}

void DataStringPairListToSoap(const GTable<std::pair<GQXCDataString, GQXCDataString>>& source,
                              std::vector<GQXCSoap::GQXCgSoapDataStringPair>& target) {
  target.clear();
  target.reserve(static_cast<size_t>(source.Count()));
  for (const std::pair<GQXCDataString, GQXCDataString>& pair : source) {
    target.emplace_back();
    DataStringPairToSoap(pair, target.back());
  }
}
