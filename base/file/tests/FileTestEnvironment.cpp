#include "testing/BaseStringTablesEnvironment.h"

namespace {
// Exceptions read their messages and context texts from the string tables.
testing::Environment* const gStringTables = testing::AddGlobalTestEnvironment(new BaseStringTablesEnvironment);
}  // namespace
