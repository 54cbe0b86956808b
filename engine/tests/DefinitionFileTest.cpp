// The hot folder definition file: every value comes back, the keys are those earlier versions
// read, enumeration texts outside their tables fall back, and a rewrite replaces the file whole.
#include <gtest/gtest.h>
#include <stdsoap2.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>

#include "GQXCSoapH.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/prefs/GPrefsFile.h"
#include "common/settings/GQXCEmailConfig.h"
#include "engine/GQXEHotFolderData.h"
#include "engine/GQXEHotFolderDefinition.h"
#include "engine/tests/EngineTestSupport.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/schema/GQXCSoapNamespaces.h"

namespace {

// The two object kinds with colour settings of their own; the colour setters below take one of
// them as their last argument.
constexpr int32_t kImage = 920151;
constexpr int32_t kOther = 920152;

// The wire XML of a definition: a comparison of every member without one written per member.
std::string Xml(const GQXCDataExtended& definition) {
  GQXCSoap::GQXCgSoapDataExtended wire;
  DataExtendedToSoap(definition, wire);
  soap* context = soap_new();
  soap_set_namespaces(context, GQXCSoapNamespaces());
  std::ostringstream out;
  // gSOAP sends its output to this stream instead of a socket.
  context->os = &out;
  soap_begin_send(context);
  GQXCSoap::soap_out_GQXCgSoapDataExtended(context, "record", -1, &wire, "");
  soap_end_send(context);
  // Detaches the local stream before the context is taken down.
  context->os = nullptr;
  // gSOAP's order of release: first the objects it manages, then its temporary data, and last the
  // context that the first two calls still need.
  soap_destroy(context);
  soap_end(context);
  soap_free(context);
  return out.str();
}

class DefinitionFileTest : public qxetest::EngineTest {
 protected:
  // Gives a path and creates nothing, so a test that writes there makes the hf folder first.
  GPathName File() const { return Path("hf/202401010000_0000000001.cvnhf"); }

