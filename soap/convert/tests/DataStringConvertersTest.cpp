// Localisable messages through their wire form.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "GQXCSoapH.h"
#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/time/GDateTime.h"
#include "common/message/GQXCDataString.h"
#include "common/message/GQXCDataStringIntArg.h"
#include "common/message/GQXCDataStringPathArg.h"
#include "common/message/GQXCDataStringTextArg.h"
#include "soap/convert/GQXCDataStringConverters.h"
#include "soap/convert/GQXCValueConverters.h"
#include "testing/Utf8Text.h"

using GQXCSoap::GQXCgSoapDataString;
using GQXCSoap::GQXCgSoapDataWrapper;

namespace {

// "id|kind:value|..." with the kind of every argument.
std::string Describe(const GQXCDataString& m) {
  // Puts a whole message into one line, so that a single comparison covers id, order, kinds and
  // values. Id 41 with the integer 5 of kind 1 gives "41|1:5".
  std::string out = std::to_string(m.GetStringID());
  for (int i = 0; i < m.GetArgumentCount(); ++i) {
    out += "|" + std::to_string(m.GetArgumentKind(i)) + ":";
    if (const GQXCDataStringIntArg* a = m.GetIntArgument(i)) {
      out += std::to_string(a->GetValue());
    } else if (const GQXCDataStringTextArg* t = m.GetTextArgument(i)) {
      out += Utf8(t->GetValue());
    } else if (const GQXCDataStringPathArg* p = m.GetPathArgument(i)) {
      out += Utf8(p->GetValue().GetInternalString());
    } else {
      // Marks an argument that has none of the three value classes, so it shows up in a failed
      // comparison.
      out += "?";
    }
  }
  return out;
}

// Prints number and text of every element, whatever its type, so that a value left in the field
// the type does not use is noticed too.
std::string Describe(const GQXCgSoapDataString& w) {
  std::string out = std::to_string(w.mStringID);
  for (const GQXCgSoapDataWrapper& e : w.mData)
    out += "|" + std::to_string(e.mType) + ":" + std::to_string(e.mInt) + ":" + e.mString;
  return out;
}

// Takes the type as a plain int, so that tests can also build elements with types outside the
// enumeration, such as 9 or -1.
GQXCgSoapDataWrapper Element(int type, int value, const char* text) {
  GQXCgSoapDataWrapper e;
  e.mType = static_cast<GQXCSoap::GQXCgSoapDataWrapper_DataType>(type);
  e.mInt = value;
  e.mString = text;
  return e;
}

TEST(DataStringConvertersTest, EveryArgumentKindSurvivesTheRoundTripExceptNested) {
  GQXCDataString nested(40700035);
  nested.AddInt32(7);
  GQXCDataString message(40700005);
  message.AddStringID(40063);
  message.AddInt32(-12);
  // The literal is split because a hex escape takes every hex digit that follows it, and the "e"
  // would otherwise become part of \x9F.
  message.AddString(GString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e"));
  // The path is written untidily on purpose: the wire is expected to carry its internal form,
  // "/srv/hot/in".
  message.AddPathName(GPathName("/srv/hot/./in/"));
  // A nested message has no wire type of its own. It is expected as an Int32 with value 0, the
  // final "1:0:", so its id and its 7 do not travel.
  message.AddDataString(nested);

  GQXCgSoapDataString wire;
  // Both targets start with contents, here a stale element and below an argument 5. Neither may
  // remain after the conversion.
  wire.mData.push_back(Element(2, 0, "stale"));
  DataStringToSoap(message, wire);
  EXPECT_EQ(Describe(wire),
            "40700005|0:40063:|1:-12:|2:0:Gr\xC3\xBC\xC3\x9F" "e|3:0:/srv/hot/in|1:0:");

  GQXCDataString back(1);
  back.AddInt32(5);
  SoapToDataString(wire, back);
  EXPECT_EQ(Describe(back), "40700005|0:40063|1:-12|2:Gr\xC3\xBC\xC3\x9F" "e|3:/srv/hot/in|1:0");
}

TEST(DataStringConvertersTest, UnusableArgumentsGoOutEmpty) {
  GQXCDataString message(40700019);
  message.AppendArgument(GQXCDataString::kString, nullptr);
  // Kind and object disagree here: the kind says path, the object holds a text. The kind decides
  // the wire type and the text is not sent, which gives "3:0:".
  message.AppendArgument(GQXCDataString::kPathName, new GQXCDataStringTextArg(GString("not a path")));
  message.AppendArgument(GQXCDataString::kInt32, nullptr);
  message.AppendArgument(17, new GQXCDataStringIntArg(3));  // an unknown kind travels as Int32
  GQXCgSoapDataString wire;
  DataStringToSoap(message, wire);
  // The last element reads "1:0:" and not "1:3:", so the number of an argument of unknown kind is
  // not carried over.
  EXPECT_EQ(Describe(wire), "40700019|2:0:|3:0:|1:0:|1:0:");
}

TEST(DataStringConvertersTest, UnknownWireTypesArriveAsIntegers) {
  GQXCgSoapDataString wire;
  wire.mStringID = 41;
  // Types 9 and -1 arrive as kind 1 with their numbers, and the text "x" is dropped. Type 3 with
  // an empty text stays a path argument with an empty value.
  wire.mData = {Element(0, 5, ""), Element(9, 6, "x"), Element(-1, 7, ""), Element(3, 0, "")};
  GQXCDataString message;
  SoapToDataString(wire, message);
  EXPECT_EQ(Describe(message), "41|0:5|1:6|1:7|3:");
}

TEST(DataStringConvertersTest, ListsAndPairsKeepTheirOrder) {
  GTable<GQXCDataString> messages;
  messages.Append(GQXCDataString(1));
  messages.Append(GQXCDataString(2));
  // Five elements before the call and two expected after it show that the target is replaced and
  // not appended to.
  std::vector<GQXCgSoapDataString> wire(5);
  DataStringListToSoap(messages, wire);
  ASSERT_EQ(wire.size(), 2u);
  EXPECT_EQ(wire[1].mStringID, 2);

  GTable<GQXCDataString> back;
  // The 99 must be gone afterwards, which the count of 2 and the first id of 1 confirm.
  back.Append(GQXCDataString(99));
  SoapToDataStringList(wire, back);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back[0].GetStringID(), 1);

  std::vector<GQXCSoap::GQXCgSoapDataStringPair> pairs(2);
  pairs[0].mFirst.mStringID = 10;
  pairs[0].mSecond.mStringID = 11;
  pairs[1].mFirst.mStringID = 20;
  // Only the second half of the second pair gets an argument, so a mix-up of halves or pairs would
  // change one of the texts below. Its id is left unset and expected as 0.
  pairs[1].mSecond.mData.push_back(Element(2, 0, "why"));
  GTable<std::pair<GQXCDataString, GQXCDataString>> table;
  SoapToDataStringPairList(pairs, table);
  ASSERT_EQ(table.Count(), 2);
  EXPECT_EQ(Describe(table[0].second), "11");
  EXPECT_EQ(Describe(table[1].first), "20");
  EXPECT_EQ(Describe(table[1].second), "0|2:why");
}

TEST(DataStringConvertersTest, LogMessageCarriesItsDate) {
  GQXCSoap::GQXCgSoapLogMessage wire;
  wire.mDateTime = tm{};
  // In tm form this is 12 October 2009: the year counts from 1900 and the month from 0, so the
  // date is expected to return 2009 and 10.
  wire.mDateTime.tm_year = 109;
  wire.mDateTime.tm_mon = 9;
  wire.mDateTime.tm_mday = 12;
  wire.mMessage.mStringID = 40700000;
  wire.mMessage.mData.push_back(Element(3, 0, "/srv/hot"));
  GDateTime date;
  GQXCDataString message;
  SoapToLogMessage(wire, date, message);
  EXPECT_EQ(date.GetDay(), 12);
  EXPECT_EQ(date.GetMonth(), 10);
  EXPECT_EQ(date.GetYear(), 2009);
  EXPECT_EQ(Describe(message), "40700000|3:/srv/hot");
}

}  // namespace
