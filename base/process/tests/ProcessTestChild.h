#pragma once

#include <string>

// The test program plays a child process when this environment variable is set (see
// ProcessTestChild.cpp): the tests start their own binary again to get a real second process.
constexpr const char* kChildRoleVariable = "QX_PROCESS_TEST_CHILD";

// Roles, their fields separated by '|':
//   "argv|<out>"                          writes its pid, then each argument after argv[0], one a line
//   "lock|<type>|<wait>|<lock file>|<out>" takes a GLockFileGuard and writes "1", "0" or "E<code>"
std::string ReadWhenPresent(const std::string& file, int timeoutMilliseconds);
