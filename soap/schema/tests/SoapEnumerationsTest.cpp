// The wire enumerations: every value's text both ways, numbers outside the tables, empty
// content, case, and the two bit sets written and read as word lists.
#include "SoapFragment.h"

#include "GQXCSoapH.h"

#include <gtest/gtest.h>

using namespace GQXCSoap;

namespace {

// Type-erased pair of conversions for one enumeration. Values cross it as plain int, so tables and
// tests can hold codecs for unrelated C++ enum types side by side.
struct EnumCodec {
  // Takes the number and returns the serialized element, tags included, so a comparison also shows
  // up an unexpected attribute.
  std::function<std::string(SoapFragment&, int)> write;
  // Returns the gSOAP error; the value read is stored in *value.
  std::function<int(SoapFragment&, const std::string&, int*)> read;
};

// Wraps one generated writer and reader in an EnumCodec. E is the only place where the concrete
// enum type appears. The lambdas capture the function pointers and the typeName pointer by copy,
// not the characters of the name, so typeName must outlive the codec; string literals do.
template <typename E>
EnumCodec Codec(int (*out)(soap*, const char*, int, const E*, const char*),
                E* (*in)(soap*, const char*, E*, const char*), const char* typeName) {
  EnumCodec codec;
  codec.write = [out](SoapFragment& fragment, int number) {
    // The cast is unchecked on purpose: the tests also send numbers that match no enumerator, such
    // as 42 and -1, to see how the writer handles them.
    const E value = static_cast<E>(number);
    // The element is always called x, which is what Element() and the literal fragments in the
    // tests expect. With the empty type argument the expected output is a bare <x> without an
    // xsi:type attribute.
    return fragment.Write([&](soap* s) { return out(s, "x", -1, &value, ""); });
  };
  codec.read = [in, typeName](SoapFragment& fragment, const std::string& xml, int* number) {
    // Starting from 0 gives a defined result even when the reader leaves the value alone. The
    // number is copied out after a failed read too, so callers must look at the returned error
    // before they trust it.
    E value = static_cast<E>(0);
    // The generated reader reports failure by returning a null pointer, which becomes false here.
    // typeName is handed to it as the expected type, which an xsi:type attribute on the element is
    // held against.
    const int error = fragment.Read(xml, [&](soap* s) { return in(s, "x", &value, typeName) != nullptr; });
    *number = static_cast<int>(value);
    return error;
  };
  return codec;
}

// Builds the function names by token pasting, so E must be the C++ identifier and NAME the wire
// name. The two can differ: GQXLCEnums_Status picks soap_out_GQXLCEnums_Status and
// soap_in_GQXLCEnums_Status, while its wire name is written with a hyphen.
#define QX_CODEC(E, NAME) Codec<E>(soap_out_##E, soap_in_##E, NAME)

// One plain enumeration with its expected wire texts. The name serves only to label failed checks;
// the codec carries its own copy of the type name for reading.
struct EnumTable {
  const char* name;
  EnumCodec codec;
  // Pairs of number and text. The number is spelled out instead of being taken from the position,
  // because a table may have gaps: GQXLCEnums-Status goes from 2 straight to 4.
  std::vector<std::pair<int, const char*>> values;
};

// A row added here is picked up by both table-driven tests. Such a row must contain the value 1
// and must not contain 42 or -1, as one of those tests relies on it. Enumerations that do not
// write unknown numbers as decimals, namely the boolean and the bit sets, have tests of their own
// instead.
std::vector<EnumTable> Tables() {
  return {
      {"GQXCgSoapControlEnum",
       QX_CODEC(GQXCgSoapControlEnum, "GQXCgSoapControlEnum"),
       {{0, "eGQXCgSoapControl-NoAnswer"}, {1, "eGQXCgSoapControl-Pong"}}},
      {"GQXCWatchdogEnums-TypeProcesses",
       QX_CODEC(GQXCWatchdogEnums_TypeProcesses, "GQXCWatchdogEnums-TypeProcesses"),
       {{0, "eGQXCWatchdogEnums-TypeProcesses-ProcessesInError"},
        {1, "eGQXCWatchdogEnums-TypeProcesses-ProcessesWaitingFor"}}},
      {"GQXCWatchdogEnums-WatchdogStatus",
       QX_CODEC(GQXCWatchdogEnums_WatchdogStatus, "GQXCWatchdogEnums-WatchdogStatus"),
       {{0, "eGQXCWatchdogEnums-WatchdogStatus-Starting"},
        {1, "eGQXCWatchdogEnums-WatchdogStatus-Running"},
        {2, "eGQXCWatchdogEnums-WatchdogStatus-Quitting"},
        {3, "eGQXCWatchdogEnums-WatchdogStatus-QuittingBeforeRestart"},
        {4, "eGQXCWatchdogEnums-WatchdogStatus-Quit"}}},
      {"GQXCSubscribe",
       QX_CODEC(GQXCSubscribe, "GQXCSubscribe"),
       {{0, "eGQXCSubscribe-OK"}, {1, "eGQXCSubscribe-AlreadySubscribed"}, {2, "eGQXCSubscribe-NoHistoryAvailable"}}},
      {"GQXLCEnums-Status",
       QX_CODEC(GQXLCEnums_Status, "GQXLCEnums-Status"),
       {{0, "eGQXLCEnums-Status-BeginOfList"},
        {1, "eGQXLCEnums-Status-Idle"},
        {2, "eGQXLCEnums-Status-NotInitialised"},
        {4, "eGQXLCEnums-Status-Processing"},
        {5, "eGQXLCEnums-Status-Received"},
        {6, "eGQXLCEnums-Status-Rejected"},
        {7, "eGQXLCEnums-Status-NoResponse"},
        {8, "eGQXLCEnums-Status-CommunicationsError"},
        {9, "eGQXLCEnums-Status-EndOfList"}}},
      {"GQXCSetting-Setting",
       QX_CODEC(GQXCSetting_Setting, "GQXCSetting-Setting"),
       {{0, "eGQXCSetting-None"}, {1, "eGQXCSetting-TempFolder"}, {2, "eGQXCSetting-EndOfList"}}},
      {"GQXCJobStatusInfo-DocumentState",
       QX_CODEC(GQXCJobStatusInfo_DocumentState, "GQXCJobStatusInfo-DocumentState"),
       {{0, "eGQXCJobStatusInfo-DocumentState-NotInitialized"},
        {1, "eGQXCJobStatusInfo-DocumentState-NotEnsured"},
        {2, "eGQXCJobStatusInfo-DocumentState-NotPreflighted"},
        {3, "eGQXCJobStatusInfo-DocumentState-PreflightErrors"},
        {4, "eGQXCJobStatusInfo-DocumentState-PreflightOK"},
        {5, "eGQXCJobStatusInfo-DocumentState-EditedUnensured"},
        {6, "eGQXCJobStatusInfo-DocumentState-Tampered"}}},
      {"GQXCJobStatusInfo-ProgressStep",
       QX_CODEC(GQXCJobStatusInfo_ProgressStep, "GQXCJobStatusInfo-ProgressStep"),
       {{0, "eGQXCJobStatusInfo-ProgressStep-SettingConfig"},
        {1, "eGQXCJobStatusInfo-ProgressStep-CopyingFile"},
        {2, "eGQXCJobStatusInfo-ProgressStep-Processing"},
        {3, "eGQXCJobStatusInfo-ProgressStep-SavingResult"},
        {4, "eGQXCJobStatusInfo-ProgressStep-SavingReportPDF"},
        {5, "eGQXCJobStatusInfo-ProgressStep-SavingReportXML"},
        {6, "eGQXCJobStatusInfo-ProgressStep-MovingOriginal"},
        {7, "eGQXCJobStatusInfo-ProgressStep-ExtractLoggingInformation"}}},
      {"GQXCJobStatus-Status",
       QX_CODEC(GQXCJobStatus_Status, "GQXCJobStatus-Status"),
       {{0, "eGQXCJobStatus-Status-BeginOfList"},
        {1, "eGQXCJobStatus-Status-Accepted"},
        {2, "eGQXCJobStatus-Status-Rejected"},
        {3, "eGQXCJobStatus-Status-Crashed"},
        {4, "eGQXCJobStatus-Status-JobDone"},
        {5, "eGQXCJobStatus-Status-LibraryInitialising"},
        {6, "eGQXCJobStatus-Status-ProcessingDoc"},
        {7, "eGQXCJobStatus-Status-ProcessingPage"},
        {8, "eGQXCJobStatus-Status-LibraryIdle"},
        {9, "eGQXCJobStatus-Status-SavingPdfDocument"},
        {10, "eGQXCJobStatus-Status-ProcessingReport"},
        {11, "eGQXCJobStatus-Status-SavingPdfReport"},
        {12, "eGQXCJobStatus-Status-SavingXMLReport"},
        {13, "eGQXCJobStatus-Status-ExtractingReport"},
        {14, "eGQXCJobStatus-Status-Other"},
        {15, "eGQXCJobStatus-Status-Unknown"},
        {16, "eGQXCJobStatus-Status-Mailing"},
        {17, "eGQXCJobStatus-Status-EndOfList"}}},
      {"GQXCNamingConventions-SubFolderHandling",
       QX_CODEC(GQXCNamingConventions_SubFolderHandling, "GQXCNamingConventions-SubFolderHandling"),
       {{0, "eGQXCNamingConventions-SubFolderHandling-NoSubFolders"},
        {1, "eGQXCNamingConventions-SubFolderHandling-KeepFolderStructure"},
        {2, "eGQXCNamingConventions-SubFolderHandling-FlattenFolderStructure"}}},
      {"GQXCDataExtended-ErrorFoldersBehavior",
       QX_CODEC(GQXCDataExtended_ErrorFoldersBehavior, "GQXCDataExtended-ErrorFoldersBehavior"),
       {{0, "eGQXCDataExtended-ErrorIsTemplate"}, {1, "eGQXCDataExtended-ErrorUseCustom"}}},
      {"GQXCDataExtended-WarningFixFoldersBehavior",
       QX_CODEC(GQXCDataExtended_WarningFixFoldersBehavior, "GQXCDataExtended-WarningFixFoldersBehavior"),
       {{0, "eGQXCDataExtended-WarningFixUseSuccess"}, {1, "eGQXCDataExtended-WarningFixUseCustom"}}},
      {"GQXCDataExtended-Priority",
       QX_CODEC(GQXCDataExtended_Priority, "GQXCDataExtended-Priority"),
       {{0, "eGQXCDataExtended-PriorityLow"},
        {1, "eGQXCDataExtended-PriorityNormal"},
        {2, "eGQXCDataExtended-PriorityHigh"}}},
      {"GQXCDataExtended-ProcessingState",
       QX_CODEC(GQXCDataExtended_ProcessingState, "GQXCDataExtended-ProcessingState"),
       {{0, "eGQXCDataExtended-ProcessingStateIdle"},
        {1, "eGQXCDataExtended-ProcessingStateProcessing"},
        {2, "eGQXCDataExtended-ProcessingStateEditing"}}},
      {"GQXCDataExtended-Status",
       QX_CODEC(GQXCDataExtended_Status, "GQXCDataExtended-Status"),
       {{0, "eGQXCDataExtended-StateUnknown"},
        {1, "eGQXCDataExtended-StateOK"},
        {2, "eGQXCDataExtended-StateError"},
        {3, "eGQXCDataExtended-StateWarning"},
        {4, "eGQXCDataExtended-StatePending"}}},
      {"GQXCTriState",
       QX_CODEC(GQXCTriState, "GQXCTriState"),
       {{0, "eGQXCTriState-Off"}, {1, "eGQXCTriState-Latent"}, {2, "eGQXCTriState-On"}}},
      {"GUnitSupport-Unit",
       QX_CODEC(GUnitSupport_Unit, "GUnitSupport-Unit"),
       {{0, "eGUnitSupport-Unit-Points"},
        {1, "eGUnitSupport-Unit-Picas"},
        {2, "eGUnitSupport-Unit-Inches"},
        {3, "eGUnitSupport-Unit-Centimeters"},
        {4, "eGUnitSupport-Unit-Millimeters"}}},
      {"GQXCColorManagementSettings-ObjectType",
       QX_CODEC(GQXCColorManagementSettings_ObjectType, "GQXCColorManagementSettings-ObjectType"),
       {{0, "eGQXCColorManagementSettings-ObjectType-AllObjectsSame"},
        {1, "eGQXCColorManagementSettings-ObjectType-ImageOtherObjects"}}},
      {"GCColorManipulationEnums-EngineType",
       QX_CODEC(GCColorManipulationEnums_EngineType, "GCColorManipulationEnums-EngineType"),
       {{0, "eGCColorManipulationEnums-EngineType-DefaultEngine"},
        {1, "eGCColorManipulationEnums-EngineType-SimpleEngine"},
        {2, "eGCColorManipulationEnums-EngineType-PlatformEngine"},
        {3, "eGCColorManipulationEnums-EngineType-AdobeEngine"},
        {4, "eGCColorManipulationEnums-EngineType-LittleCMSEngine"},
        {5, "eGCColorManipulationEnums-EngineType-CallbackEngine"},
        {6, "eGCColorManipulationEnums-EngineType-UnavailableEngine"}}},
      {"GQXCColorManagementObject-RenderingIntent",
       QX_CODEC(GQXCColorManagementObject_RenderingIntent, "GQXCColorManagementObject-RenderingIntent"),
       {{0, "eGQXCColorManagementObject-RenderingIntent-ObjectDefined"},
        {1, "eGQXCColorManagementObject-RenderingIntent-RelativeColorimetric"},
        {2, "eGQXCColorManagementObject-RenderingIntent-AbsoluteColorimetric"},
        {3, "eGQXCColorManagementObject-RenderingIntent-Saturation"},
        {4, "eGQXCColorManagementObject-RenderingIntent-Perceptual"}}},
      {"GQXCEnums-OptimiseSettings",
       QX_CODEC(GQXCEnums_OptimiseSettings, "GQXCEnums-OptimiseSettings"),
       {{0, "eGQXCEnums-OptimiseSettings-OptimiseForWeb"},
        {1, "eGQXCEnums-OptimiseSettings-OptimiseSize"},
        {2, "eGQXCEnums-OptimiseSettings-DontOptimise"}}},
      {"GQXCEnums-VouchedPDFSettings",
       QX_CODEC(GQXCEnums_VouchedPDFSettings, "GQXCEnums-VouchedPDFSettings"),
       {{0, "eGQXCEnums-VouchedPDFSettings-KeepDocumentStatusUnchanged"},
        {1, "eGQXCEnums-VouchedPDFSettings-MakeDocumentVouched"},
        {2, "eGQXCEnums-VouchedPDFSettings-MakeDocumentUnvouched"}}},
      {"GQXCEnums-UpdateNotification",
       QX_CODEC(GQXCEnums_UpdateNotification, "GQXCEnums-UpdateNotification"),
       {{0, "eGQXCEnums-UpdateNotification-Once"},
        {1, "eGQXCEnums-UpdateNotification-Daily"},
        {2, "eGQXCEnums-UpdateNotification-Weekly"},
        {3, "eGQXCEnums-UpdateNotification-Monthly"}}},
      {"GQXCgSoapDataWrapper-DataType",
       QX_CODEC(GQXCgSoapDataWrapper_DataType, "GQXCgSoapDataWrapper-DataType"),
       {{0, "eGQXCgSoapDataWrapper-StringID"},
        {1, "eGQXCgSoapDataWrapper-Int32"},
        {2, "eGQXCgSoapDataWrapper-String"},
        {3, "eGQXCgSoapDataWrapper-PathName"}}},
  };
}

// Builds both the expected output and the input for reading. The text goes in unescaped, so it
// must not contain markup characters such as < or &.
std::string Element(const std::string& text) { return text.empty() ? "<x></x>" : "<x>" + text + "</x>"; }

}  // namespace

