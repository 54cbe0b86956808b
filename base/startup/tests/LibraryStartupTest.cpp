/*
 * Checks the counted start and stop by comparing snapshots of the process-wide services. Now()
 * gathers their pointers and flags into a Started, so two equal snapshots mean that no step
 * replaced or freed anything in between. Further tests cover a stop without a start, the texts and
 * line ends of a started library, the idle trimmer and a preference level that fails to flush. The
 * fixture stops whatever a test left started, so the next test begins from a count of 0.
 */
#include <gtest/gtest.h>

#include "base/debug/GLogSettings.h"
#include "base/error/GException.h"
#include "base/file/GFileKind.h"
#include "base/ipc/GIPCDispatcher.h"
#include "base/ipc/GIPCNames.h"
#include "base/locale/GLanguageRegistry.h"
#include "base/locale/GLocalization.h"
#include "base/memory/GAllocator.h"
#include "base/prefs/GMemoryPrefsStore.h"
#include "base/prefs/GPrefs.h"
#include "base/process/GProcessServices.h"
#include "base/signal/GDeferredSignalQueue.h"
#include "base/signal/GLibrarySignals.h"
#include "base/startup/GLibraryStartup.h"
#include "base/startup/GProgress.h"
#include "base/string/GString.h"
#include "base/system/GClipboard.h"
#include "base/system/GSystemInfo.h"
#include "base/text/GTextEscaping.h"
#include "testing/IPCTestSupport.h"

namespace {
// What the start steps leave behind, one pointer or flag per step set.
struct Started {
  GIPCDispatcher* dispatcher;
  GProgress* progress;
  GSystemInfo* systemInfo;
  GClipboard* clipboard;
  GProcessServices* processes;
  GLogSettings* logSettings;
  GLanguageRegistry* languages;
  bool deferredQueue;
  bool names;
  bool fileKinds;
  // Compares addresses, not contents: a service that was freed and made anew would normally show
  // up as a difference.
  bool operator==(const Started& o) const {
    return dispatcher == o.dispatcher && progress == o.progress && systemInfo == o.systemInfo &&
           clipboard == o.clipboard && processes == o.processes && logSettings == o.logSettings &&
           languages == o.languages && deferredQueue == o.deferredQueue &&
           names == o.names && fileKinds == o.fileKinds;
  }
};

// The file kinds are judged by a sample: finding kind 1 stands for the whole table being
// registered.
Started Now() {
  return Started{GIPCDispatcher::Get(),
                 GProgress::Get(),
                 GSystemInfo::Get(),
                 GClipboard::Get(),
                 GGetProcessServices(),
                 GLogSettings::Get(),
                 GLanguageRegistry::Get(),
                 GDeferredSignalQueue::IsCreated(),
                 GIPCNameTable::IsCreated(),
                 GFindFileKind(1) != nullptr};
}

class LibraryStartupTest : public IPCFolderTest {
 protected:
  // A failed ASSERT leaves the test body early with starts still open. They are stopped here,
  // before the base fixture cleans up.
  void TearDown() override {
    while (GGetLibraryStartCount() > 0) GLibraryShutdown();
    IPCFolderTest::TearDown();
  }
};
}  // namespace

