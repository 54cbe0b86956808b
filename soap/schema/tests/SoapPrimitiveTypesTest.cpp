// The primitive wire types: integer widths and the empty-element rule, booleans, doubles, the
// string text rule and the calendar-time record.
#include "SoapFragment.h"

#include "GQXCSoapH.h"

#include <gtest/gtest.h>

#include <climits>

using namespace GQXCSoap;

namespace {

// One input and its expected outcome. The value is compared only when error is SOAP_OK, so the 0
// in failing rows is a filler.
struct IntegerCase {
  const char* xml;
  int error;
  long long value;
};

// Reads each row with a fresh context, so no row depends on the state an earlier one left. T is
// the C++ type behind the wire type, and the comparison widens it to long long so that one table
// serves signed, unsigned and 64-bit readers.
template <typename T>
void ExpectIntegers(T* (*in)(soap*, const char*, T*, const char*), const char* type,
                    const std::vector<IntegerCase>& cases) {
  for (const IntegerCase& c : cases) {
    SoapFragment fragment;
    // No row expects 99, so a reader that accepts "<x/>" but leaves the variable untouched fails
    // the check for 0.
    T value = 99;
    const int error = fragment.Read(c.xml, [&](soap* s) { return in(s, "x", &value, type) != nullptr; });
    EXPECT_EQ(c.error, error) << type << " " << c.xml;
    if (c.error == SOAP_OK) {
      EXPECT_EQ(c.value, static_cast<long long>(value)) << type << " " << c.xml;
    }
  }
}

}  // namespace

TEST(SoapPrimitiveTypesTest, IntegersReadDecimalTextAndEmptyAsZero) {
  // These rows hold for every width: an empty element counts as 0, letters before or after the
  // digits are refused, and so is an xsi:type that names a string even though the text is a
  // number.
  const std::vector<IntegerCase> common = {
      {"<x>12</x>", SOAP_OK, 12},     {"<x></x>", SOAP_OK, 0},      {"<x/>", SOAP_OK, 0},
      {"<x>12abc</x>", SOAP_TYPE, 0}, {"<x>abc</x>", SOAP_TYPE, 0}, {"<x xsi:type=\"xsd:string\">1</x>", SOAP_TYPE, 0},
  };
  // Two readers share the wire name xsd:long: soap_in_xsd__long fills a 32-bit int, while
  // soap_in_xsd__long_ with the trailing underscore fills a LONG64.
  ExpectIntegers<int>(soap_in_xsd__long, "xsd:long", common);
  ExpectIntegers<int>(soap_in_xsd__int, "xsd:int", common);
  ExpectIntegers<LONG64>(soap_in_xsd__long_, "xsd:long", common);
  ExpectIntegers<unsigned int>(soap_in_xsd__unsignedLong, "xsd:unsignedLong", common);
  ExpectIntegers<unsigned int>(soap_in_xsd__unsignedInt, "xsd:unsignedInt", common);
  ExpectIntegers<int>(soap_in_GQXCNoReturnValue, "GQXCNoReturnValue", common);

  // The 32-bit reader takes INT_MIN but refuses 2147483648, which is INT_MAX + 1. It also accepts
  // an element marked xsd:int although xsd:long is the type asked for.
  ExpectIntegers<int>(soap_in_xsd__long, "xsd:long",
                      {{"<x>-2147483648</x>", SOAP_OK, INT_MIN},
                       {"<x xsi:type=\"xsd:int\">7</x>", SOAP_OK, 7},
                       {"<x>2147483648</x>", SOAP_TYPE, 0}});
  ExpectIntegers<LONG64>(
      soap_in_xsd__long_, "xsd:long",
      {{"<x>4294967296</x>", SOAP_OK, 4294967296LL}, {"<x>-9223372036854775808</x>", SOAP_OK, LLONG_MIN}});
  // 4294967295 is 2^32 - 1, the largest value that fits; the next number must be an error and not
  // wrap to 0.
  ExpectIntegers<unsigned int>(soap_in_xsd__unsignedLong, "xsd:unsignedLong",
                               {{"<x>4294967295</x>", SOAP_OK, 4294967295LL}, {"<x>4294967296</x>", SOAP_TYPE, 0}});
}

