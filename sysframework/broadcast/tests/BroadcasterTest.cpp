/*
 * Exercises broadcasters, listeners, callbacks, intrusive holders and the parameter list through
 * their public methods. Recorders write their names to a shared log, so the order and the skips of
 * a pass can be read from one vector, and their actions make changes from inside a handler.
 * Counters raised in destructors show when an object was deleted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sysframework/broadcast/GIntrusiveRef.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/broadcast/GenParam.h"
#include "sysframework/broadcast/Listener.h"
#include "sysframework/broadcast/MessageCallBack.h"
#include "sysframework/broadcast/RefObject.h"
#include "sysframework/core/NimSysFourCharCode.h"

using namespace NimSys;

namespace {
constexpr uint32_t kPing = FourCharCode("ping");
constexpr uint32_t kOther = FourCharCode("othr");

// Records what it hears into a shared log and runs an optional action first.
class Recorder : public Listener {
 public:
  Recorder(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}
  bool ListenToMessage(Broadcaster*, uint32_t, BroadcastParameter*) override {
    mLog->push_back(mName);
    // Answer and action are copied to the stack before the action runs, because it may delete this
    // recorder; no member is read after that.
    bool answer = mAnswer;
    std::function<void()> action = mAction;  // the action may replace itself
    if (action) action();
    return answer;
  }
  std::string mName;
  std::vector<std::string>* mLog;
  bool mAnswer = true;
  std::function<void()> mAction;
};

class Counted : public RefObject {
 public:
  // RefObject starts its count at 0, so the constructor adds the creator's reference that the
  // first holder takes over.
  explicit Counted(int* deaths) : mDeaths(deaths) { AddReference(); }
  ~Counted() override { ++*mDeaths; }
  int* mDeaths;
};

class Attachment : public ListenerAttachment {
 public:
  explicit Attachment(int* deaths) : mDeaths(deaths) {}
  ~Attachment() override { ++*mDeaths; }
  int* mDeaths;
};
}  // namespace

// The kPing callback runs before the listeners and the kOther callback stays silent. b answers
// false, which ends the pass before c and makes the broadcast false.
TEST(BroadcasterTest, OrderFalseAnswerAndCallbacks) {
  Broadcaster broadcaster;
  EXPECT_TRUE(broadcaster.BroadcastMessage(kPing, nullptr));
  std::vector<std::string> log;
  Recorder a("a", &log), b("b", &log), c("c", &log);
  EXPECT_TRUE(broadcaster.AddListener(&a));
  EXPECT_FALSE(broadcaster.AddListener(&a));
  broadcaster.AddListener(&b);
  broadcaster.AddListener(&c);
  (new MessageCallBack(kPing, [&](BroadcastParameter* p) {
    // The cast relies on the kPing broadcast made after this point carrying a uint32_t parameter;
    // the null one above was sent before the callback existed.
    log.push_back("cb" + std::to_string(static_cast<BroadcastSingleParameter<uint32_t>*>(p)->GetValue()));
  }))->AttachTo(&broadcaster);
  (new MessageCallBack(kOther, [&](BroadcastParameter*) { log.push_back("other"); }))->AttachTo(&broadcaster);

  b.mAnswer = false;
  BroadcastSingleParameter<uint32_t> seven(7);
  EXPECT_FALSE(broadcaster.BroadcastMessage(kPing, &seven));
  EXPECT_EQ((std::vector<std::string>{"cb7", "a", "b"}), log);
  EXPECT_EQ(0, broadcaster.GetPassDepth());
}

// Changes the list from inside the first handler. b is marked and skipped; c is marked and
// unmarked, so it keeps its place; late is appended, and the walk reaches it because it reads the
// length anew. The log is therefore a, c, late.
TEST(BroadcasterTest, ChangesDuringAPass) {
  Broadcaster broadcaster;
  std::vector<std::string> log;
  Recorder a("a", &log), b("b", &log), c("c", &log), late("late", &log);
  broadcaster.AddListener(&a);
  broadcaster.AddListener(&b);
  broadcaster.AddListener(&c);
  a.mAction = [&] {
    EXPECT_TRUE(broadcaster.RemoveListener(&b));
    EXPECT_TRUE(broadcaster.HasListener(&b));  // still listed until the pass ends
    EXPECT_TRUE(broadcaster.RemoveListener(&c));
    EXPECT_TRUE(broadcaster.AddListener(&c));  // removed and added again: stays
    // This leaves a pending mark for a listener that is not in the list. The AddListener that
    // follows must drop the mark, or late would be skipped and then erased at the end of the pass.
    EXPECT_TRUE(broadcaster.RemoveListener(&late));  // not a listener, yet true inside a pass
    EXPECT_TRUE(broadcaster.AddListener(&late));
  };
  broadcaster.BroadcastMessage(kPing, nullptr);
  EXPECT_EQ((std::vector<std::string>{"a", "c", "late"}), log);
  EXPECT_FALSE(broadcaster.HasListener(&b));
  EXPECT_TRUE(broadcaster.HasListener(&c));
  EXPECT_TRUE(broadcaster.HasListener(&late));
  // No pass is running now, so the answer tells whether b was registered, and it has been erased.
  EXPECT_FALSE(broadcaster.RemoveListener(&b));
  // Exactly one entry: the removal took the broadcaster out of c and the second registration put
  // it back.
  EXPECT_EQ(std::vector<Broadcaster*>{&broadcaster}, c.GetBroadcasters());
  EXPECT_TRUE(b.GetBroadcasters().empty());
}

TEST(BroadcasterTest, RemovalInANestedPassAppliesWhenTheOuterPassEnds) {
  Broadcaster broadcaster;
  std::vector<std::string> log;
  Recorder outer("outer", &log), inner("inner", &log), victim("victim", &log);
  broadcaster.AddListener(&outer);
  broadcaster.AddListener(&inner);
  broadcaster.AddListener(&victim);
  bool nested = false;
  outer.mAction = [&] {
    // The outer recorder hears the nested message too; the flag keeps it from broadcasting without
    // end.
    if (nested) return;
    nested = true;
    inner.mAction = [&] {
      broadcaster.RemoveListener(&victim);
      // Clearing the action while it runs works because the recorder calls its own copy.
      inner.mAction = nullptr;
    };
    broadcaster.BroadcastMessage(kOther, nullptr);
    // The nested pass brought the depth from 2 back to 1, not to 0, so the victim is still listed,
    // though skipped.
    EXPECT_EQ(1, broadcaster.GetPassDepth());
    EXPECT_TRUE(broadcaster.HasListener(&victim));
  };
  broadcaster.BroadcastMessage(kPing, nullptr);
  // outer pass: outer (nested pass: outer, inner), inner; the victim is skipped in both.
  EXPECT_EQ((std::vector<std::string>{"outer", "outer", "inner", "inner"}), log);
  EXPECT_FALSE(broadcaster.HasListener(&victim));
}

// The callback runs once, before the listener removes it. The nested pass meets a null entry, and
// the later broadcast finds the entry erased.
TEST(BroadcasterTest, CallbackRemovedDuringAPassIsNotCalledAgain) {
  Broadcaster broadcaster;
  int calls = 0;
  auto* first = new MessageCallBack(kPing, [&](BroadcastParameter*) { ++calls; });
  first->AttachTo(&broadcaster);
  std::vector<std::string> log;
  Recorder a("a", &log);
  broadcaster.AddListener(&a);
  a.mAction = [&] {
    // Cleared first, so that the nested broadcast below does not run the action again.
    a.mAction = nullptr;
    broadcaster.RemoveCallBack(first);
    broadcaster.BroadcastMessage(kPing, nullptr);  // nested: the removed callback is skipped
  };
  broadcaster.BroadcastMessage(kPing, nullptr);
  EXPECT_EQ(1, calls);
  EXPECT_EQ(nullptr, first->GetOwner());
  broadcaster.BroadcastMessage(kPing, nullptr);
  EXPECT_EQ(1, calls);
  delete first;  // given up by the broadcaster: the caller owns it

  // A callback deleted by its user takes itself out of its owner.
  auto* second = new MessageCallBack(kPing, [&](BroadcastParameter*) { ++calls; });
  second->AttachTo(&broadcaster);
  delete second;
  broadcaster.BroadcastMessage(kPing, nullptr);
  EXPECT_EQ(1, calls);
}

// Covers both directions: a broadcaster deleted before its listener, and a listener deleted before
// its broadcaster.
TEST(BroadcasterTest, DestructionDetachesBothSides) {
  std::vector<std::string> log;
  auto* broadcaster = new Broadcaster();
  Broadcaster other;
  Recorder stays("stays", &log);
  int callbackDeaths = 0;
  struct CountedCallBack : MessageCallBack {
    // The null function is enough here, as this test sends no message.
    explicit CountedCallBack(int* deaths) : MessageCallBack(kPing, nullptr), mDeaths(deaths) {}
    ~CountedCallBack() override { ++*mDeaths; }
    int* mDeaths;
  };
  (new CountedCallBack(&callbackDeaths))->AttachTo(broadcaster);
  broadcaster->AddListener(&stays);
  other.AddListener(&stays);
  delete broadcaster;
  EXPECT_EQ(1, callbackDeaths);
  // The deleted broadcaster has taken itself out of the listener, while the other registration is
  // untouched.
  EXPECT_EQ(std::vector<Broadcaster*>{&other}, stays.GetBroadcasters());

  auto* gone = new Recorder("gone", &log);
  other.AddListener(gone);
  int attachmentDeaths = 0;
  gone->Attach(new Attachment(&attachmentDeaths));
  auto* early = new Attachment(&attachmentDeaths);
  gone->Attach(early);
  delete early;  // takes itself out of the list
  EXPECT_EQ(1u, gone->GetAttachmentCount());
  delete gone;
  // One death came from deleting early directly, the second from the listener deleting the
  // attachment it still held.
  EXPECT_EQ(2, attachmentDeaths);
  EXPECT_FALSE(other.HasListener(gone));
}

// Deleting the listener during the pass marks its entry as pending and leaves the list as it is,
// so the walk goes on to the next listener. The answer was copied before the deletion, hence the
// true result.
TEST(BroadcasterTest, ListenerDeletingItselfInItsHandler) {
  Broadcaster broadcaster;
  std::vector<std::string> log;
  auto* doomed = new Recorder("doomed", &log);
  Recorder after("after", &log);
  broadcaster.AddListener(doomed);
  broadcaster.AddListener(&after);
  doomed->mAction = [doomed] { delete doomed; };
  EXPECT_TRUE(broadcaster.BroadcastMessage(kPing, nullptr));
  EXPECT_EQ((std::vector<std::string>{"doomed", "after"}), log);
  // The pointer is compared by address and not followed, so asking about the deleted listener is
  // allowed.
  EXPECT_FALSE(broadcaster.HasListener(doomed));
}

// The count goes 1, 2 with the copy, 1 after the first release, 2 inside the block, 1 after it,
// and 0 at the last release, where the object is deleted.
TEST(RefObjectTest, IntrusiveHoldersShareTheCount) {
  int deaths = 0;
  GIntrusiveRef<Counted> first(new Counted(&deaths));  // the creator's reference
  GIntrusiveRef<Counted> second(first);
  EXPECT_EQ(2, first->GetReferenceCount());
  first.Release();
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_EQ(0, deaths);
  {
    GIntrusiveRef<Counted> shared = GIntrusiveRef<Counted>::Share(second.Get());
    EXPECT_EQ(2, shared->GetReferenceCount());
  }
  EXPECT_EQ(1, second->GetReferenceCount());
  second.Release();
  EXPECT_EQ(1, deaths);
}

TEST(GenParamListTest, SentinelAppendAndLookup) {
  GenParamList list;
  ASSERT_EQ(list.GetHead(), list.GetTail());
  EXPECT_TRUE(list.GetHead()->MatchesCode(FourCharCode("****")));
  EXPECT_TRUE(list.GetValue<bool>(FourCharCode("****"), false));
  list.Append(new GenParam<long>(FourCharCode("cnt "), 42));
  list.Append(new GenParam<bool>(FourCharCode("flag"), false));
  EXPECT_EQ(42, list.GetValue<long>(FourCharCode("cnt "), 0));
  // The code matches, but the cast to GenParam<long> fails on a bool node, so the search goes on
  // to the end and the fallback 0 comes back.
  EXPECT_EQ(0, list.GetValue<long>(FourCharCode("flag"), 0));  // a bool is not a long
  EXPECT_TRUE(list.GetTail()->MatchesCode(FourCharCode("flag")));
  EXPECT_EQ(nullptr, list.Find(FourCharCode("none")));
}

namespace {
// Not derived from RefObject: a holder needs just the two counting methods. The count starts at 1,
// the creator's reference.
struct SelfCounted {
  explicit SelfCounted(int* deaths) : mDeaths(deaths) {}
  virtual ~SelfCounted() { ++*mDeaths; }
  int32_t AddReference() { return ++mCount; }
  int32_t RemoveReference() { return --mCount; }
  int32_t mCount = 1;
  int* mDeaths;
};
}  // namespace

TEST(IntrusiveRefTest, ReleaseEmptiesTheHolderAndTheLastDeletes) {
  int deaths = 0;
  auto* object = new SelfCounted(&deaths);
  GIntrusiveRef<SelfCounted> first(object);
  GIntrusiveRef<SelfCounted> copy(first);
  EXPECT_EQ(2, object->mCount);
  copy.Release();
  EXPECT_TRUE(copy.IsEmpty());  // a second release (the holder's end) must not count again
  EXPECT_EQ(1, object->mCount);
  GIntrusiveRef<SelfCounted> moved(std::move(first));
  EXPECT_TRUE(first.IsEmpty());
  // Moving a holder onto itself must change nothing; without the check in the assignment it would
  // release its own object first.
  moved = moved;
  EXPECT_EQ(1, object->mCount);
  moved.Release();
  EXPECT_EQ(1, deaths);
}
