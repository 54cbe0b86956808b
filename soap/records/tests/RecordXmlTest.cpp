/*
 * Checks the XML form of the records on strings alone, with no file involved. Write and Read wrap
 * GQXCWriteRecordXml and GQXCReadRecordXml, and the tests look at the shape of the written text,
 * at a round trip and at input that must be refused. The records are the generated wire types,
 * whose strings hold UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "GQXCSoapH.h"
#include "soap/records/GQXCRecordXml.h"

using GQXCSoap::GQXCgSoapDataExtended;
using GQXCSoap::GQXCgSoapJobInfo;
using GQXCSoap::GQXCgSoapProgressUpdateInfo;

namespace {

template <class Record>
std::string Write(const Record& record, bool indent) {
  // A failed write is recorded without ending the helper, since gtest's ASSERT macros cannot be
  // used in a function that returns a value; the caller still gets whatever was written.
  std::ostringstream out;
  EXPECT_EQ(0, GQXCWriteRecordXml(record, out, indent));
  return out.str();
}

// Blanks inside texts and between attributes go too, so two results that differ only in such
// blanks count as equal.
std::string WithoutWhiteSpace(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\t' || c == ' '; }),
             text.end());
  return text;
}

bool Read(const std::string& xml, GQXCgSoapDataExtended& record) {
  std::istringstream in(xml);
  return GQXCReadRecordXml(in, record);
}

TEST(RecordXmlTest, EveryRecordIsOneTypedElementWithoutDeclarationOrEnvelope) {
  GQXCgSoapDataExtended definition;
  definition.mName = "Proofs";
  GQXCgSoapJobInfo job;
  job.mHotFolderName = "Proofs";
  job.mProcessData.mPdfProfile = "Mutators/x.qpp";
  GQXCgSoapProgressUpdateInfo progress;
  progress.mProgressFraction = 0.5;
  progress.mInstanceID = "p1";
  // The three records have different types, and std::function gives them one call shape for the
  // loop. The lambdas hold references, so the records must outlive the table.
  const struct {
    const char* what;
    std::function<std::string(bool)> write;
  } cases[] = {
      {"definition", [&](bool indent) { return Write(definition, indent); }},
      {"job record", [&](bool indent) { return Write(job, indent); }},
      {"progress record", [&](bool indent) { return Write(progress, indent); }},
  };
  for (const auto& c : cases) {
    std::string xml = c.write(false);
    EXPECT_EQ(0u, xml.rfind("<QXElement ", 0)) << c.what << ": " << xml;
    std::string start = xml.substr(0, xml.find('>'));
    EXPECT_NE(std::string::npos, start.find("xsi:type=\"QXType\"")) << c.what << ": " << start;
    EXPECT_EQ(std::string::npos, xml.find("<?xml")) << c.what;
    EXPECT_EQ(std::string::npos, xml.find("Envelope")) << c.what;
    // An href would mean that content sits in a separate element; the record has to be complete
    // within its one element.
    EXPECT_EQ(std::string::npos, xml.find("href=")) << c.what;
    EXPECT_EQ(std::string::npos, xml.find('\n')) << c.what;
    // The end tag is 12 characters long, so nothing may follow it, not even a line end.
    EXPECT_EQ("</QXElement>", xml.substr(xml.size() - 12)) << c.what;
    // A dump with indentation carries the same record.
    std::string indented = c.write(true);
    EXPECT_NE(xml, indented) << c.what;
    EXPECT_EQ(WithoutWhiteSpace(xml), WithoutWhiteSpace(indented)) << c.what;
  }
}

TEST(RecordXmlTest, DefinitionReadsBackWithItsUnicodeTexts) {
  GQXCgSoapDataExtended written;
  // The literal is split after \xBC because the 'f' of "fung" is a hex digit and would be taken
  // into the escape. The last character needs four UTF-8 bytes and lies outside the 16-bit range.
  written.mName = "Pr\xC3\xBC" "fung \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9D\x84\x9E";
  written.mDescription = "a < b & \"c\"";
  written.mActionLists = {"Mutators/a.cal", "Mutators/a 1.cal"};
  written.mCMSettings.mOtherData.mSourceRGB = "CMSource/sRGB.icc";
  written.mNrOfPendingFiles = 7;
  written.mActive = true;
  std::string xml = Write(written, false);
  // Proper UTF-8 in the text, not Latin-1 taken apart and encoded again.
  EXPECT_NE(std::string::npos, xml.find(written.mName)) << xml;

  GQXCgSoapDataExtended read;
  ASSERT_TRUE(Read(xml, read));
  // Writing the read record again covers the members that are not compared one by one, such as the
  // description with its escaped characters.
  EXPECT_EQ(xml, Write(read, false));
  EXPECT_EQ(written.mName, read.mName);
  EXPECT_EQ(written.mActionLists, read.mActionLists);
}

TEST(RecordXmlTest, TextsThatAreNotOneRecordDoNotRead) {
  GQXCgSoapDataExtended complete;
  complete.mName = "x";
  std::string xml = Write(complete, false);
  // In order: no input, no markup, a missing end tag, and a complete element with the wrong name.
  const char* broken[] = {"", "not xml at all", "<QXElement><mName>x</mName>", "<Other><mName>x</mName></Other>"};
  for (const char* text : broken) {
    GQXCgSoapDataExtended read;
    EXPECT_FALSE(Read(text, read)) << text;
  }
  GQXCgSoapDataExtended half;
  EXPECT_FALSE(Read(xml.substr(0, xml.size() / 2), half)) << "cut in half";
}

}  // namespace
