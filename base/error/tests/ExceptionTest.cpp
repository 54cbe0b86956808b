#include <gtest/gtest.h>

#include <exception>
#include <new>

#include "base/error/GException.h"

TEST(ExceptionTest, MemoryExceptionIsCatchableThreeWays) {
  try {
    throw GMemoryException();
  } catch (const GException& e) {
    EXPECT_EQ(2451, e.GetCode());
    EXPECT_TRUE(e.GetContext().IsEmpty());
  }
  try {
    throw GMemoryException();
  } catch (const std::bad_alloc& e) {
    EXPECT_STREQ("bad allocation", e.what());
  }
  EXPECT_THROW(throw GMemoryException(), std::exception);
}

TEST(ExceptionTest, CodesAndCopies) {
  EXPECT_EQ(2450, GException().GetCode());
  GSimpleException e(40068);
  GSimpleException copy(e);
  EXPECT_EQ(40068, copy.GetCode());
  GMemoryException m;
  GMemoryException mCopy(m);
  EXPECT_EQ(2451, mCopy.GetCode());
}

TEST(ExceptionTest, DescriptionWithoutContextIsTheMessage) {
  GSimpleException e(40068);
  GString description("stale");
  e.GetDescription(description);
  EXPECT_TRUE(GStringEqual(e.GetMessage(), description));
}