// Checks each table entry in both directions: the number must give exactly the listed text, and
// that text must give back the same number.
TEST(SoapEnumerationsTest, EveryValueTravelsAsItsText) {
  for (const EnumTable& table : Tables()) {
    for (const auto& [number, text] : table.values) {
      // A new fragment for each value keeps a failure on one entry from influencing the next.
      SoapFragment fragment;
      EXPECT_EQ(Element(text), table.codec.write(fragment, number)) << table.name;
      int back = -1;
      EXPECT_EQ(SOAP_OK, table.codec.read(fragment, Element(text), &back)) << text;
      EXPECT_EQ(number, back) << text;
    }
  }
}

// A number without a text is not an error for these enumerations: it is written as digits and read
// back unchanged. One fragment serves all the calls for a table, so this also exercises writing
// and reading in turn on the same fragment.
TEST(SoapEnumerationsTest, NumbersOutsideTheTableTravelAsSignedDecimal) {
  for (const EnumTable& table : Tables()) {
    SoapFragment fragment;
    // 42 lies well above the largest number in the tables, which is 17, so no row can supply a
    // text for it.
    EXPECT_EQ("<x>42</x>", table.codec.write(fragment, 42)) << table.name;
    int back = -1;
    EXPECT_EQ(SOAP_OK, table.codec.read(fragment, "<x>42</x>", &back)) << table.name;
    EXPECT_EQ(42, back) << table.name;
    // The negative case pins the sign: the output has to be -1, not the large positive number that
    // an unsigned conversion would print.
    EXPECT_EQ("<x>-1</x>", table.codec.write(fragment, -1)) << table.name;
    EXPECT_EQ(SOAP_OK, table.codec.read(fragment, "<x>-1</x>", &back)) << table.name;
    EXPECT_EQ(-1, back) << table.name;
    // The text of value 1 and its number read alike; empty content reads as 0.
    EXPECT_EQ(SOAP_OK, table.codec.read(fragment, "<x>1</x>", &back)) << table.name;
    EXPECT_EQ(1, back) << table.name;
    EXPECT_EQ(SOAP_OK, table.codec.read(fragment, "<x></x>", &back)) << table.name;
    // back still held 1 from the read before, so the 0 must come from this call.
    EXPECT_EQ(0, back) << table.name;
  }
}

