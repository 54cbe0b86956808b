// A fixture that initialises the library with its own temporary folder, and small helpers that
// call the C interface the way the system's wrappers do (paths in UTF-16, blocks with sizes).
#pragma once

#include "platform/pdflib/CQLibrary.h"
#include "platform/pdflib/tests/PdfFactory.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace cqltest {

// A path block over its own UTF-16 text.
class PathArg {
 public:
  explicit PathArg(const std::string& utf8);
  const CQL_PathIn* get() const { return &mBlock; }

 private:
  std::u16string mText;
  CQL_PathIn mBlock{};
};

// A string block over its own UTF-16 text.
class TextArg {
 public:
  explicit TextArg(const std::string& utf8);
  const CQL_StringIn* get() const { return &mBlock; }

 private:
  std::u16string mText;
  CQL_StringIn mBlock{};
};

std::u16string ToUtf16(const std::string& utf8);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
bool Exists(const std::string& path);

using Counts = std::array<int32_t, 5>;  // errors, warnings, fixes, failures, non-critical

class PdfLibTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Dir() const { return mDir; }
  std::string File(const std::string& name) const { return mDir + "/" + name; }
  std::string Resource(const std::string& relative) const;

  // Writes a PDF made to that description into the test folder and returns its path.
  std::string Pdf(const std::string& name, const PdfSpec& spec);
  // Writes a rule file (profile or action list) into the test folder and returns its path.
  std::string Rules(const std::string& name, const std::string& text);

  CQL_Result SetPath(int32_t setting, const std::string& path);
  CQL_Result SetLong(int32_t setting, int32_t value);
  CQL_Result SetString(int32_t setting, const std::string& value);
  CQL_Result Open(const std::string& path, CQL_Handle& document);
  CQL_Result Process(CQL_Handle& document, CQL_Handle& report);
  Counts Stats(CQL_Handle& report);
  CQL_Result SavePdf(CQL_Handle& document, const std::string& target, bool optimise, bool web);
  CQL_Result SaveReport(CQL_Handle& report, const std::string& target);
  CQL_Result SaveXml(CQL_Handle& report, const std::string& target);
  std::string LastError();
  // Opens, processes and returns the counts; the handles stay open for more calls.
  Counts Run(const std::string& path, CQL_Handle& document, CQL_Handle& report);

  CQL_Handle mConfiguration = 0;

 private:
  std::unique_ptr<TempFolder> mFolder;
  std::string mDir;
};

}  // namespace cqltest
