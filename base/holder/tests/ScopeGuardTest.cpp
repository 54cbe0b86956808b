/*
 * Checks that the scope guards run their clean-up once at scope end, not at all after Dismiss, and
 * let no exception out. The clean-ups record their calls in globals, or in the Handle for the
 * object guard. Inner braces end each guard's life before the next check. The globals outlast a
 * test, so the tests using gCalls reset it first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "base/holder/GArgScopeGuard.h"
#include "base/holder/GObjScopeGuard.h"
#include "base/holder/GScopeGuard.h"

namespace {
int gCalls = 0;
int32_t gArgument = 0;
void Count() { ++gCalls; }
void Throw() {
  ++gCalls;
  throw std::runtime_error("clean-up failed");
}
void Remember(int32_t value) {
  ++gCalls;
  gArgument = value;
}
// Throws a plain int, so a guard catching only std::exception would not pass.
void ThrowWith(int32_t) { throw 7; }

struct Handle {
  int closes = 0;
  void Close() { ++closes; }
  void CloseAndThrow() {
    ++closes;
    throw std::logic_error("close");
  }
};
}  // namespace

TEST(ScopeGuardTest, RunsOnceAtScopeEndAndSwallowsExceptions) {
  gCalls = 0;
  { GScopeGuard guard(&Count); }
  EXPECT_EQ(1, gCalls);
  // The destructor is implicitly noexcept, so an exception leaving the clean-up would terminate
  // the program, not just fail this check.
  EXPECT_NO_THROW({ GScopeGuard guard(&Throw); });
  EXPECT_EQ(2, gCalls);
  {
    GScopeGuard guard(&Count);
    guard.Run();  // early: the destructor must not clean up a second time
    EXPECT_EQ(3, gCalls);
  }
  EXPECT_EQ(3, gCalls);
  {
    GScopeGuard guard(&Count);
    guard.Dismiss();
  }
  EXPECT_EQ(3, gCalls);
}

TEST(ScopeGuardTest, ArgumentGuardPassesItsArgument) {
  gCalls = 0;
  { GArgScopeGuard guard(&Remember, -42); }
  EXPECT_EQ(1, gCalls);
  EXPECT_EQ(-42, gArgument);
  EXPECT_NO_THROW({ GArgScopeGuard guard(&ThrowWith, 1); });
  {
    GArgScopeGuard guard(&Remember, 5);
    guard.Dismiss();
  }
  // Still one: ThrowWith does not count its call, and the dismissed guard made none.
  EXPECT_EQ(1, gCalls);
}

TEST(ScopeGuardTest, ObjectGuardCallsTheMemberFunction) {
  Handle handle;
  { GObjScopeGuard<Handle> guard(handle, &Handle::Close); }
  EXPECT_EQ(1, handle.closes);
  EXPECT_NO_THROW({ GObjScopeGuard<Handle> guard(handle, &Handle::CloseAndThrow); });
  EXPECT_EQ(2, handle.closes);
  {
    GObjScopeGuard<Handle> guard(handle, &Handle::Close);
    guard.Dismiss();
  }
  EXPECT_EQ(2, handle.closes);
}
