/*
 * Tests the header reader on small files made up for each case, and pins the names of four generic
 * profiles. The fixture builds the bytes, FileTest's helpers write the file and give its path, and
 * the reader's code is compared with the expected one. The names are spelled out because the
 * preferences look for exactly these files.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/colour/GCDefaultProfileNames.h"
#include "common/colour/GCICCProfileHeader.h"
#include "testing/FileTest.h"

namespace {
class ICCProfileHeaderTest : public FileTest {
 protected:
  // A header of 128 bytes (or fewer) with the signature at bytes 16 to 19.
  std::string Header(const std::string& signature, size_t length = 128) {
    std::string bytes(128, '\0');
    bytes.replace(16, 4, signature);
    // The signature is placed in a full header first and the length set afterwards: 127 drops the
    // last byte, 300 adds 172 zero bytes.
    bytes.resize(length);
    return bytes;
  }
};

// Signatures are compared exactly, so "rgb " in lower case is unknown. The length counts too: with
// 127 bytes the signature is still complete, yet the file is refused.
TEST_F(ICCProfileHeaderTest, ColourSpaceComesFromTheHeaderSignature) {
  struct Case {
    std::string signature;
    size_t length;
    int32_t code;
  } cases[] = {
      {"GRAY", 128, GCICCProfileHeader::kGray}, {"RGB ", 128, GCICCProfileHeader::kRGB},
      {"CMYK", 300, GCICCProfileHeader::kCMYK}, {"Lab ", 128, GCICCProfileHeader::kLab},
      {"XYZ ", 128, GCICCProfileHeader::kXYZ},  {"rgb ", 128, GCICCProfileHeader::kUnknown},
      {"RGB ", 127, GCICCProfileHeader::kUnknown},  // a header cut short is no profile
  };
  for (const Case& c : cases) {
    WriteFile("p.icc", Header(c.signature, c.length));
    GCICCProfileHeader header(Path("p.icc"));
    EXPECT_EQ(c.code, header.GetColorSpace()) << c.signature << " " << c.length;
    EXPECT_EQ(c.code != 0, header.IsValid());
  }
  // A file that cannot be opened raises out of the constructor; it does not end as kUnknown like a
  // short one.
  EXPECT_NE(0, RaisedBy([&] { GCICCProfileHeader missing(Path("missing.icc")); }));
}

TEST(DefaultProfileNamesTest, NamesOfTheGenericProfiles) {
  EXPECT_STREQ("Generic Corvane Gray.icm", DefaultGrayProfileName());
  EXPECT_STREQ("Generic Corvane RGB.icm", DefaultRGBProfileName());
  EXPECT_STREQ("Generic Corvane CMYK.icm", DefaultCMYKProfileName());
  EXPECT_STREQ("Generic Corvane Lab.icm", DefaultLabProfileName());
}
}  // namespace
