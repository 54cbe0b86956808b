#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/QXCTestSupport.h"

// A test that records what the central log receives, as "id|arg|..." lines.
class LoggingFixture : public testing::Test {
 protected:
  static void SetUpTestSuite() { qxctest::UseEnglishTexts(); }
  std::vector<std::string> Logged() {
    std::vector<std::string> out;
    for (const GQXCDataString& m : mLogger->Messages()) out.push_back(qxctest::Describe(m));
    return out;
  }
  qxctest::ScopedTransport mLogger;
};
