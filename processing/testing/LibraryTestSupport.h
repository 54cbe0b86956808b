// Test support of the library wrappers' tests (header only): a small PDF writer, so that every
// document the tests use is made by the test itself, and a fixture that starts the PDF library in
// a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "platform/pdflib/CQLibrary.h"
#include "platform/pdflib/CQLibraryTest.h"
#include "processing/library/PdfLibConfiguration.h"
#include "testing/TempFolder.h"
#include "testing/Utf8Text.h"

namespace lptest {

struct PageSize {
  double width;
  double height;
};
constexpr PageSize kA4{595.28, 841.89};
constexpr PageSize kLetter{612, 792};

// A PDF of the given version and pages (each with a filled square, no text, so no fonts), with a
// title in the document information when one is given (written as UTF-16BE).
inline std::string MinimalPdf(const std::vector<PageSize>& pages, const std::u16string& title = u"",
                              const char* version = "1.4") {
  std::vector<std::string> objects;
  const int pageCount = static_cast<int>(pages.size());
  std::string kids;
  for (int i = 0; i < pageCount; ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pageCount) + " >>");
  std::string info = "<< /Producer (lptest)";
  if (!title.empty()) {
    char hex[8];
    info += " /Title <FEFF";
    for (char16_t unit : title) {
      std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(unit));
      info += hex;
    }
    info += ">";
  }
  objects.push_back(info + " >>");
  // CMYK, so that the shipped print profiles, which allow CMYK and grey only, find nothing.
  const std::string content = "1 1 0 0 k 10 10 50 50 re f\n";
  for (int i = 0; i < pageCount; ++i) {
    std::ostringstream box;
    box << "[0 0 " << pages[i].width << " " << pages[i].height << "]";
    const int contentObject = 5 + 2 * i;
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox " + box.str() + " /Contents " +
                      std::to_string(contentObject) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
  }
  std::string pdf = std::string("%PDF-") + version + "\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline GPathName Path(const std::string& utf8) { return GPathName(GString::FromUTF8(utf8.c_str())); }


// Starts the PDF library with a temporary folder of the test's own and the build's resource
// folder, and stops it afterwards with every forced result cleared.
class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(mFolder.Path().empty());
    mDir = mFolder.Path();
    PdfLibInitSettings settings;
    settings.mTempFolder = Path(mDir + "/temp");
    settings.mResourceFolder = Path(QX_RESOURCES_DIR);
    settings.mApplicationName = GString("lptest");
    ASSERT_EQ(0, PdfLibInitialize(settings));
  }
  void TearDown() override {
    CQL_Test_SetForcedResult(nullptr, 0, 0);
    PdfLibFinalize();
  }

  std::string File(const std::string& name) const { return mDir + "/" + name; }
  std::string Pdf(const std::string& name, const std::vector<PageSize>& pages, const std::u16string& title = u"") {
    WriteFile(File(name), MinimalPdf(pages, title));
    return File(name);
  }
  static std::string Profile(const std::string& name) {
    return std::string(QX_RESOURCES_DIR) + "/PDF Profiles/" + name + ".qxprofile";
  }

  TempFolder mFolder{"lptest"};
  std::string mDir;
};

}  // namespace lptest
