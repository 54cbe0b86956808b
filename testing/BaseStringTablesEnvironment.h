#pragma once

#include <gtest/gtest.h>

#include "base/locale/GBaseStringTables.h"
#include "base/locale/GLocalization.h"

// For test programs whose exceptions are read as text: the base library's string tables are
// registered before the first test and dropped after the last.
class BaseStringTablesEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    GLocalization::Init();
    GRegisterBaseStringTables();
  }
  void TearDown() override { GLocalization::Shutdown(); }
};
