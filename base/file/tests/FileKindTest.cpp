/*
 * Tests the global table of file kinds: lookup by number, lookup by extension that adds a kind
 * when none matches, and names taken from the registry. The table, the describer, the registry
 * store and the localization are shared by the whole process. The fixture therefore registers the
 * kinds anew before each test and takes everything down again afterwards, localization last.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/file/GFileKind.h"
#include "base/file/GRegistryFileKindDescriber.h"
#include "base/locale/GLocalization.h"
#include "base/registry/GRegistryFileStore.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {
std::string Utf8(const GString& text) {
  GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

// Takes the length from the buffer, so the trailing space of a code such as "PDF " counts in the
// comparison.
std::string Bytes(const GBuffer& code) { return std::string(code.Data(), static_cast<size_t>(code.Length())); }

class FileKindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Localization may already be up from a test environment of the same program, so it is shut
    // down before it is started.
    GLocalization::Shutdown();
    GLocalization::Init();
    GClearFileKinds();
    GRegisterFileKinds();
  }
  void TearDown() override {
    GClearFileKinds();
    GSetFileKindDescriber(nullptr);
    GRegistryStore::Set(nullptr);
    GLocalization::Shutdown();
  }
};
}  // namespace

TEST_F(FileKindTest, BuiltInKindsByNumber) {
  struct Case {
    int number;
    const char* extension;
    const char* name;
    const char* type;
    const char* creator;
  } cases[] = {
      {1, "pdf", "PDF Files", "PDF ", "CARO"},
      {7, "icm", "ICC Profile", "prof", "sync"},
      {8, "pf", "ICC Profile", "prof", "KCMM"},
      {10, "exe", "Executable Files", "APPL", "????"},
      {12, "joboptions", "Adobe PDF Settings", "JOpt", "DSTL"},
      {25, "chf", "Corvane Hot Folder", "????", "????"},
      {28, "xml", "QuarkXPress PS Output Style", "XML ", "XPR3"},
      {29, "coi", "Corvane Output Intent Templates", "CqOi", "CvPr"},
  };
  for (const Case& c : cases) {
    const GFileKind* kind = GFindFileKind(c.number);
    ASSERT_NE(nullptr, kind) << c.number;
    EXPECT_EQ(c.extension, Utf8(kind->GetExtension()));
    EXPECT_EQ(c.name, Utf8(kind->GetName()));
    EXPECT_EQ(c.type, Bytes(kind->GetTypeCode()));
    EXPECT_EQ(c.creator, Bytes(kind->GetCreatorCode()));
  }
  // Numbers may have gaps, and 0 finds nothing until an unknown extension has added a kind.
  EXPECT_EQ(nullptr, GFindFileKind(11));
  EXPECT_EQ(nullptr, GFindFileKind(0));
  EXPECT_EQ("Portable Document Format (PDF)", Utf8(GGetString(7203)));
  EXPECT_EQ("FontMetrics", Utf8(GGetString(7222)));
}

TEST_F(FileKindTest, ExtensionsAreFoundWithoutRegardToCase) {
  const GFileKind* pdf = GFindOrAddFileKind(GString("PDF"));
  ASSERT_NE(nullptr, pdf);
  EXPECT_EQ(1, pdf->GetNumber());
  EXPECT_EQ("PDF ", Bytes(pdf->GetTypeCode()));
  // Several kinds can share an extension: "xml" also belongs to number 28, but the lookup by
  // extension gives 26.
  const GFileKind* xml = GFindOrAddFileKind(GString("xml"));
  EXPECT_EQ(26, xml->GetNumber());
  EXPECT_EQ("XML File", Utf8(xml->GetName()));

  GFileKind copy(*pdf);
  EXPECT_EQ(pdf->GetNumber(), copy.GetNumber());
  EXPECT_EQ(pdf->GetNameID(), copy.GetNameID());
  EXPECT_EQ("pdf", Utf8(copy.GetExtension()));
  EXPECT_EQ("CARO", Bytes(copy.GetCreatorCode()));
}

TEST_F(FileKindTest, AnUnknownExtensionAddsOneKindMadeOnTheSpot) {
  const GFileKind* first = GFindOrAddFileKind(GString("qxunknown"));
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(0, first->GetNumber());
  EXPECT_EQ(-1, first->GetNameID());
  EXPECT_EQ("TEXT", Bytes(first->GetTypeCode()));
  EXPECT_EQ("????", Bytes(first->GetCreatorCode()));
  EXPECT_TRUE(first->GetName().IsEmpty()) << "no describer";
  // The second request differs only in case and must return the same object, so the kind is added
  // once.
  EXPECT_EQ(first, GFindOrAddFileKind(GString("QXUnknown")));
  EXPECT_EQ(first, GFindFileKind(0));
  // Each further unknown extension gets an object of its own, also with number 0, so 0 does not
  // identify one kind.
  EXPECT_NE(first, GFindOrAddFileKind(GString("qxother")));
  EXPECT_EQ(first, GFindFileKind(0)) << "the first kind with number 0";
}

TEST_F(FileKindTest, KindsMadeOnTheSpotAreNamedByTheRegistry) {
  auto* store = new GRegistryFileStore;
  // A name takes two steps: the extension's key gives a type, and the type's key gives the text.
  // Here .qxdoc leads to QXDocument.1 and that to "Quarrix Test Document".
  store->AddValue(GString("HKEY_CLASSES_ROOT\\.qxdoc"), GString(""), GString("QXDocument.1"));
  store->AddValue(GString("HKEY_CLASSES_ROOT\\QXDocument.1"), GString(""), GString("Quarrix Test Document"));
  // The chain breaks at the second step, as NoSuchType has no key; the name stays empty.
  store->AddValue(GString("HKEY_CLASSES_ROOT\\.qxhalf"), GString(""), GString("NoSuchType"));
  // With 120 bytes the name is over the limit of 100, and it is dropped whole, not cut.
  std::string longName(120, 'n');
  store->AddValue(GString("HKEY_CLASSES_ROOT\\.qxlong"), GString(""), GString("QXLong"));
  store->AddValue(GString("HKEY_CLASSES_ROOT\\QXLong"), GString(""), GString(longName.c_str()));
  GRegistryStore::Set(store);
  GSetFileKindDescriber(new GRegistryFileKindDescriber);

  EXPECT_EQ("Quarrix Test Document", Utf8(GFindOrAddFileKind(GString("qxdoc"))->GetName()));
  EXPECT_EQ("HTML Document", Utf8(GFindOrAddFileKind(GString("htm"))->GetName()));
  EXPECT_TRUE(GFindOrAddFileKind(GString("qxhalf"))->GetName().IsEmpty());
  EXPECT_TRUE(GFindOrAddFileKind(GString("qxlong"))->GetName().IsEmpty()) << "names hold at most 100 bytes";
  EXPECT_TRUE(GFindOrAddFileKind(GString("qxnone"))->GetName().IsEmpty());
}