TEST_F(LibraryStartupTest, TwoStartsAndTwoStopsRunEachStepSetOnce) {
  // Taken before the first start; the last stop has to bring back exactly this state.
  const Started none = Now();
  EXPECT_EQ(nullptr, none.dispatcher);
  EXPECT_FALSE(none.names);

  ASSERT_TRUE(GLibraryStartup());
  const Started first = Now();
  EXPECT_NE(nullptr, first.dispatcher);
  EXPECT_NE(nullptr, first.progress);
  EXPECT_NE(nullptr, first.systemInfo);
  EXPECT_NE(nullptr, first.clipboard);
  EXPECT_NE(nullptr, first.processes);
  EXPECT_NE(nullptr, first.logSettings);
  EXPECT_NE(nullptr, first.languages);
  EXPECT_TRUE(first.deferredQueue);
  EXPECT_TRUE(first.names);
  EXPECT_TRUE(first.fileKinds);
  EXPECT_EQ(1, GGetPlatformStartCount());

  ASSERT_TRUE(GLibraryStartup());
  EXPECT_EQ(2, GGetLibraryStartCount());
  // Still 1, because only the first library start takes a platform start.
  EXPECT_EQ(1, GGetPlatformStartCount());
  EXPECT_TRUE(first == Now()) << "the second start made nothing anew";

  GLibraryShutdown();
  EXPECT_EQ(1, GGetLibraryStartCount());
  EXPECT_TRUE(first == Now()) << "the first stop freed nothing";

  GLibraryShutdown();
  EXPECT_EQ(0, GGetLibraryStartCount());
  EXPECT_EQ(0, GGetPlatformStartCount());
  EXPECT_TRUE(none == Now());

  // A new start after the last stop runs the steps again.
  ASSERT_TRUE(GLibraryStartup());
  EXPECT_NE(nullptr, GIPCDispatcher::Get());
  GLibraryShutdown();
}

TEST_F(LibraryStartupTest, StopWithoutStartChangesNothing) {
  // Serves as a witness: had the stop steps run, GProgress::Set(nullptr) would have deleted this
  // instance and Get would return null.
  GProgress* own = new GProgress();
  GProgress::Set(own);
  GLibraryShutdown();
  EXPECT_EQ(0, GGetLibraryStartCount());
  EXPECT_EQ(own, GProgress::Get());
  // Deletes the test's own instance, which no library stop will do here.
  GProgress::Set(nullptr);
  GPlatformShutdown();
  EXPECT_EQ(0, GGetPlatformStartCount());
}

TEST_F(LibraryStartupTest, StartedLibraryHasItsTextsAndLineEnds) {
  ASSERT_TRUE(GLibraryStartup());
  GString text;
  EXPECT_TRUE(GLocalization::LookupString(40168, text));
  EXPECT_FALSE(text.IsEmpty());
  // The carriage return and line feed come from the line-end style that the platform start sets.
  EXPECT_EQ(GString("\r\n"), GGetLineEnd());
  GLibraryShutdown();
}

TEST_F(LibraryStartupTest, IdleSignalGivesCachedMemoryBack) {
  ASSERT_TRUE(GLibraryStartup());
  GAllocator& allocator = GAllocator::Instance();
  if (!allocator.IsCachingEnabled()) GTEST_SKIP() << "the machine is short of memory: nothing is cached";
  // Empties the caches first, so that the ten blocks below are what the trimmer has to give back.
  allocator.Purge(-1);
  void* blocks[10];
  // All ten blocks are taken before the first is freed. Freeing each one at once could hand the
  // same block out again and leave a single one in the cache.
  for (void*& block : blocks) block = allocator.Allocate(500);
  for (void* block : blocks) allocator.Free(block, 500);
  GSendIdleSignal();
  // A result of 0 means that the idle signal had already released the blocks; ten are far below
  // the limit of 1,000 for one trim.
  EXPECT_EQ(0, allocator.Purge(-1)) << "the idle trimmer left cached blocks";
  GLibraryShutdown();
}

namespace {
// A preference level whose file cannot be written.
class UnwritableStore : public GMemoryPrefsStore {
 public:
  void Flush() override { throw GSimpleException(40006); }
};
}  // namespace

TEST_F(LibraryStartupTest, ShutDownSwallowsFlushErrorsAndStillFreesTheLevels) {
  ASSERT_TRUE(GLibraryStartup());
  GPrefs::RegisterLevel(GPrefs::kUserLevel, new UnwritableStore(), true);
  // The store throws a GSimpleException during the flush, and StopPreferences catches it as a
  // GException.
  EXPECT_NO_THROW(GLibraryShutdown());
  // The level is gone although its flush failed.
  EXPECT_EQ(nullptr, GPrefs::GetLevel(GPrefs::kUserLevel));
  EXPECT_EQ(0, GGetLibraryStartCount());
  EXPECT_EQ(nullptr, GIPCDispatcher::Get()) << "the steps after the preferences ran";
}