// A text counts only if it matches in full. The rejected inputs are a text without its prefix, two
// with a letter in the wrong case, and a number followed by a stray letter; each must end in
// SOAP_TYPE instead of falling back to some default value.
TEST(SoapEnumerationsTest, TextsAreExactAndCaseSensitive) {
  const EnumCodec control = QX_CODEC(GQXCgSoapControlEnum, "GQXCgSoapControlEnum");
  const EnumCodec triState = QX_CODEC(GQXCTriState, "GQXCTriState");
  SoapFragment fragment;
  int back = -1;
  EXPECT_EQ(SOAP_TYPE, control.read(fragment, "<x>Pong</x>", &back));
  EXPECT_EQ(SOAP_TYPE, control.read(fragment, "<x>eGQXCgSoapControl-pong</x>", &back));
  EXPECT_EQ(SOAP_TYPE, triState.read(fragment, "<x>eGQXCTriState-on</x>", &back));
  EXPECT_EQ(SOAP_TYPE, triState.read(fragment, "<x>7x</x>", &back));
  // The content 1 is acceptable by itself, so the error can only come from the xsi:type attribute,
  // which names a different enumeration.
  EXPECT_EQ(SOAP_TYPE, triState.read(fragment, "<x xsi:type=\"GQXCgSoapControlEnum\">1</x>", &back));
  // The matching xsi:type is accepted. This read follows five failed ones on the same fragment, so
  // it also shows that an earlier error does not stick.
  EXPECT_EQ(SOAP_OK, triState.read(fragment, "<x xsi:type=\"GQXCTriState\">eGQXCTriState-On</x>", &back));
  EXPECT_EQ(2, back);
}

