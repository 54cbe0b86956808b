/*
 * Checks the registry from preference text to decoded value. The tests fill a GRegistryFileStore
 * from files, raw text or single values, install it with GRegistryStore::Set, and read it back
 * through GRegistryKey, which asks whichever store is installed at that moment. The installed
 * store is shared by the whole process, so the fixture removes it after each test and the next one
 * starts from the built-in defaults.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "base/encoding/GEncoding.h"
#include "base/path/GPathName.h"
#include "base/registry/GRegistryFileStore.h"
#include "base/registry/GRegistryKey.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "testing/TempFolder.h"

namespace {
constexpr uint32_t kHKCR = GRegistryStore::kClassesRoot;

// Passes the length along, so a zero byte left inside the text would make a comparison fail
// instead of cutting the string short.
std::string Utf8(const GString& text) {
  GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

// UTF-16LE with byte-order mark and CR LF line ends, as the preference files are written.
std::string Utf16File(const std::string& utf8Lines) {
  GString text = GString::FromUTF8(utf8Lines.c_str());
  GBuffer units;
  text.ConvertTo(units, GEncoding::GetUnicode());
  return std::string("\xff\xfe", 2) + std::string(units.Data(), static_cast<size_t>(units.Length()));
}

std::string DefaultValue(uint32_t root, const char* key) {
  GRegistryKey opened(root, GString::FromUTF8(key), GRegistryKey::kKeyRead);
  GString text;
  int type = 0;
  if (!opened.GetString(GString(""), text, 4096, type)) return "<none>";
  return Utf8(text);
}

// TearDown deletes the store a test installed, since Set(nullptr) frees the previous one; tests
// therefore never delete a store they have handed to Set.
class RegistryTest : public ::testing::Test {
 protected:
  // With an empty folder name, Write would put its files directly under "/"; the fatal assertion
  // keeps the test body from running.
  void SetUp() override { ASSERT_FALSE(mFolder.empty()); }
  void TearDown() override { GRegistryStore::Set(nullptr); }
  GPathName Write(const char* name, const std::string& bytes) {
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before a store opens it. Binary mode keeps the CR LF line ends and UTF-16 bytes unchanged.
    std::ofstream(mFolder + "/" + name, std::ios::binary) << bytes;
    return GPathName((mFolder + "/" + name).c_str());
  }

  // Must stay declared before mFolder, whose initializer calls mTemp.Path(); members are
  // initialized in the order of their declaration.
  TempFolder mTemp{"qx-registry"};
  std::string mFolder = mTemp.Path();
};
}  // namespace

TEST_F(RegistryTest, BuiltInDefaultsNameTheBrowserCommand) {
  EXPECT_EQ("htmlfile", DefaultValue(kHKCR, ".htm"));
  EXPECT_EQ("htmlfile", DefaultValue(kHKCR, ".HTML"));  // keys compare without regard to case
  EXPECT_EQ("/usr/bin/xdg-open \"%1\"", DefaultValue(kHKCR, "htmlfile\\shell\\open\\command"));
  GRegistryKey parent(kHKCR, GString("htmlfile\\shell"), GRegistryKey::kKeyRead);
  EXPECT_TRUE(parent.IsOpen()) << "a key exists when a key below it does";
  // The key exists only as a parent of "command", so it opens but has no default value of its own.
  EXPECT_EQ("<none>", DefaultValue(kHKCR, "htmlfile\\shell"));
  EXPECT_EQ("<none>", DefaultValue(GRegistryStore::kLocalMachine, ".htm"));
}

TEST_F(RegistryTest, AMissingKeyStaysClosedAndReadsNothing) {
  GRegistryKey key(kHKCR, GString(".nosuchextension"), GRegistryKey::kKeyRead);
  EXPECT_FALSE(key.IsOpen());
  EXPECT_EQ(GRegistryKey::kNotFound, key.GetStatus());
  // Starts with text in it, so that the check below proves a failed read clears it.
  GString text("kept?");
  int type = 0;
  EXPECT_FALSE(key.GetString(GString(""), text, 100, type));
  EXPECT_TRUE(text.IsEmpty());

  GRegistryKey unknownRoot(0x12345678u, GString(".htm"), GRegistryKey::kKeyRead);
  EXPECT_FALSE(unknownRoot.IsOpen());
  // 0x20006 contains the bits 0x0002 and 0x0004, which ask for changes. Open refuses them before
  // it looks in the store, so the status is 5 although ".htm" exists.
  GRegistryKey forWriting(kHKCR, GString(".htm"), 0x20006);  // KEY_WRITE
  EXPECT_EQ(GRegistryKey::kAccessDenied, forWriting.GetStatus());
}

TEST_F(RegistryTest, ValuesAreZeroTerminatedTextsThatMustFitTheBuffer) {
  // The test keeps no ownership: the store is filled first, then Set takes it over and TearDown
  // frees it.
  auto* store = new GRegistryFileStore;
  std::string longValue(149, 'x');  // 150 bytes with its terminating zero
  store->AddValue(GString("HKEY_CLASSES_ROOT\\qxtest"), GString("Long"), GString(longValue.c_str()));
  store->AddValue(GString("HKEY_CLASSES_ROOT\\qxtest"), GString(""), GString::FromUTF8("Grüße"));
  GRegistryStore::Set(store);

  GRegistryKey key(kHKCR, GString("QXTEST"), GRegistryKey::kKeyRead);
  ASSERT_TRUE(key.IsOpen());
  int type = 0;
  int size = 0;
  // A null buffer asks only for the length, so a size of 0 is no failure here and comes back as
  // 150. The lower-case name also shows that value names ignore case.
  EXPECT_TRUE(key.QueryValue(GString("long"), type, nullptr, size));
  EXPECT_EQ(150, size);
  EXPECT_EQ(GRegistryKey::kTypeString, type);
  char buffer[200];
  // 100 is less than the 150 bytes needed, so the call fails with 234 and still reports 150, the
  // size a caller needs for a second try.
  size = 100;
  EXPECT_FALSE(key.QueryValue(GString("Long"), type, buffer, size));
  EXPECT_EQ(GRegistryKey::kMoreData, key.GetReadResult());
  EXPECT_EQ(150, size);
  GString text("old");
  EXPECT_FALSE(key.GetString(GString("Long"), text, 100, type));
  EXPECT_TRUE(text.IsEmpty());
  // A buffer of exactly 150 bytes is enough, since only a size below the needed length is refused.
  EXPECT_TRUE(key.GetString(GString("Long"), text, 150, type));
  EXPECT_EQ(longValue, Utf8(text));
  // Non-ASCII text comes back whole, without the terminating zero.
  EXPECT_TRUE(key.GetString(GString(""), text, 100, type));
  EXPECT_EQ("Grüße", Utf8(text));
  EXPECT_FALSE(key.QueryValue(GString("Absent"), type, buffer, size));
  EXPECT_EQ(GRegistryKey::kNotFound, key.GetReadResult());

  key.Close();
  EXPECT_EQ(GRegistryKey::kNotReady, key.GetStatus());
  // After Close the status is no longer kSuccess, so QueryValue refuses before it asks the store.
  // Open can succeed again because the key keeps its parent, path and access.
  EXPECT_FALSE(key.GetString(GString(""), text, 100, type));
  EXPECT_TRUE(key.Open()) << "a closed key may be opened again";
}

TEST_F(RegistryTest, TheUserFileOverridesTheSystemFileWhichOverridesTheDefaults) {
  // The system file writes the path separator as two backslashes and the user file as one; both
  // must reach the same key, or the user's ".htm" would not replace the system's.
  GPathName system = Write("Registry.sprefs", Utf16File(
      "#BEGINPREFS\r\n\r\n"
      "\"HKEY_CLASSES_ROOT\\\\.pdf\"\r\n#BEGINDICT\r\n\"\" \"AcroExch.Document\"\r\n#ENDDICT\r\n\r\n"
      "\"HKEY_CLASSES_ROOT\\\\AcroExch.Document\"\r\n#BEGINDICT\r\n\"\" \"PDF-Dokument für \\\"Leser\\\"\"\r\n#ENDDICT\r\n\r\n"
      "\"HKEY_CLASSES_ROOT\\\\.htm\"\r\n#BEGINDICT\r\n\"\" \"systemhtml\"\r\n#ENDDICT\r\n\r\n"
      "#ENDPREFS\r\n"));
  // Without byte-order mark a file is read in the system code page.
  GPathName user = Write("Registry.uprefs",
      "#BEGINPREFS\n\"HKEY_CLASSES_ROOT\\.htm\"\n#BEGINDICT\n\t\"\"   \"userhtml\" trailing text\n#ENDDICT\n#ENDPREFS\n");
  GRegistryStore::Set(new GRegistryFileStore(system, user));

  // ".pdf" comes from the system file alone, ".htm" is in both files and the user's value wins,
  // and ".html" is in neither, so the default remains.
  EXPECT_EQ("AcroExch.Document", DefaultValue(kHKCR, ".pdf"));
  EXPECT_EQ("PDF-Dokument für \"Leser\"", DefaultValue(kHKCR, "AcroExch.Document"));
  EXPECT_EQ("userhtml", DefaultValue(kHKCR, ".htm"));
  EXPECT_EQ("htmlfile", DefaultValue(kHKCR, ".html"));

  // Set deletes the store of the two files here, so the value read next can't be left over from
  // them.
  GRegistryStore::Set(new GRegistryFileStore(GPathName((mFolder + "/missing.sprefs").c_str()), GPathName()));
  EXPECT_EQ("htmlfile", DefaultValue(kHKCR, ".htm")) << "missing files leave the defaults";
}

TEST_F(RegistryTest, AMalformedFileKeepsTheGroupsReadBeforeTheFault) {
  struct Case {
    const char* text;
    const char* first;
    const char* second;
  } cases[] = {
      // No "#ENDPREFS": every complete group counts.
      {"#BEGINPREFS\n\"HKEY_CLASSES_ROOT\\.a\"\n#BEGINDICT\n\"\" \"one\"\n#ENDDICT\n"
       "\"HKEY_CLASSES_ROOT\\.b\"\n#BEGINDICT\n\"\" \"two\"\n#ENDDICT\n",
       "one", "two"},
      // A blank line inside a block drops that group and ends the reading.
      {"#BEGINPREFS\n\"HKEY_CLASSES_ROOT\\.a\"\n#BEGINDICT\n\"\" \"one\"\n#ENDDICT\n"
       "\"HKEY_CLASSES_ROOT\\.b\"\n#BEGINDICT\n\"x\" \"1\"\n\n\"\" \"two\"\n#ENDDICT\n"
       "\"HKEY_CLASSES_ROOT\\.c\"\n#BEGINDICT\n\"\" \"three\"\n#ENDDICT\n#ENDPREFS\n",
       "one", "<none>"},
      // A value on the next line is no value.
      {"#BEGINPREFS\n\"HKEY_CLASSES_ROOT\\.a\"\n#BEGINDICT\n\"\"\n\"one\"\n#ENDDICT\n#ENDPREFS\n", "<none>",
       "<none>"},
      // Anything before "#BEGINPREFS" makes the file empty.
      {"junk\n#BEGINPREFS\n\"HKEY_CLASSES_ROOT\\.a\"\n#BEGINDICT\n\"\" \"one\"\n#ENDDICT\n#ENDPREFS\n", "<none>",
       "<none>"},
      // "#ENDPREFS" in place of "#ENDDICT" ends the block; a group given twice counts with its
      // later block.
      {"  #BEGINPREFS\n\"HKEY_CLASSES_ROOT\\.a\"\n#BEGINDICT\n\"\" \"old\"\n#ENDDICT\n"
       "\"HKEY_CLASSES_ROOT\\.b\"\n#BEGINDICT\n\"\" \"two\"\n#ENDPREFS\n"
       "\"HKEY_CLASSES_ROOT\\.a\"\n#BEGINDICT\n\"\" \"new\"\n#ENDDICT\n",
       "new", "two"},
  };
  // Each case gets a fresh store, so no group carries over; Set frees the store of the case
  // before, and TearDown the last one.
  for (const Case& c : cases) {
    auto* store = new GRegistryFileStore;
    GBuffer bytes(c.text, static_cast<int>(std::string(c.text).size()));
    store->AddText(bytes);
    GRegistryStore::Set(store);
    EXPECT_EQ(c.first, DefaultValue(kHKCR, ".a")) << c.text;
    EXPECT_EQ(c.second, DefaultValue(kHKCR, ".b")) << c.text;
  }
}