TEST(SoapPrimitiveTypesTest, IntegersOutsideTheirWidthAreTypeErrors) {
  // The first two rows are INT_MAX and INT_MIN - 1. The longer numbers exceed 64 bits too, and
  // 9223372036854775808 is LLONG_MAX + 1, so the range check must also hold where the text does
  // not fit a wider intermediate integer.
  const std::vector<IntegerCase> signed32 = {
      {"<x>2147483647</x>", SOAP_OK, INT_MAX},          {"<x>-2147483649</x>", SOAP_TYPE, 0},
      {"<x>99999999999999999999</x>", SOAP_TYPE, 0},    {"<x>-99999999999999999999</x>", SOAP_TYPE, 0},
      {"<x>9223372036854775808</x>", SOAP_TYPE, 0},
  };
  ExpectIntegers<int>(soap_in_xsd__int, "xsd:int", signed32);
  ExpectIntegers<int>(soap_in_xsd__long, "xsd:long", signed32);
  ExpectIntegers<LONG64>(soap_in_xsd__long_, "xsd:long",
                         {{"<x>9223372036854775807</x>", SOAP_OK, LLONG_MAX},
                          {"<x>9223372036854775808</x>", SOAP_TYPE, 0},
                          {"<x>-9223372036854775809</x>", SOAP_TYPE, 0},
                          {"<x>99999999999999999999999</x>", SOAP_TYPE, 0}});
  // Wrapping would turn each of these into a plausible 32-bit value: -1 into 4294967295,
  // -4294967295 into 1, 2^64 into 0 and 2^64 - 1 into 4294967295. A type error is required
  // instead.
  const std::vector<IntegerCase> unsigned32 = {
      {"<x>-1</x>", SOAP_TYPE, 0},
      {"<x>-4294967295</x>", SOAP_TYPE, 0},
      {"<x>18446744073709551616</x>", SOAP_TYPE, 0},
      {"<x>18446744073709551615</x>", SOAP_TYPE, 0},
  };
  ExpectIntegers<unsigned int>(soap_in_xsd__unsignedInt, "xsd:unsignedInt", unsigned32);
  ExpectIntegers<unsigned int>(soap_in_xsd__unsignedLong, "xsd:unsignedLong", unsigned32);
}

// Writes the values at the edge of each width. An id of -1 and an empty type give a bare "<x>"
// without attributes, which is what the expected texts rely on.
TEST(SoapPrimitiveTypesTest, IntegersKeepTheirWidthsWhenWritten) {
  SoapFragment fragment;
  const int minimum = INT_MIN;
  const LONG64 big = 4294967296LL;
  const unsigned int maximum = 4294967295U;
  EXPECT_EQ("<x>-2147483648</x>",
            fragment.Write([&](soap* s) { return soap_out_xsd__long(s, "x", -1, &minimum, ""); }));
  EXPECT_EQ("<x>4294967296</x>", fragment.Write([&](soap* s) { return soap_out_xsd__long_(s, "x", -1, &big, ""); }));
  EXPECT_EQ("<x>4294967295</x>",
            fragment.Write([&](soap* s) { return soap_out_xsd__unsignedLong(s, "x", -1, &maximum, ""); }));
  // Checked at compile time: if a typedef changed its size, this file would no longer build.
  static_assert(sizeof(xsd__long) == 4 && sizeof(xsd__long_) == 8, "wire widths");
  static_assert(sizeof(xsd__unsignedLong) == 4 && sizeof(bool) == 1, "wire widths");
}

TEST(SoapPrimitiveTypesTest, BooleansAcceptOnlyTheirFourTexts) {
  // The second item is the expected boolean, with -1 for a text that must be refused. Matching is
  // case-sensitive, so TRUE fails although true passes, and 2 is not taken as a non-zero true.
  const std::vector<std::pair<const char*, int>> cases = {{"<x>true</x>", 1}, {"<x>false</x>", 0}, {"<x>1</x>", 1},
                                                          {"<x>0</x>", 0},    {"<x>TRUE</x>", -1}, {"<x>yes</x>", -1},
                                                          {"<x>2</x>", -1}};
  for (const auto& c : cases) {
    SoapFragment fragment;
    bool value = false;
    const int error = fragment.Read(c.first, [&](soap* s) { return soap_in_bool(s, "x", &value, "xsd:boolean"); });
    // Any error will do here; the test does not fix which code a bad boolean gives.
    if (c.second < 0) {
      EXPECT_NE(SOAP_OK, error) << c.first;
    } else {
      EXPECT_EQ(SOAP_OK, error) << c.first;
      EXPECT_EQ(c.second == 1, value) << c.first;
    }
  }
}

TEST(SoapPrimitiveTypesTest, DoublesKeepTheirFractionalDigits) {
  SoapFragment fragment;
  // 0.1 has no exact binary form. Written with 17 significant digits it becomes
  // 0.10000000000000001, which parses to the same double, so the check after reading can use exact
  // equality.
  const double progress = 0.1;
  const std::string xml = fragment.Write([&](soap* s) { return soap_out_double(s, "x", -1, &progress, ""); });
  EXPECT_EQ("<x>0.10000000000000001</x>", xml);
  double back = 0;
  ASSERT_EQ(SOAP_OK, fragment.Read(xml, [&](soap* s) { return soap_in_double(s, "x", &back, "xsd:double"); }));
  EXPECT_EQ(progress, back);
}

