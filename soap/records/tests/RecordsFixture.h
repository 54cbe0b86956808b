#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "GQXCSoapH.h"
#include "base/encoding/GEncoding.h"
#include "base/system/GVersionInfo.h"
#include "base/text/GTextEscaping.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/records/GQXCRecordXml.h"
#include "testing/FileTest.h"
#include "testing/QXCTestSupport.h"

// A fresh folder per test, the encodings and line ends that library start-up sets, and the
// version record of a monitor 7.3 build 321 as the writing program.
class RecordsTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    qxctest::UseEnglishTexts();
    GInstallEncodings();
    GSetLineEndStyle(true, true);
    GVersionInfo::Set(new GVersionInfo("Corvane Quarrix Server", "Corvane Quarrix Server", "QuarrixServerMonitor",
                                       "QuarrixServerMonitor", "QXMU", "QX", 7, 300, 4, 0, 321, 1, GString()));
  }
  void TearDown() override {
    GVersionInfo::Set(nullptr);
    FileTest::TearDown();
  }

  // The XML of a definition's wire record: two definitions that travel alike give the same text.
  static std::string XmlOf(const GQXCDataExtended& definition) {
    GQXCSoap::GQXCgSoapDataExtended record;
    DataExtendedToSoap(definition, record);
    std::ostringstream out;
    GQXCWriteRecordXml(record, out, true);
    return out.str();
  }
  static std::string P(const GPathName& path) { return Utf8(path.GetInternalString()); }
  static GString U(const char* utf8) { return GString::FromUTF8(utf8); }
};