// Unlike the plain enumerations, the boolean never lets another number through. Writing is lenient
// and reading strict: 5 is written as true, and so would come back as 1, while the content 2 is
// refused.
TEST(SoapEnumerationsTest, BooleanEnumerationStaysWithinFalseAndTrue) {
  const EnumCodec boolean = QX_CODEC(xsd__boolean, "xsd:boolean");
  SoapFragment fragment;
  EXPECT_EQ("<x>true</x>", boolean.write(fragment, 5));
  EXPECT_EQ("<x>false</x>", boolean.write(fragment, 0));
  int back = -1;
  EXPECT_EQ(SOAP_OK, boolean.read(fragment, "<x>true</x>", &back));
  EXPECT_EQ(1, back);
  // The digits 0 and 1 are the other legal spellings of an XML Schema boolean, so 0 reads as
  // false.
  EXPECT_EQ(SOAP_OK, boolean.read(fragment, "<x>0</x>", &back));
  EXPECT_EQ(0, back);
  EXPECT_EQ(SOAP_TYPE, boolean.read(fragment, "<x>2</x>", &back));
}

// Each named bit has one word, and a value is written as the words of its set bits, separated by
// single spaces. Reading combines the bits of the words found.
TEST(SoapEnumerationsTest, BitSetsTravelAsWordLists) {
  const EnumCodec report = QX_CODEC(GQXCEnums_ReportOutputFormat, "GQXCEnums-ReportOutputFormat");
  const EnumCodec deletion = QX_CODEC(GQXCCleanUpData_DeleteFileTypes, "GQXCCleanUpData-DeleteFileTypes");
  const std::string pdf = "eGQXCEnums-ReportOutputFormat-ReportPDF";
  const std::string xml = "eGQXCEnums-ReportOutputFormat-ReportXML";
  // One expectation, used for writing and for reading. The codec pointer refers to the local
  // codecs above, which outlive both lists.
  struct Case {
    const EnumCodec* codec;
    int value;
    std::string text;
  };
  // Words come out in ascending bit order: 5 is 1 + 4 and gives Reports, then Processed. Bits
  // without a word are dropped silently, so report value 7 gives the same text as 3, and deletion
  // value 16 gives an empty element.
  const std::vector<Case> writes = {
      {&report, 0, ""},
      {&report, 1, pdf},
      {&report, 3, pdf + " " + xml},
      {&report, 7, pdf + " " + xml},
      {&deletion, 5, "eGQXCCleanUpData-DeleteFileTypes-Reports eGQXCCleanUpData-DeleteFileTypes-Processed"},
      {&deletion, 15,
       "eGQXCCleanUpData-DeleteFileTypes-Reports eGQXCCleanUpData-DeleteFileTypes-NonPdf "
       "eGQXCCleanUpData-DeleteFileTypes-Processed eGQXCCleanUpData-DeleteFileTypes-Original"},
      {&deletion, 16, ""},
  };
  for (const Case& c : writes) {
    SoapFragment fragment;
    EXPECT_EQ(Element(c.text), c.codec->write(fragment, c.value)) << c.value;
  }
  // Neither the order of the words nor the kind and amount of white space between them matters:
  // XML then PDF is 2 | 1 = 3. One unknown word turns the whole result into 0, even after a valid
  // word. Digits are not words either, so "3" reads as 0 here, whereas a plain enumeration would
  // take the number.
  const std::vector<Case> reads = {
      {&report, 3, xml + "  " + pdf},
      {&report, 3, pdf + "\n\t" + xml},
      {&report, 0, pdf + " Undefined"},
      {&report, 0, ""},
      {&report, 0, "3"},
      {&deletion, 8, "eGQXCCleanUpData-DeleteFileTypes-Original"},
  };
  for (const Case& c : reads) {
    SoapFragment fragment;
    int back = -1;
    // Unknown words are not reported as errors. The result is SOAP_OK with the value 0, which a
    // caller cannot tell apart from an empty list.
    EXPECT_EQ(SOAP_OK, c.codec->read(fragment, Element(c.text), &back)) << c.text;
    EXPECT_EQ(c.value, back) << c.text;
  }
}
