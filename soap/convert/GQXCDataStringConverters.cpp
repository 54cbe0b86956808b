/*
 * Translates a message and its arguments into wire elements and back, keeping the arguments in
 * order both ways. The two data string functions do the real work; log messages and message pairs
 * are built on them, with a date conversion added where there is one. A wire element carries its
 * kind beside an integer slot and a text slot, and the kind decides which slot is read or written.
 */
#include "soap/convert/GQXCDataStringConverters.h"

#include "GQXCSoapH.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCLogMessage.h"
#include "common/message/GQXCDataString.h"
#include "common/message/GQXCDataStringIntArg.h"
#include "common/message/GQXCDataStringPathArg.h"
#include "common/message/GQXCDataStringTextArg.h"
#include "soap/convert/GQXCValueConverters.h"
#include "soap/frame/GQXCEnumMappers.h"

using GQXCSoap::GQXCgSoapDataString;
using GQXCSoap::GQXCgSoapDataWrapper;

void SoapToDataString(const GQXCgSoapDataString& source, GQXCDataString& target) {
  target.Reset();
  target.SetStringID(source.mStringID);
  for (const GQXCgSoapDataWrapper& element : source.mData) {
    // The same mapper is applied to the argument kind in DataStringToSoap, so both directions have
    // to agree with it when a kind is added.
    switch (DataTypeToSoapEnum(static_cast<int>(element.mType))) {
      case GQXCDataString::kStringID:
        target.AddStringID(element.mInt);
        break;
      case GQXCDataString::kString:
        target.AddString(SoapStringToGString(element.mString));
        break;
      case GQXCDataString::kPathName:
        target.AddPathName(SoapStringToPathName(element.mString));
        break;
      default:
        target.AddInt32(element.mInt);
        break;
    }
  }
}

void DataStringToSoap(const GQXCDataString& source, GQXCgSoapDataString& target) {
  target.mStringID = source.GetStringID();
  target.mData.clear();
  target.mData.reserve(static_cast<size_t>(source.GetArgumentCount()));
  for (int i = 0; i < source.GetArgumentCount(); ++i) {
    // Each argument gets a fresh element with mInt preset to 0: the cases below write one slot at
    // most, and a null value pointer leaves both slots empty.
    GQXCgSoapDataWrapper element;
    const int type = DataTypeToSoapEnum(static_cast<int>(source.GetArgumentKind(i)));
    element.mType = static_cast<GQXCSoap::GQXCgSoapDataWrapper_DataType>(type);
    element.mInt = 0;
    switch (type) {
      case GQXCDataString::kStringID:
      case GQXCDataString::kInt32:
        // String IDs and plain integers share the integer slot, so mType alone tells the receiver
        // which of the two it got.
        if (const GQXCDataStringIntArg* value = source.GetIntArgument(i)) element.mInt = value->GetValue();
        break;
      case GQXCDataString::kString:
        if (const GQXCDataStringTextArg* value = source.GetTextArgument(i))
          GStringToSoapString(value->GetValue(), element.mString);
        break;
      case GQXCDataString::kPathName:
        if (const GQXCDataStringPathArg* value = source.GetPathArgument(i))
          PathNameToSoapString(value->GetValue(), element.mString);
        break;
      default:
        break;
    }
    target.mData.push_back(element);
  }
}

void SoapToLogMessage(const GQXCSoap::GQXCgSoapLogMessage& source, GDateTime& date, GQXCDataString& message) {
  date = SoapToDateTime(source.mDateTime);
  SoapToDataString(source.mMessage, message);
}

// Goes through the three-argument overload with the target's own members, so an event is converted
// alike whichever form the caller wants.
void SoapToLogMessage(const GQXCSoap::GQXCgSoapLogMessage& source, GQXCLogMessage& target) {
  SoapToLogMessage(source, target.mDateTime, target.mMessage);
}

void LogMessageToSoap(const GQXCLogMessage& source, GQXCSoap::GQXCgSoapLogMessage& target) {
  DateTimeToSoap(source.mDateTime, target.mDateTime);
  DataStringToSoap(source.mMessage, target.mMessage);
}

void DataStringPairToSoap(const std::pair<GQXCDataString, GQXCDataString>& source,
                          GQXCSoap::GQXCgSoapDataStringPair& target) {
  DataStringToSoap(source.first, target.mFirst);
  DataStringToSoap(source.second, target.mSecond);
}