TEST(SoapPrimitiveTypesTest, StringBytesTravelAsCharactersOfTheSameNumber) {
  SoapFragment fragment;
  // C3 A9 is one UTF-8 letter in two bytes. The writer treats them as U+00C3 and U+00A9, which are
  // encoded as C3 83 and C2 A9, and the reader must undo exactly that. The markup characters test
  // escaping in the same pass.
  const std::string utf8 = "caf\xC3\xA9 <&>";
  const std::string xml = fragment.Write([&](soap* s) { return soap_out_std__string(s, "x", -1, &utf8, ""); });
  // Each byte above 0x7F is written as the character U+0080..U+00FF of the same number.
  EXPECT_EQ("<x>caf\xC3\x83\xC2\xA9 &lt;&amp;&gt;</x>", xml);
  std::string back;
  ASSERT_EQ(SOAP_OK, fragment.Read(xml, [&](soap* s) { return soap_in_std__string(s, "x", &back, "xsd:string"); }));
  EXPECT_EQ(utf8, back);

  const std::string empty;
  EXPECT_EQ("<x/>", fragment.Write([&](soap* s) { return soap_out_std__string(s, "x", -1, &empty, ""); }));
  // Readers default a record before reading it, so a self-closed element stays empty too.
  for (const char* emptyForm : {"<x></x>", "<x xsi:nil=\"true\"/>"}) {
    // The old text has to disappear: both an empty pair of tags and xsi:nil set the caller's
    // string to empty instead of leaving it alone.
    back = "old";
    EXPECT_EQ(SOAP_OK, fragment.Read(emptyForm, [&](soap* s) {
      return soap_in_std__string(s, "x", &back, "xsd:string");
    })) << emptyForm;
    EXPECT_EQ("", back) << emptyForm;
  }
}

TEST(SoapPrimitiveTypesTest, CalendarTimeTravelsAsNineIntegers) {
  SoapFragment fragment;
  // The fields keep the C library's offsets and travel unshifted: year 108 is 2008, month 11 is
  // December, and day-of-year 365 is the last day of a leap year counted from 0.
  tm time{};
  time.tm_sec = 5;
  time.tm_min = 4;
  time.tm_hour = 23;
  time.tm_mday = 31;
  time.tm_mon = 11;
  time.tm_year = 108;
  time.tm_wday = 3;
  time.tm_yday = 365;
  time.tm_isdst = -1;
  const std::string xml = fragment.Write([&](soap* s) { return soap_out_tm(s, "x", -1, &time, ""); });
  EXPECT_EQ(
      "<x><tm-sec>5</tm-sec><tm-min>4</tm-min><tm-hour>23</tm-hour><tm-mday>31</tm-mday>"
      "<tm-mon>11</tm-mon><tm-year>108</tm-year><tm-wday>3</tm-wday><tm-yday>365</tm-yday>"
      "<tm-isdst>-1</tm-isdst></x>",
      xml);

  tm back{};
  // The 7 stands for stale data. soap_default_tm runs before the reader, so the hour, which the
  // XML leaves out, must come back as 0.
  back.tm_hour = 7;
  ASSERT_EQ(SOAP_OK, fragment.Read("<x><tm-year>108</tm-year><tm-sec>5</tm-sec></x>", [&](soap* s) {
    soap_default_tm(s, &back);
    return soap_in_tm(s, "x", &back, "tm") != nullptr;
  }));
  EXPECT_EQ(108, back.tm_year);
  EXPECT_EQ(5, back.tm_sec);
  EXPECT_EQ(0, back.tm_hour);
}

