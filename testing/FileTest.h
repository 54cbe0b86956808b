#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/path/GPathName.h"
#include "testing/Utf8Text.h"

class TempFolder;

// A fresh folder of its own for each test, removed with everything in it afterwards, even what
// the test made unreadable.
class FileTest : public testing::Test {
 protected:
  FileTest();
  ~FileTest() override;
  void SetUp() override;
  void TearDown() override;

  // The folder itself, or a path below it.
  GPathName Path(const std::string& relative = "") const;
  std::string Native(const std::string& relative) const { return mRoot + "/" + relative; }
  // Creates missing folders first.
  void WriteFile(const std::string& relative, const std::string& content) const;
  std::string ReadFile(const std::string& relative) const;
  void MakeFolder(const std::string& relative) const;
  // A symbolic link at relative whose text is target.
  void MakeLink(const std::string& target, const std::string& relative) const;
  bool Exists(const std::string& relative) const;

  std::string mRoot;

 private:
  std::unique_ptr<TempFolder> mFolder;
};

// What a call raised: the Windows error number of a PWin32SystemException, the code of any
// other GException, 0 when it raised nothing.
template <class F>
int RaisedBy(F call) {
  try {
    call();
  } catch (const PWin32SystemException& e) {
    return e.GetWin32Error();
  } catch (const GException& e) {
    return e.GetCode();
  }
  return 0;
}

// The description (context, ": ", message) of what a call raised; empty when it raised nothing.
template <class F>
std::string DescriptionOf(F call) {
  try {
    call();
  } catch (const GException& e) {
    GString text;
    e.GetDescription(text);
    return Utf8(text);
  }
  return std::string();
}