  // Every stored value away from its default; paths below the folders that have variables.
  GQXCDataExtended Everything() {
    GQXCDataExtended d;
    // Paths below these two folders are stored with a variable in front: %CorvaneResourceFolder%
    // for this one and %CorvaneGlobalPreferences% for the next.
    const GPathName resources = GGetSpecialFolderPath(11);
    const GPathName shared = GGetSpecialFolderPath(33);
    d.SetOverrideGeneralColorSettings(true);
    d.SetVouchedPDFSettings(2);
    d.SetChangePdfProfileToHotFolderPdfProfile(true);
    d.SetAllowRollbackToPreviousSession(true);
    // The quotes here and the tab in the mail message have to survive the syntax of the file.
    d.SetSessionComment(GString("comment \"quoted\""));
    d.SetColorManagementObjectType(920102);
    // The kinds get different flags, numbers and paths wherever the setting allows it, so a value
    // stored under the wrong kind shows. The intent, for example, is 90003 for images and 90004
    // for the others.
    for (int32_t kind : {kImage, kOther}) {
      const std::string k = kind == kImage ? "image" : "other";
      d.SetColorManagementEnabled(kind == kImage, kind);
      d.SetColorManagementSameAsSource(false, kind);
      d.SetColorManagementRenderingIntent(kind == kImage ? 90003 : 90004, kind);
      // Stored as text: 3 becomes "LittleCMSEngine" and -1 becomes "DefaultEngine".
      d.SetColorManagementEngineType(kind == kImage ? 3 : -1, kind);
      d.SetColorManagementOverrideSource(kind == kImage, kind);
      d.SetColorManagementOverrideTarget(kind != kImage, kind);
      d.SetColorManagementSourceGray(GPathName(resources, GString(("ICC/" + k + "g.icc").c_str())), kind);
      d.SetColorManagementTargetGray(Path(k + "/tg.icc"), kind);
      d.SetColorManagementSourceRGB(Path(k + "/sr.icc"), kind);
      d.SetColorManagementTargetRGB(Path(k + "/tr.icc"), kind);
      d.SetColorManagementSourceCMYK(Path(k + "/sc.icc"), kind);
      d.SetColorManagementTargetCMYK(Path(k + "/tc.icc"), kind);
      d.SetColorManagementSourceLab(Path(k + "/sl.icc"), kind);
      d.SetColorManagementTargetLab(Path(k + "/tl.icc"), kind);
    }
    d.SetDocumentIsSuccessfullyProcessed(true);
    d.SetDocumentGeneratedWarning(true);
    d.SetDocumentGeneratedFixes(true);
    d.SetDocumentWasNonPDF(true);
    GQXCEmailConfig mail;
    mail.SetSubject(GString("Subject"));
    mail.SetMessage(GString("Message\ttext"));
    mail.SetAttachPdfFile(true);
    mail.SetDoNotAttachIfSize(true);
    mail.SetMaxAttachSizeKB(512);
    d.SetEmailConfig(mail);
    d.SetNotificationEmailAddress(GString("ops@example.com"));
    d.SetNotificationEmailName(GString("Ops"));
    d.SetWarningFixFoldersBehavior(1);
    // With this value the failure folders stay separate and out/7 comes back; the text
    // "UseFailure" in the next test lets the error folder take their place.
    d.SetErrorFoldersBehavior(1);
    d.SetBaseFolderPath(Path("base"));
    d.SetInputFolderPath(Path("in"));
    // Each path ends in the number of its type, so a mix-up shows; type 7, for example, is the
    // failure log folder read back as out/7. Type 15 is left unset, which makes twenty paths.
    for (int32_t type = 0; type <= 20; ++type) {
      if (type == 15) continue;
      d.SetFolderPath(type, Path("out/" + std::to_string(type)));
    }
    d.SetIsRelativeSuccessLogFolderPath(true);
    d.SetIsRelativeErrorOutputFolderPath(true);
    d.SetIsRelativeFailureOriginalFolderPath(true);
    d.SetIsRelativeNonPDFLogFolderPath(true);
    d.SetRemoveEmptyFolders(true);
    GTable<GPathName> fonts;
    // The order counts, because the position becomes part of the key: this entry is stored as
    // FontFolderPath_0.
    fonts.Append(GPathName(shared, GString("Fonts")));
    fonts.Append(Path("fonts"));
    d.SetFontFolderPaths(fonts);
    d.SetPdfProfile(Path("profiles/p.kfp"));
    GTable<GPathName> lists;
    lists.Append(Path("lists/one.kfpx"));
    lists.Append(Path("lists/two.kfpx"));
    d.SetActionLists(lists);
    d.SetReportOutputFormat(3);
    d.SetPdfReportLayoutPath(Path("layout.xml"));
    d.SetLanguage(GString("deDE"));
    for (int kind = 0; kind <= 4; ++kind)
      d.SetNamingConvention(kind, GString(("<name>_" + std::to_string(kind)).c_str()));
    d.SetSubFolderHandling(2);
    d.SetHistoryLogging(2);
    d.SetHistoryLoggingDetailed(1);
    d.SetOptimisation(1);
    // The literal is split because a hex escape takes in every hex digit that follows, and "e" is
    // one: unsplit, \x9Fe would be read as a single value too large for a char. The name has
    // non-ASCII letters to test the encoding of the file.
    d.SetName(
        GString::FromUTF8("Gr\xC3\xBC\xC3\x9F"
                          "e"));
    d.SetDescription(GString("Description"));
    d.SetActive(true);
    d.SetPriority(100);
    return d;
  }
};

TEST_F(DefinitionFileTest, EveryValueComesBackAndPathsAreStoredWithTheirVariables) {
  MakeFolder("hf");
  const GQXCDataExtended written = Everything();
  {
    // False starts with an empty folder object, as there is no file to read yet; true, as used
    // further down, loads the file.
    GQXEHotFolderData folder(File(), false);
    // Set before Edit, so that it is part of what Edit writes.
    folder.SetPreferOSCalls(false);
    folder.Edit(written, true);
    // With true as its second argument Edit has already saved, so no change is left waiting.
    EXPECT_FALSE(folder.GetChangeMask() & GQXEHotFolderData::kChangeUnsaved);
  }
  // The writing object is gone by now, so what this one holds can only come from the file.
  GQXEHotFolderData read(File(), true);
  EXPECT_EQ(read.GetChangeMask(), GQXEHotFolderData::kChangeAfterLoad);
  EXPECT_FALSE(read.GetPreferOSCalls());
  // Custom failure folders survive: the error folders do not overwrite them on reading.
  EXPECT_EQ(read.GetFailureLogFolderPath(), Path("out/7"));
  // Copies out the definition part of the folder and compares it as XML. The result goes through a
  // bool, so a failure prints two words instead of two long documents.
  const bool same = Xml(GQXCDataExtended(read)) == Xml(written);
  EXPECT_TRUE(same);

  // Looks at the raw keys and texts, because a key misspelled in the same way by writer and reader
  // would pass the comparison above.
  GPrefsFile store(File(), GEncoding::GetUnicode());
  // The engine type keys end with a blank, as every earlier version wrote them.
  EXPECT_EQ(Utf8(store.GetValue(GBuffer("Color"), GBuffer("Image_EngineType "))), "LittleCMSEngine");
  EXPECT_EQ(Utf8(store.GetValue(GBuffer("Color"), GBuffer("Other_EngineType "))), "DefaultEngine");
  EXPECT_EQ(Utf8(store.GetValue(GBuffer("Color"), GBuffer("Image_Source_Gray"))),
            "%CorvaneResourceFolder%/ICC/imageg.icc");
  EXPECT_EQ(Utf8(store.GetValue(GBuffer("Fonts"), GBuffer("FontFolderPath_0"))), "%CorvaneGlobalPreferences%/Fonts");
  // Written in lower case, and the case matters on reading, as the next test shows with "True".
  EXPECT_EQ(Utf8(store.GetValue(GBuffer("General"), GBuffer("HotFolderActive"))), "true");
}

TEST_F(DefinitionFileTest, OddFileContentsReadAsTheRulesSay) {
  MakeFolder("hf");
  // Fills the file key by key, past the folder's own writer, to get contents that writer would not
  // produce.
  GPrefsFile store(File(), GEncoding::GetUnicode());
  auto set = [&](const char* group, const char* key, const char* value) {
    store.SetValue(GBuffer(group), GBuffer(key), GString(value));
  };
  set("General", "HotFolderActive", "True");
  set("Color", "CMObjectType", "ImageOtherObjects");
  set("Color", "Image_EngineType", "AdobeEngine");  // without the blank: not read
  set("Fonts", "FontFolderCount", "2");
  set("Fonts", "FontFolderPath_0", "/fonts");
  set("Mutators", "ActionListCount", "1");
  set("Mutators", "ActionListPath_0", "/lists/one");
  set("Mutators", "ActionListPath_1", "/lists/left-over");
  set("Folders", "ErrorFoldersBehavior", "UseFailure");
  set("Folders", "ErrorLogFolderPath", "/err/log");
  set("Folders", "FailureLogFolderPath", "/fail/log");
  // The values have to be on disk before the folder object below loads them.
  store.Save();

  GQXEHotFolderData read(File(), true);
  // "True" with a capital letter does not count as true.
  EXPECT_FALSE(read.GetActive());
  // The key without its trailing blank is not found, and the engine type becomes 1, the same value
  // that an unknown text gives in the next test.
  EXPECT_EQ(read.GetColorManagementEngineType(kImage), 1);
  // The stored count decides the length of the list: two are announced and one path is present, so
  // the second entry exists but is empty.
  ASSERT_EQ(read.GetFontFolderPaths().Count(), 2);
  EXPECT_TRUE(read.GetFontFolderPaths()[1].IsEmpty());
  // The other way round, a count of 1 leaves the surplus ActionListPath_1 unread.
  EXPECT_EQ(read.GetActionLists().Count(), 1);
  // "UseFailure" makes the error log folder replace the failure log folder on reading, though the
  // file holds a path for both.
  EXPECT_EQ(read.GetFailureLogFolderPath(), GPathName("/err/log"));
}

TEST_F(DefinitionFileTest, EnumerationTextsOutsideTheirTablesFallBack) {
  // Each row covers both directions: the text written for a number outside the table, and the
  // number read from a text outside it.
  struct Row {
    const char* name;
    GString written;
    const char* expectedText;
    int32_t read;
    int32_t expectedValue;
  };
  // The two fallbacks need not match. Vouched setting 7 is written as an "Unknown" text and an
  // unknown text reads as 0, while engine 9 is written as a real name, "PlatformEngine". The
  // lower-case "perceptual" is not in the intent table and reads as 90000.
  const Row rows[] = {
      {"vouched", GQXEHotFolderDefinition::ConvertVouchedPDFSettingsEnumToBuffer(7), "VouchedPDFSettings Unknown",
       GQXEHotFolderDefinition::ConvertVouchedPDFSettingsBufferToEnum(GString("x")), 0},
      {"object type", GQXEHotFolderDefinition::ConvertColorManagementObjectTypeEnumToBuffer(7), "AllObjectsSame",
       GQXEHotFolderDefinition::ConvertColorManagementObjectTypeBufferToEnum(GString("")), 920101},
      {"intent", GQXEHotFolderDefinition::ConvertColorManagementRenderingIntentEnumToBuffer(7), "ObjectDefined",
       GQXEHotFolderDefinition::ConvertColorManagementRenderingIntentBufferToEnum(GString("perceptual")), 90000},
      {"engine", GQXEHotFolderDefinition::ConvertEngineTypeFromEnumToBuffer(9), "PlatformEngine",
       GQXEHotFolderDefinition::ConvertEngineTypeFromBufferToEnum(GString("Other")), 1},
      {"warning/fix", GQXEHotFolderDefinition::ConvertWarningFixFoldersBehaviorEnumToBuffer(5),
       "WarningFixFoldersBehavior Unknown",
       GQXEHotFolderDefinition::ConvertWarningFixFoldersBehaviorBufferToEnum(GString("")), 0},
      {"error", GQXEHotFolderDefinition::ConvertErrorFoldersBehaviorEnumToBuffer(5), "ErrorFoldersBehavior Unknown",
       GQXEHotFolderDefinition::ConvertErrorFoldersBehaviorBufferToEnum(GString("UseSuccess")), 0},
  };
  // The row's name goes into the message, as the loop would otherwise not tell which conversion
  // failed.
  for (const Row& row : rows) {
    EXPECT_EQ(Utf8(row.written), row.expectedText) << row.name;
    EXPECT_EQ(row.read, row.expectedValue) << row.name;
  }
}

TEST_F(DefinitionFileTest, ARewriteReplacesTheFileWholeInsteadOfWritingIntoIt) {
  MakeFolder("hf");
  GQXEHotFolderData folder(File(), false);
  // Writes the first version of the file, whose text is kept for the comparison.
  folder.Edit(Everything(), true);
  const std::string before = ReadFile("hf/202401010000_0000000001.cvnhf");
  // A second name of the old file: a write into the file would show through it.
  ASSERT_EQ(link(Native("hf/202401010000_0000000001.cvnhf").c_str(), Native("old.cvnhf").c_str()), 0);
  // Changes the name in memory; the call that follows brings it to disk.
  folder.SetName(GString("Renamed"));
  folder.WriteDefinitionFile();
  // Both names shared one file on disk, so the old text survives here only if the rewrite put a
  // new file under the original path.
  EXPECT_EQ(ReadFile("old.cvnhf"), before);
  // Rules out that the old text survived merely because nothing was written.
  EXPECT_NE(ReadFile("hf/202401010000_0000000001.cvnhf"), before);
}

}  // namespace