TEST(SoapPrimitiveTypesTest, CalendarFieldsOutsideARealTimeAreTypeErrors) {
  // Each failing row breaks one field, so the error can only come from that field. Year 8099 is
  // 9999 and -1900 is year 0, the two ends allowed; 8100 would be year 10000. Second 61 passes and
  // 62 does not. Weekday and daylight flag are not range-checked, as their extreme values are
  // accepted.
  const struct {
    const char* fields;
    int error;
  } cases[] = {
      {"", SOAP_OK},
      {"<tm-year>8099</tm-year><tm-mon>11</tm-mon><tm-mday>31</tm-mday><tm-sec>61</tm-sec>", SOAP_OK},
      {"<tm-year>-1900</tm-year><tm-wday>2147483647</tm-wday><tm-isdst>-2147483648</tm-isdst>", SOAP_OK},
      {"<tm-year>2147483647</tm-year>", SOAP_TYPE},
      {"<tm-year>-2147483648</tm-year>", SOAP_TYPE},
      {"<tm-year>8100</tm-year>", SOAP_TYPE},
      {"<tm-mon>2147483647</tm-mon>", SOAP_TYPE},
      {"<tm-mon>-1</tm-mon>", SOAP_TYPE},
      {"<tm-mday>32</tm-mday>", SOAP_TYPE},
      {"<tm-hour>24</tm-hour>", SOAP_TYPE},
      {"<tm-min>-2147483648</tm-min>", SOAP_TYPE},
      {"<tm-sec>62</tm-sec>", SOAP_TYPE},
  };
  for (const auto& c : cases) {
    SoapFragment fragment;
    tm back{};
    const int error = fragment.Read(std::string("<x>") + c.fields + "</x>", [&](soap* s) {
      soap_default_tm(s, &back);
      return soap_in_tm(s, "x", &back, "tm") != nullptr;
    });
    EXPECT_EQ(c.error, error) << c.fields;
  }
}

TEST(SoapPrimitiveTypesTest, DateTimeTextIsReadInBothFormsWithItsOffset) {
  SoapFragment fragment;
  tm time{};
  time.tm_year = 108;
  time.tm_mon = 11;
  time.tm_mday = 31;
  time.tm_hour = 23;
  time.tm_min = 34;
  time.tm_sec = 5;
  EXPECT_EQ("<x>2008-12-31T23:34:05Z</x>",
            fragment.Write([&](soap* s) { return soap_out_xsd__dateTime(s, "x", -1, &time, ""); }));

  // Hour and minute are the values after the offset is applied; failing rows hold 0 there and are
  // not compared.
  struct Case {
    const char* text;
    int error;
    int hour;
    int minute;
  };
  // The offset is subtracted from the hour and minute: 23:34 at +02:30 gives 21:04, and at +01:30
  // gives 22:04. Nothing carries into the date, so -01:00 gives hour 24 while the day stays 31.
  // The fraction .250 is dropped. A date without a time and text after the seconds are type
  // errors.
  const std::vector<Case> cases = {
      {"2008-12-31T23:34:05Z", SOAP_OK, 23, 34},      {"2008-12-31T23:34:05.250+02:30", SOAP_OK, 21, 4},
      {"2008-12-31T23:34:05-01:00", SOAP_OK, 24, 34}, {"20081231T233405Z", SOAP_OK, 23, 34},
      {"20081231T233405+0130", SOAP_OK, 22, 4},       {"2008-12-31", SOAP_TYPE, 0, 0},
      {"2008-12-31T23:34:05 PM", SOAP_TYPE, 0, 0},
      // Extreme and out-of-range fields: never arithmetic on them.
      {"-2147483648-12-31T23:34:05Z", SOAP_TYPE, 0, 0},
      {"2147483647-12-31T23:34:05Z", SOAP_TYPE, 0, 0},
      {"99999-12-31T23:34:05Z", SOAP_TYPE, 0, 0},
      {"0000-12-31T23:34:05Z", SOAP_TYPE, 0, 0},
      {"2008-13-31T23:34:05Z", SOAP_TYPE, 0, 0},
      {"2008-12-32T23:34:05Z", SOAP_TYPE, 0, 0},
      {"2008-12-31T23:60:05Z", SOAP_TYPE, 0, 0},
      {"2008-12-31T23:34:05+15:00", SOAP_TYPE, 0, 0},
      {"2008-12-31T23:34:05+2147483647:00", SOAP_TYPE, 0, 0},
      {"2008-12-31T+1:34:05Z", SOAP_TYPE, 0, 0},
      {"2008-12-31T 1:34:05Z", SOAP_TYPE, 0, 0},
  };
  for (const Case& c : cases) {
    tm back{};
    const int error = fragment.Read(std::string("<x>") + c.text + "</x>", [&](soap* s) {
      return soap_in_xsd__dateTime(s, "x", &back, "xsd:dateTime") != nullptr;
    });
    EXPECT_EQ(c.error, error) << c.text;
    if (c.error == SOAP_OK) {
      // Each accepted row has the same date and second, so these are fixed; only hour and minute
      // vary with the offset.
      EXPECT_EQ(108, back.tm_year) << c.text;
      EXPECT_EQ(11, back.tm_mon) << c.text;
      EXPECT_EQ(31, back.tm_mday) << c.text;
      EXPECT_EQ(c.hour, back.tm_hour) << c.text;
      EXPECT_EQ(c.minute, back.tm_min) << c.text;
      EXPECT_EQ(5, back.tm_sec) << c.text;
    }
  }
}
