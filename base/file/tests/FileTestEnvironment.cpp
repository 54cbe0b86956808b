#include <gtest/gtest.h>

#include "base/locale/GBaseStringTables.h"
#include "base/locale/GLocalization.h"

namespace {
// Exceptions read their messages and context texts from the string tables.
class StringTables : public testing::Environment {
 public:
  void SetUp() override {
    GLocalization::Init();
    GRegisterBaseStringTables();
  }
};
testing::Environment* const gStringTables = testing::AddGlobalTestEnvironment(new StringTables);
}  // namespace
