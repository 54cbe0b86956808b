/*
 * Checks the exception classes, the per-thread error context they capture, the errno translation
 * and the throw helpers. Most context tests push a Scope, build an exception under it and compare
 * the captured text, so they rely on the thread's stack being empty when they start. Expected
 * messages come from the string tables that the global environment provides. The allocator test
 * swaps process-wide hooks and must put them back before it checks anything.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <thread>

#include "base/error/GAbortException.h"
#include "base/error/GCustomException.h"
#include "base/error/GErrorContext.h"
#include "base/error/GException.h"
#include "base/error/GNException.h"
#include "base/error/GThrowHelpers.h"
#include "base/error/PWin32SystemException.h"
#include "base/locale/GBaseStringTables.h"
#include "base/locale/GLocalization.h"
#include "base/memory/GAllocator.h"
#include "base/path/GPathName.h"
#include "testing/BaseStringTablesEnvironment.h"
#include "testing/Utf8Text.h"

namespace {
// googletest needs its environments registered before RUN_ALL_TESTS, which this static initializer
// ensures; googletest then owns and deletes the object.
testing::Environment* const gTables = testing::AddGlobalTestEnvironment(new BaseStringTablesEnvironment);

std::string Description(const GException& e) {
  // Starts with other text, so a GetDescription that appended instead of replacing would show up.
  GString out("stale");
  e.GetDescription(out);
  return Utf8(out);
}

void* FailingHeap(size_t) { return nullptr; }
int gMemoryLowCalls = 0;
void CountMemoryLow(bool*) { ++gMemoryLowCalls; }
}  // namespace

TEST(ExceptionTest, MemoryExceptionIsCatchableThreeWays) {
  try {
    throw GMemoryException();
  } catch (const GException& e) {
    EXPECT_EQ(2451, e.GetCode());
    // Code 2451 skips the capture, so the context would be empty even under a Scope.
    EXPECT_TRUE(e.GetContext().IsEmpty());
  }
  try {
    throw GMemoryException();
  } catch (const std::bad_alloc& e) {
    EXPECT_STREQ("bad allocation", e.what());
  }
  // This works because GException does not derive from std::exception; a second such base would
  // make the conversion ambiguous and the handler would not match.
  EXPECT_THROW(throw GMemoryException(), std::exception);
}

TEST(ExceptionTest, CodesAndMessages) {
  EXPECT_EQ(2450, GException().GetCode());
  EXPECT_EQ("General Exception", Utf8(GException().GetMessage()));
  GSimpleException e(40068);
  GSimpleException copy(e);
  EXPECT_EQ(40068, copy.GetCode());
  GMemoryException m;
  GMemoryException mCopy(m);
  EXPECT_EQ(2451, mCopy.GetCode());
  EXPECT_EQ("Out of memory", Description(mCopy));
  GAbortException abort;
  EXPECT_EQ(2459, abort.GetCode());
  EXPECT_EQ("Action has been canceled", Description(abort));
  EXPECT_EQ(40153, GNException(40153).GetCode());
  // With an empty context the ": " separator is left out as well, so nothing at all remains.
  EXPECT_EQ("", Description(GSimpleException(12345)));  // no text, no context
}

TEST(ExceptionTest, DescriptionCarriesThePathOfTheContext) {
  GPathName path("/data/in/a.txt");
  {
    GErrorContext::Scope scope(path);
    EXPECT_EQ("/data/in/a.txt: Invalid path", Description(GSimpleException(40068)));
  }
  // The frame went away with the scope, so the same exception now describes itself by its message
  // alone.
  EXPECT_EQ("Invalid path", Description(GSimpleException(40068)));
}

TEST(ExceptionTest, MessageFramesNameBothPaths) {
  // The paths are named variables because the frame keeps pointers to them, and Scope deletes its
  // overloads for temporaries.
  GPathName a("/in/A.pdf");
  GPathName b("/out/B.pdf");
  GPathName inner("/in/inner");
  GErrorContext::Scope moving(40075, a, b);
  GSimpleException e(40010);
  EXPECT_EQ("Moving /in/A.pdf to /out/B.pdf", Utf8(e.GetContext()));
  EXPECT_EQ("Moving /in/A.pdf to /out/B.pdf: File or directory not found or incomplete path name", Description(e));
  {
    GErrorContext::Scope scope(inner);
    // Only the top frame is captured; the "Moving" frame below it adds nothing.
    EXPECT_EQ("/in/inner", Utf8(GSimpleException(40010).GetContext()));
  }
  GPathName empty;
  GErrorContext::Scope copying(40076, a, empty);
  // An empty path has "." as its native form, so the message still names a target.
  EXPECT_EQ("Copying /in/A.pdf to .", Utf8(GSimpleException(40010).GetContext()));
}

TEST(ExceptionTest, ScopesPopWhileAnExceptionUnwinds) {
  GPathName path("/x");
  EXPECT_EQ(0, GErrorContext::GetDepth());
  GErrorContext::Pop();  // nothing to pop
  try {
    GErrorContext::Scope outer(path);
    GErrorContext::Scope inner(40078, path, path);
    EXPECT_EQ(2, GErrorContext::GetDepth());
    // The exception is built while both frames are on the stack, so it captures the inner one
    // before unwinding pops them.
    ThrowIfRelativePath(GPathName("relative"));
  } catch (const GException& e) {
    EXPECT_EQ(40068, e.GetCode());
    // Both scopes are gone by now; the text survives because the exception holds its own string.
    EXPECT_EQ("Creating Alias /x to /x", Utf8(e.GetContext()));
  }
  EXPECT_EQ(0, GErrorContext::GetDepth());
  GString text("stale");
  GErrorContext::GetText(text);
  EXPECT_TRUE(text.IsEmpty());
}

TEST(ExceptionTest, EachThreadHasItsOwnStackAndCopiesTakeTheCopyingThreadsContext) {
  GPathName mine("/main");
  GPathName theirs("/worker");
  GErrorContext::Scope scope(mine);
  GSimpleException original(40068);
  std::string seenInWorker, copiedInWorker, copiedWithoutFrame;
  std::thread worker([&] {
    // Taken before the worker pushes a frame: "/main" belongs to the other thread's stack, so the
    // context is empty.
    seenInWorker = Utf8(GSimpleException(40068).GetContext());
    GErrorContext::Scope workerScope(theirs);
    // The code comes from the original, but the context is captured afresh, giving "/worker"
    // instead of "/main".
    GSimpleException copy(original);
    copiedInWorker = Utf8(copy.GetContext());
  });
  // The strings are written by the worker through references, so they may be read only after the
  // join.
  worker.join();
  // Without a frame on the copying thread the copy ends up with no context; it does not fall back
  // to the source's.
  std::thread bare([&] { copiedWithoutFrame = Utf8(GSimpleException(original).GetContext()); });
  bare.join();
  EXPECT_EQ("/main", Utf8(original.GetContext()));
  EXPECT_EQ("", seenInWorker);
  EXPECT_EQ("/worker", copiedInWorker);
  EXPECT_EQ("", copiedWithoutFrame);
  EXPECT_EQ(1, GErrorContext::GetDepth());
}

TEST(ExceptionTest, AllocationFailureWhileCapturingLeavesTheContextEmpty) {
  // The native text of this path needs a heap block; the heap refuses every request.
  GPathName longPath(("/" + std::string(3000, 'a')).c_str());
  // Pushing the frame allocates, so it has to happen before the heap starts refusing requests.
  GErrorContext::Scope scope(longPath);
  GAllocator::SetMemoryLowHook(&CountMemoryLow);
  gMemoryLowCalls = 0;
  GAllocator::SetHeapFunctions(&FailingHeap, nullptr);
  GSimpleException e(40068);
  // Restored before the first expectation, so that the checks themselves can allocate.
  GAllocator::SetHeapFunctions(nullptr, nullptr);
  GAllocator::SetMemoryLowHook(nullptr);
  EXPECT_TRUE(e.GetContext().IsEmpty());
  EXPECT_EQ(40068, e.GetCode());
  EXPECT_EQ(0, gMemoryLowCalls);  // no purge, no "memory low"
  // The call returns the handler that was in force; null shows that CaptureContext put the earlier
  // one back even though the capture failed.
  EXPECT_EQ(nullptr, GAllocator::SetThreadFailFastHandler(nullptr));
  // With the heap working, the same frame yields its full text, one slash plus 3000 letters, so
  // the empty context above came from the failed allocation.
  EXPECT_EQ(3001u, std::strlen(Utf8(GSimpleException(40068).GetContext()).c_str()));
}

TEST(ExceptionTest, CustomExceptionsKeepTheirText) {
  GCustomException e(40094, GString("/locked/file is locked"));
  GCustomException copy(e);
  EXPECT_EQ(40094, copy.GetCode());
  EXPECT_EQ("/locked/file is locked", Utf8(copy.GetMessage()));
  GCustomException assigned(1, GString("other"));
  // Both the code 1 and the text "other" must be replaced.
  assigned = copy;
  EXPECT_EQ(40094, assigned.GetCode());
  EXPECT_EQ("/locked/file is locked", Description(assigned));
  try {
    // The throw copies the object as a GCustomException, so GetMessage through the base reference
    // still finds the custom text.
    throw copy;
  } catch (const GException& caught) {
    EXPECT_EQ("/locked/file is locked", Utf8(caught.GetMessage()));
  }
}

TEST(SystemExceptionTest, WindowsNumbersFromErrno) {
  // ENOTDIR and EEXIST appear twice because their number depends on the kind of call; ENOTEMPTY
  // gives 145 whatever the kind.
  struct Case {
    int err;
    GErrnoCall call;
    int win32;
  } cases[] = {
      {0, GErrnoCall::kGeneral, 0},
      {ENOENT, GErrnoCall::kGeneral, 2},
      {ENOTDIR, GErrnoCall::kGeneral, 3},
      {ENOTDIR, GErrnoCall::kFolder, 267},
      {EACCES, GErrnoCall::kGeneral, 5},
      {EPERM, GErrnoCall::kGeneral, 5},
      {EWOULDBLOCK, GErrnoCall::kGeneral, 32},
      {EBUSY, GErrnoCall::kGeneral, 32},
      {EEXIST, GErrnoCall::kCreateFile, 80},
      {EEXIST, GErrnoCall::kGeneral, 183},
      {ENOTEMPTY, GErrnoCall::kFolder, 145},
      {ENOSPC, GErrnoCall::kGeneral, 112},
      {EXDEV, GErrnoCall::kGeneral, 17},
      {EDOM, GErrnoCall::kGeneral, kGErrnoErrorBit | EDOM},
  };
  for (const Case& c : cases) EXPECT_EQ(c.win32, GWin32ErrorFromErrno(c.err, c.call)) << c.err;
}

TEST(SystemExceptionTest, MessagesAreTheSystemTextsWithoutTheFinalLineEnd) {
  PWin32SystemException e(2);
  EXPECT_EQ(40073, e.GetCode());
  EXPECT_EQ(2, e.GetWin32Error());
  EXPECT_EQ("The system cannot find the file specified.", Utf8(e.GetMessage()));
  PWin32SystemException copy(e);
  EXPECT_EQ(2, copy.GetWin32Error());
  EXPECT_EQ("The system cannot find the file specified.", Description(copy));
  EXPECT_EQ("The process cannot access the file because it is being used by another process.",
            Utf8(PWin32SystemException(32).GetMessage()));
  // 99999 has no row in the text table and lies below the errno marker bit, so neither lookup
  // applies.
  EXPECT_EQ("", Utf8(PWin32SystemException(99999).GetMessage()));
  EXPECT_EQ(std::strerror(EDOM), Utf8(PWin32SystemException(kGErrnoErrorBit | EDOM).GetMessage()));
  GString raw;
  GWin32SystemText(5, raw);
  // The raw system text keeps the CR LF that GetMessage strips.
  EXPECT_EQ("Access is denied.\r\n", Utf8(raw));

  // Covers a lone LF, which stays, text that is nothing but the pair, a doubled pair that loses
  // one, and empty input.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"text\r\n", "text"}, {"text\n", "text\n"}, {"\r\n", ""}, {"\n", "\n"}, {"a\r\n\r\n", "a\r\n"}, {"", ""}};
  for (const Case& c : cases) {
    GString text(c.in);
    PWin32SystemException::RemoveTrailingLineEnd(text);
    EXPECT_EQ(c.out, Utf8(text)) << c.in;
  }
}

TEST(ThrowHelpersTest, SystemErrors) {
  EXPECT_NO_THROW(ThrowWin32Error(0));
  try {
    ThrowWin32Error(5);
    FAIL();
  } catch (const PWin32SystemException& e) {
    EXPECT_EQ(5, e.GetWin32Error());
  }
  // Cleared explicitly, since earlier calls may have left a value. With errno 0 the helpers report
  // failure by their return value instead of throwing.
  errno = 0;
  EXPECT_NO_THROW(ThrowLastErrorIfFailed(false));
  EXPECT_EQ(-1, ThrowLastErrorIfInvalidHandle(-1));
  EXPECT_EQ(nullptr, ThrowLastErrorIfInvalidHandle(static_cast<void*>(nullptr)));
  // A leftover errno must not matter when the result itself signals success.
  errno = ENOENT;
  EXPECT_NO_THROW(ThrowLastErrorIfFailed(true));
  EXPECT_EQ(7, ThrowLastErrorIfInvalidHandle(7));
  int value = 0;
  EXPECT_EQ(&value, ThrowLastErrorIfInvalidHandle(static_cast<void*>(&value)));
  try {
    ThrowLastErrorIfFailed(false);
    FAIL();
  } catch (const PWin32SystemException& e) {
    EXPECT_EQ(2, e.GetWin32Error());
  }
  errno = EACCES;
  try {
    // This is the value of MAP_FAILED, which counts as a failure just as null does.
    ThrowLastErrorIfInvalidHandle(reinterpret_cast<void*>(-1));
    FAIL();
  } catch (const PWin32SystemException& e) {
    EXPECT_EQ(5, e.GetWin32Error());
  }
  EXPECT_THROW(ThrowErrno(EEXIST), PWin32SystemException);
}

TEST(ThrowHelpersTest, ResultCodesAndRelativePaths) {
  EXPECT_NO_THROW(ThrowIfFailedHResult(0));
  try {
    // Shifting 1 right by 16 gives facility 0, so this nonzero code takes the general branch and
    // throws 40071.
    ThrowIfFailedHResult(1);  // S_FALSE
    FAIL();
  } catch (const PWin32SystemException&) {
    FAIL();
  } catch (const GSimpleException& e) {
    EXPECT_EQ(40071, e.GetCode());
  }
  const GHResult accessDenied = static_cast<GHResult>(0x80070005u);
  try {
    ThrowIfFailedHResult(accessDenied);
    FAIL();
  } catch (const PWin32SystemException& e) {
    // The whole value is kept, not just the low part 5.
    EXPECT_EQ(accessDenied, e.GetWin32Error());
  }
  EXPECT_NO_THROW(ThrowIfRelativePath(GPathName("/a")));
  EXPECT_NO_THROW(ThrowIfRelativePath(GPathName("//srv")));
  // An empty path counts as relative too.
  for (const char* path : {"", "a/b", "../x"}) {
    try {
      ThrowIfRelativePath(GPathName(path));
      FAIL() << path;
    } catch (const GSimpleException& e) {
      EXPECT_EQ(40068, e.GetCode());
    }
  }
}
