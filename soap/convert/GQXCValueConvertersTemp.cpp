// Stand-in for the single-value converters until their own implementation is merged; only the
// ones the record converters use.
#include "GQXCSoapH.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/message/GQXCDataString.h"
#include "common/message/GQXCDataStringIntArg.h"
#include "common/message/GQXCDataStringPathArg.h"
#include "common/message/GQXCDataStringTextArg.h"
#include "soap/convert/GQXCValueConverters.h"

using namespace GQXCSoap;

GString SoapStringToGString(const std::string& text) {
  // The byte count is passed along, so the length comes from the string itself and not from a
  // search for a terminating zero.
  return GString::FromUTF8(text.c_str(), static_cast<int>(text.size()));
}

void GStringToSoapString(const GString& text, std::string& target) {
  if (text.IsEmpty()) {
    target.clear();
    return;
  }
  GBuffer bytes = text.ToUTF8();
  // Data() points into the local buffer, so the bytes must be copied into the target before bytes
  // goes out of scope.
  target.assign(bytes.Data(), static_cast<size_t>(bytes.Length()));
}

GBuffer SoapStringToGBuffer(const std::string& text) { return GBuffer(text.data(), static_cast<int>(text.size())); }

void GBufferToSoapString(const GBuffer& bytes, std::string& target) {
  // assign must not be given a null pointer, not even with length 0. A buffer without data
  // therefore uses the empty literal and yields an empty string.
  target.assign(bytes.Data() ? bytes.Data() : "", static_cast<size_t>(bytes.Length()));
}

GPathName SoapStringToPathName(const std::string& text) { return GPathName(SoapStringToGString(text)); }

void PathNameToSoapString(const GPathName& path, std::string& target) {
  GStringToSoapString(path.GetInternalString(), target);
}

void SoapToPathList(const std::vector<std::string>& source, GTable<GPathName>& target) {
  target.RemoveAll();
  for (const std::string& text : source) target.Append(SoapStringToPathName(text));
}

void PathListToSoap(const GTable<GPathName>& source, std::vector<std::string>& target) {
  target.clear();
  for (const GPathName& path : source) {
    target.emplace_back();
    PathNameToSoapString(path, target.back());
  }
}

// Replaces the target's contents and builds each message from its string id and then its
// arguments, in wire order, since arguments are told apart by position.
void SoapToDataStringList(const std::vector<GQXCgSoapDataString>& source, GTable<GQXCDataString>& target) {
  target.RemoveAll();
  for (const GQXCgSoapDataString& wire : source) {
    GQXCDataString message(wire.mStringID);
    for (const GQXCgSoapDataWrapper& argument : wire.mData) {
      // The type decides which wire field counts: mInt for string ids and integers, mString for
      // texts and paths. A type without a case falls to default, so type 9 with mInt 6 arrives as
      // the integer 6.
      switch (argument.mType) {
        case eGQXCgSoapDataWrapper_StringID: message.AddStringID(argument.mInt); break;
        case eGQXCgSoapDataWrapper_String: message.AddString(SoapStringToGString(argument.mString)); break;
        case eGQXCgSoapDataWrapper_PathName: message.AddPathName(SoapStringToPathName(argument.mString)); break;
        default: message.AddInt32(argument.mInt); break;
      }
    }
    target.Append(message);
  }
}

void DataStringListToSoap(const GTable<GQXCDataString>& source, std::vector<GQXCgSoapDataString>& target) {
  target.clear();
  for (const GQXCDataString& message : source) {
    GQXCgSoapDataString wire;
    wire.mStringID = message.GetStringID();
    for (int i = 0; i < message.GetArgumentCount(); ++i) {
      GQXCgSoapDataWrapper argument;
      // Text and path arguments set no number later, so 0 is stored here to give the field a
      // defined value.
      argument.mInt = 0;
      uint32_t kind = message.GetArgumentKind(i);
      // Kinds 0 to 3 have the same numbers as the wire types and are cast directly. A higher kind,
      // such as 17, goes out as Int32.
      argument.mType = kind <= 3 ? static_cast<GQXCgSoapDataWrapper_DataType>(kind) : eGQXCgSoapDataWrapper_Int32;
      // Each of the three getters may return null when the argument is not of its class. If all
      // three do, the argument still goes out, with 0 and an empty text, so that the positions of
      // the later ones do not shift.
      if (const GQXCDataStringIntArg* number = message.GetIntArgument(i)) argument.mInt = number->GetValue();
      if (const GQXCDataStringTextArg* text = message.GetTextArgument(i)) GStringToSoapString(text->GetValue(), argument.mString);
      if (const GQXCDataStringPathArg* path = message.GetPathArgument(i)) PathNameToSoapString(path->GetValue(), argument.mString);
      wire.mData.push_back(argument);
    }
    target.push_back(wire);
  }
}
